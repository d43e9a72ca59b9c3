#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// A scrolling frame for a large panel: one of its own children, the attached component, shown
// in a viewport that covers the viewer. With fitting on, the attached component is kept as
// large as the area its visible children cover, so the scroll range follows which of them
// show. It listens to the attached component's children present when it is built.
class InstrumentViewer : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    InstrumentViewer(const std::string& inName, const std::string& inAttachedName, bool inFitInstrument);
    // The listener part goes before the children that it listens to; it leaves them as it goes,
    // so a child deleted afterwards tells nobody.
    ~InstrumentViewer() override = default;

    // "instrument-viewer": "attached_comp" (the child's name), "fit-instrument" ("0"/"1", on by
    // default). Throws CException for another "fit-instrument" text.
    static InstrumentViewer* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle);

    // Sizes the attached component to its visible children and inShown (a child about to show).
    void FitAttachedComponent(DeclarativeUI::SmartComponent* inShown);

    DeclarativeUI::SmartComponent* GetAttached() const { return mAttached; }
    juce::Viewport& GetViewport() const { return *mViewport; }

    void InitAfterBuild() override;
    void OnResized() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    bool onSmartComponentVisibilityRequested(DeclarativeUI::SmartComponent* inComponent, bool inVisible) override;

private:
    std::unique_ptr<juce::Viewport> mViewport;
    std::string mAttachedName;
    DeclarativeUI::SmartComponent* mAttached = nullptr;
    bool mFitInstrument;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
