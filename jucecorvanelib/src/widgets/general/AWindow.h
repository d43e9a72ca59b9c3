#pragma once

#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

class Button;

struct AWindowAttributes
{
    std::string mTitle;
    std::int32_t mTitleHeight = 26;
    bool mShowCloseButton = true;
    ATopLevelComponentAttributes mTopLevel;
};

// A top-level overlay drawn as a small window: a title bar with a centred title, a separator
// under it and a square close button at its right end.
class AWindow : public ATopLevelComponent
{
public:
    // The close button's mark in the title font; a plain cross stands in when the font lacks it.
    static constexpr const char* kCloseGlyph = "\xee\xa4\x85"; // U+E905
    static constexpr const char* kTitleFont = "Corvane.ttf";

    AWindow(const std::string& inName, const std::string& inTitle, int inTitleHeight, bool inShowCloseButton,
            const ATopLevelComponentAttributes& inAttributes);
    ~AWindow() override;

    // "window".
    static AWindow* Create(rapidxml::xml_node<char>* inNode, const std::string& inName, DeclarativeUI::SShared& inShared);
    static AWindowAttributes GetWindowAttributes(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared);

    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& inGraphics) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent) override;

    Button& GetCloseButton() { return *mCloseButton; }
    float GetTitleRatio() const { return mTitleRatio; }

private:
    std::string mTitle;
    std::int32_t mTitleHeight;
    float mTitleRatio = 0.0f;
    bool mShowCloseButton;
    Button* mCloseButton; // owned: by the window until UpdateAfterChildrenLoading, then as a child record
    bool mCloseButtonRecorded = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
