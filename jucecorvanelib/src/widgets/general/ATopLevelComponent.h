#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/general/OpenGLRenderedSmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

struct ATopLevelComponentAttributes
{
    bool mCloseOnClick = false;
    bool mCloseOnEscape = false;
    bool mDarkeningParent = false;
    bool mResizeOnNewResOnly = false;
};

// The overlay base of every pop-up: opens centred over its parent above a backdrop that covers
// the parent (and may darken it); closes on a backdrop click or Escape when asked to; may keep
// its height-to-width ratio. Nothing is placed before UpdateAfterChildrenLoading found the parent.
class ATopLevelComponent : public OpenGLRenderedSmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    ATopLevelComponent(const std::string& inName, bool inCloseOnClick, bool inCloseOnEscape, bool inDarkeningParent,
                       bool inResizeOnNewResOnly);
    ATopLevelComponent(const std::string& inName, const ATopLevelComponentAttributes& inAttributes);
    ~ATopLevelComponent() override;

    // "toplevel": the four "0"/"1" attributes, read from the element itself.
    static ATopLevelComponent* Create(rapidxml::xml_node<char>* inNode, const std::string& inName);
    static ATopLevelComponentAttributes GetTopLevelAttributes(rapidxml::xml_node<char>* inNode);

    void SetDarkeningParent(bool inDarkening);
    void SetCloseOnClick(bool inClose) { mCloseOnClick = inClose; }
    void SetCloseOnEscape(bool inClose) { mCloseOnEscape = inClose; }

    bool keyPressed(const juce::KeyPress& inKey) override;
    void UpdateAfterChildrenLoading() override;
    void OnResized() override;
    void OpenComponent(const std::string& inText) override;
    void CloseComponent(const std::string& inText) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent) override;

    DeclarativeUI::SmartComponent& GetBackdrop() { return mBackdrop; }
    DeclarativeUI::SmartComponent* GetTopLevelParent() const { return mParent; }
    float GetRatio() const { return mRatio; }

protected:
    // The height/width ratio kept on later resizes (with resize-on-new-res-only).
    void SetRatio(float inRatio) { mRatio = inRatio; }

private:
    OpenGLRenderedSmartComponent mBackdrop;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    bool mCloseOnClick;
    bool mCloseOnEscape;
    bool mKeepRatio;
    float mRatio = 0.0f;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
