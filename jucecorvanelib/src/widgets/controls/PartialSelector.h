/*
 * Declares a list that mirrors a group of parameters and ties three sources of change together:
 * parameters, the mouse and a blink timer. SetColours or SetImages has to supply the looks before
 * InitAfterBuild, which draws the items for the first time. The parameter vector's layout is fixed
 * at construction, and all index arithmetic rests on it.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/general/SCList.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A list of partial items showing which partials are selected, last active, hovered or disabled,
// by colours or by images of a folder; it writes the count and the selection parameters when the
// last active item changes, and makes items blink. Parameters: [count, nb selections,
// nb disables?, nb exclusives?].
class PartialSelector : public SCList, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    // Sent as plain ints with the item status signal, so the numbers matter to its receivers. A
    // disabled item is reported as kNormal.
    enum ItemStatus : int
    {
        kNormal = 0,
        kSelected = 1,
        kHovered = 2,
        kLastActive = 3
    };
    static constexpr int kBlinkPeriodMs = 200;
    // Has to be a multiple of kBlinkPeriodMs: the image alternates on counter % 400 == 0, which a
    // start of 900 would never meet.
    static constexpr int kBlinkMs = 800;
    // Items from the thirteenth on cannot blink; Blink ignores them.
    static constexpr std::size_t kBlinkCounters = 12;

    struct SColours
    {
        juce::Colour mSelected = juce::Colours::transparentBlack;
        juce::Colour mDefault = juce::Colours::transparentBlack;
        juce::Colour mActive = juce::Colours::transparentBlack;
        juce::Colour mHover = juce::Colours::transparentBlack;
    };
    // Suffixes go between the item's number and ".png"; they are not whole file names.
    struct SImages
    {
        std::string mFolder;
        std::string mDefault;
        std::string mSelected;
        std::string mDisabled;
        std::string mActive;
    };

    PartialSelector(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const std::vector<std::uint32_t>& inParamIds, bool inUsesImages, bool inUsesAlphas,
                    std::uint32_t inNbPartials);
    ~PartialSelector() override;

    // "partialselector".
    static PartialSelector* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& inShared);

    void InitAfterBuild() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void timerCallback() override;

    void SetColours(const SColours& inColours) { mColours = inColours; }
    void SetImages(const SImages& inImages) { mImages = inImages; }
    // Takes -1 for none and ignores other indices outside the partials. It does not change the
    // list's active items, only writes them to the parameters.
    void SetLastActive(int inIndex);
    void UpdateItem(int inIndex);
    void Blink(int inIndex);

    const std::array<int, kBlinkCounters>& GetBlinkCounters() const { return mBlinkCounters; }

private:
    // Takes a position in mParamIds, not a parameter id.
    float ValueAt(std::size_t inParam);
    // The item's image of that suffix.
    void ShowImage(DeclarativeUI::SmartComponent& inItem, int inIndex, const std::string& inSuffix);
    void OnHover(DeclarativeUI::SmartComponent* inComponent);

    const std::vector<std::uint32_t> mParamIds;
    // Milliseconds left per item; 0 means not blinking.
    std::array<int, kBlinkCounters> mBlinkCounters{};
    // Positions in mParamIds where the disables and the exclusives would begin. They are set even
    // when those groups are absent, so compare with the vector's size before reading.
    const std::size_t mSecondGroup;
    const std::size_t mThirdGroup;
    const bool mUsesImages;
    const bool mUsesAlphas;
    // Refreshed when a disable or exclusive parameter changes; true if an exclusive was exactly 1
    // then.
    bool mAnyExclusive = false;
    const std::uint32_t mNbPartials;
    SColours mColours;
    // The items' original colours by index, filled in alpha mode only.
    std::vector<juce::Colour> mCapturedForeground;
    std::vector<juce::Colour> mCapturedBackground;
    SImages mImages;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
