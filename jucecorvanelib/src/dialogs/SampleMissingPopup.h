#pragma once

#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"
#include "wrapperlib/src/Contents/AudioSample.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

class Button;
class TextBox;

// Posted by a "Locate" click, so the chooser opens outside the click's own handling.
class LocateMessage : public juce::Message
{
public:
    LocateMessage(std::uint32_t inId, std::string inPath) : mId(inId), mPath(std::move(inPath)) {}

    const std::uint32_t mId;
    const std::string mPath;
};

// The pop-up that lists the samples its managers cannot find, one row per sample parameter with
// the expected path and a "Locate" button, over a darkening backdrop. It fills and empties itself
// from the managers' reports: it opens when a missing sample is reported and closes when the last
// row goes; its OK button closes it and keeps the rows. A located file goes to the manager that
// owns the sample, whose next report removes the row.
//
// The edit controller registers the managers of its slots after a GUI build and takes a manager
// away before deleting it. Managers are not owned. Message thread.
class SampleMissingPopup : public ATopLevelComponent,
                           public ISamplesManager::IListener,
                           public juce::MessageListener
{
public:
    static constexpr const char* kXmlType = "sample-missing-popup";
    static constexpr const char* kLocateTitle = "Locate Sample";

    struct SStyle
    {
        juce::Colour labelTextColour;
        juce::Colour labelBackgroundColour;
        juce::Font labelFont;
        juce::Colour buttonTextColour;
        juce::Colour buttonBackgroundColour;
        juce::Colour buttonHoverColour;
        juce::Font buttonFont;
    };

    struct SRow
    {
        std::uint32_t mId;
        std::string mPath;
    };

    // Asks for a file to open, from an initial path with a pattern, and answers the chosen full
    // path, or empty when cancelled. Stands in for the native chooser in tests.
    using Chooser = std::function<void(const std::string& inInitialPath, const std::string& inPattern,
                                       std::function<void(const std::string&)> inOnChosen)>;

    SampleMissingPopup(const std::string& inName, const SStyle& inStyle);
    ~SampleMissingPopup() override;

    // "sample-missing-popup": its title must be "SampleMissingPopup"; the rows' look comes from
    // the browser's look-and-feel constants.
    static SampleMissingPopup* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                      const DeclarativeUI::SShared& inShared);
    static SStyle ReadStyle(const DeclarativeUI::SShared& inShared);

    // Finds "SampleMissingPopup Top", "SampleMissingPopup Bottom" and "SampleMissingPopup Ok
    // Button"; throws CException when one is missing.
    void UpdateAfterChildrenLoading() override;
    void OnResized() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent) override;
    // Status 0 (found) and 9 (no path) remove the parameter's row, any other adds or updates it.
    void OnSampleChanged(std::uint32_t inParamId, std::int32_t inStatus, const std::string& inPath) override;
    void handleMessage(const juce::Message& inMessage) override;

    // A manager is watched once; null is ignored. Its sample parameter ids are copied now.
    void AddSamplesManager(ISamplesManager* inManager);
    // Takes the manager's rows with it; the pop-up stays open, even empty.
    void RemoveSamplesManager(ISamplesManager* inManager);
    void RemoveAllRows();
    // The first watched manager whose ids hold the id, or null.
    ISamplesManager* GetSamplesManagerForId(std::uint32_t inId) const;
    int GetWantedHeight(std::size_t inRowCount) const;
    // Opens the chooser for a row's sample; the chosen file goes to its manager.
    void LocateSample(std::uint32_t inId, const std::string& inPath);
    // "*.wav;*.aif": each extension behind its own asterisk; none gives the empty pattern.
    static std::string FilePattern(const std::vector<std::string>& inExtensions);

    void SetChooser(Chooser inChooser) { mChooser = std::move(inChooser); }
    std::vector<ISamplesManager*> GetSamplesManagers() const;
    const std::vector<SRow>& GetRows() const { return mRows; }
    Button* GetLocateButton(std::size_t inIndex) const;
    TextBox* GetPathLabel(std::size_t inIndex) const;
    Button* GetOkButton() const { return mOkButton; }
    bool IsChoosing() const { return mFileChooser != nullptr; }

private:
    struct SManager
    {
        ISamplesManager* mManager;
        std::vector<std::uint32_t> mIds;
    };

    void AddOrUpdateRow(std::uint32_t inId, const std::string& inPath);
    void RemoveRow(std::uint32_t inId);
    void OpenNativeChooser(const std::string& inInitialPath, const std::string& inPattern,
                           std::function<void(const std::string&)> inOnChosen);

    std::vector<SRow> mRows;
    std::vector<std::unique_ptr<Button>> mLocateButtons;
    std::vector<std::unique_ptr<TextBox>> mPathLabels;
    std::vector<SManager> mManagers;
    float mTopRatio = 0.0f;
    float mBottomRatio = 0.0f;
    float mRowRatio = 0.0f;
    float mLabelFontRatio = 1.0f;
    float mButtonFontRatio = 1.0f;
    DeclarativeUI::SmartComponent* mTop = nullptr;
    DeclarativeUI::SmartComponent* mBottom = nullptr;
    Button* mOkButton = nullptr;
    bool mIsResizing = false;
    SStyle mStyle;
    Chooser mChooser;
    // The open native chooser; it goes with the pop-up, its answer then reaching nobody.
    std::unique_ptr<juce::FileChooser> mFileChooser;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
