/*
 * Turns the sample managers' reports into rows of a path label and a "Locate" button, and sends a
 * located file back to the manager that owns the sample. The rows live in three parallel vectors,
 * mRows, mLocateButtons and mPathLabels, where one index means one row, so they must be changed
 * together. A "Locate" click is posted as a message, then LocateSample opens a chooser whose
 * answer arrives later. The layout rests on ratios to the width that UpdateAfterChildrenLoading
 * records; until it has found the top and bottom parts, OnResized places nothing.
 */
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;
namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;

namespace {

constexpr const char* kTitle = "SampleMissingPopup";
constexpr const char* kTopName = "SampleMissingPopup Top";
constexpr const char* kBottomName = "SampleMissingPopup Bottom";
constexpr const char* kOkButtonName = "SampleMissingPopup Ok Button";
constexpr std::int32_t kFound = 0;
constexpr std::int32_t kNoPath = 9;
// A row is 100 pixels high at the size the description gives the pop-up.
constexpr float kRowHeightAtBuild = 100.0f;

} // namespace

SampleMissingPopup::SampleMissingPopup(const std::string& inName, const SStyle& inStyle)
    : ATopLevelComponent(inName, false, false, true, false), mStyle(inStyle)
{
}

SampleMissingPopup::~SampleMissingPopup()
{
    // The managers still registered are dereferenced here, so each must be alive at this point;
    // one that is deleted earlier has to go through RemoveSamplesManager first. Without the erase
    // they would keep a pointer to a destroyed listener.
    for (const SManager& manager : mManagers)
        manager.mManager->mListeners.erase(this);
    for (auto& button : mLocateButtons)
        button->RemoveListener(this);
    // Null when UpdateAfterChildrenLoading has not run or threw before it found the button.
    if (mOkButton != nullptr)
        mOkButton->RemoveListener(this);
}

SampleMissingPopup* SampleMissingPopup::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               const DeclarativeUI::SShared& inShared)
{
    if (UIBuilderUtils::GetStringAttribute("title", inNode, nullptr, std::string(), inShared.mStringConstants) !=
        kTitle)
        throw CException("sample-missing-popup must have title=\"SampleMissingPopup\".", __FILE__, __LINE__);
    return new SampleMissingPopup(inName, ReadStyle(inShared));
}

SampleMissingPopup::SStyle SampleMissingPopup::ReadStyle(const DeclarativeUI::SShared& inShared)
{
    auto colour = [&](const char* inName) {
        return AColour::ParseColour(UIBuilderUtils::GetConstStringAlias(inShared, inName));
    };
    SStyle style;
    style.labelBackgroundColour = colour("BROWSER_INFOS_CONTAINER_BG_COLOR");
    const std::string font = UIBuilderUtils::GetConstStringAlias(inShared, "BROWSER_FONT");
    style.labelTextColour = colour("BROWSER_GLOB_COLOR_1");
    style.labelFont = AFont::GetFont(font, UIBuilderUtils::GetConstFloatAlias(inShared, "BROWSER_INFO_FONTSIZE_TEXT"));
    style.buttonTextColour = colour("BROWSER_GLOB_COLOR_1");
    // A button has the same background as its path label and stands out from it only through the
    // hover colour.
    style.buttonBackgroundColour = style.labelBackgroundColour;
    style.buttonHoverColour = colour("BROWSER_INFOS_CONTAINER_BG_2");
    style.buttonFont = AFont::GetFont(font, UIBuilderUtils::GetConstFloatAlias(inShared, "BROWSER_FONTSIZE_TITLE_2"));
    return style;
}

void SampleMissingPopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mTop = FindChild(kTopName, true);
    mBottom = FindChild(kBottomName, true);
    if (mTop == nullptr || mBottom == nullptr)
        throw CException("Missing mandatory Top and/or Bottom part in SampleMissingPopup", __FILE__, __LINE__);
    // The pop-up must have its built width by now, since every ratio below is divided by it. Built
    // 800 wide, a row gets the ratio 100 / 800 = 0.125, so at a width of 1200 it becomes 150
    // pixels high.
    const float width = static_cast<float>(getWidth());
    mTopRatio = static_cast<float>(mTop->getHeight()) / width;
    mBottomRatio = static_cast<float>(mBottom->getHeight()) / width;
    mOkButton = dynamic_cast<Button*>(FindChild(kOkButtonName, true));
    if (mOkButton == nullptr)
        throw CException("Missing mandatory Ok Button in SampleMissingPopup", __FILE__, __LINE__);
    mOkButton->AddListener(this);
    mRowRatio = kRowHeightAtBuild / width;
    // The font ratios are taken in points, which is why OnResized applies them with
    // withPointHeight; another height unit there would change the text size.
    mLabelFontRatio = mStyle.labelFont.getHeightInPoints() / width;
    mButtonFontRatio = mStyle.buttonFont.getHeightInPoints() / width;
    // Resizes that came before the parts were known were skipped, so the first layout is made
    // here.
    OnResized();
}

int SampleMissingPopup::GetWantedHeight(std::size_t inRowCount) const
{
    // Top and bottom are cut to whole pixels one by one, just as OnResized does, so both agree on
    // their heights. The rows are cut only as a sum: with a ratio of 0.2 and a width of 333, three
    // rows ask for 199 pixels while OnResized places them 66 apart, leaving a spare pixel above
    // the bottom part.
    const float width = static_cast<float>(getWidth());
    return static_cast<int>(mTopRatio * width) + static_cast<int>(mBottomRatio * width) +
           static_cast<int>(static_cast<float>(inRowCount) * mRowRatio * width);
}

void SampleMissingPopup::OnResized()
{
    ATopLevelComponent::OnResized();
    // mIsResizing stops a nested call, raised by the SetHeight below, from correcting the height
    // and laying out a second time; the outer call finishes the layout.
    if (mIsResizing || mTop == nullptr || mBottom == nullptr)
        return;
    const int width = getWidth();
    int height = getHeight();
    // The height follows from the width and the number of rows, so a different height set from
    // outside is replaced.
    if (height != GetWantedHeight(mRows.size()))
    {
        mIsResizing = true;
        SetHeight(GetWantedHeight(mRows.size()));
        mIsResizing = false;
        // The height is read back rather than assumed, because the bottom part is placed against
        // the real lower edge.
        height = getHeight();
    }
    const float w = static_cast<float>(width);
    mTop->setBounds(mTop->getX(), 0, mTop->getWidth(), static_cast<int>(w * mTopRatio));
    const int bottomHeight = static_cast<int>(w * mBottomRatio);
    mBottom->setBounds(mBottom->getX(), height - bottomHeight, mBottom->getWidth(), bottomHeight);
    if (!mRows.empty())
    {
        // At a width of 800 and a row ratio of 0.125 the margin is 26, a row 100, the gap 10 and
        // an item 80 high. The label is 533 wide, the button starts at 26 + 26 + 533 = 585 and is
        // 189 wide, which leaves the same margin of 26 on the right.
        const int margin = width / 30;
        const int rowHeight = static_cast<int>(mRowRatio * w);
        const int gap = rowHeight / 10;
        const int itemHeight = rowHeight - 2 * gap;
        const int labelWidth = (2 * width) / 3;
        for (std::size_t i = 0; i < mRows.size(); ++i)
        {
            const int y = mTop->getBottom() + gap + static_cast<int>(i) * rowHeight;
            mPathLabels[i]->setBounds(margin, y, labelWidth, itemHeight);
            const int x = margin + margin + labelWidth;
            mLocateButtons[i]->setBounds(x, y, (width - margin) - x, itemHeight);
        }
    }
    // The scaled fonts are only stored here; AddOrUpdateRow gives them to rows added later, so a
    // new row suits the current width.
    mStyle.labelFont = mStyle.labelFont.withPointHeight(mLabelFontRatio * w);
    mStyle.buttonFont = mStyle.buttonFont.withPointHeight(mButtonFontRatio * w);
}

void SampleMissingPopup::onSmartComponentClicked(SmartComponent* inSender, const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "onSmartComponentClicked", [&] {
        // The null test keeps a null sender from matching an OK button that has not been found
        // yet.
        if (inSender != nullptr && inSender == mOkButton)
            return CloseComponent(std::string());
        for (std::size_t i = 0; i < mLocateButtons.size(); ++i)
            if (mLocateButtons[i].get() == inSender)
                return postMessage(new LocateMessage(mRows[i].mId, mRows[i].mPath));
        ATopLevelComponent::onSmartComponentClicked(inSender, inEvent);
    });
}

void SampleMissingPopup::handleMessage(const juce::Message& inMessage)
{
    if (const auto* locate = dynamic_cast<const LocateMessage*>(&inMessage))
        widgetlog::GuardedFor(*this, "handleMessage", [&] { LocateSample(locate->mId, locate->mPath); });
}

void SampleMissingPopup::OnSampleChanged(std::uint32_t inParamId, std::int32_t inStatus, const std::string& inPath)
{
    widgetlog::GuardedFor(*this, "OnSampleChanged", [&] {
        if (inStatus == kFound || inStatus == kNoPath)
        {
            // An id without a row is ignored by RemoveRow, but the test below still runs: a pop-up
            // left open and empty by RemoveSamplesManager closes at the next such report.
            RemoveRow(inParamId);
            if (mRows.empty() && isVisible())
                CloseComponent(std::string());
            return;
        }
        AddOrUpdateRow(inParamId, inPath);
        // After OK has closed the pop-up, another missing report opens it again, together with the
        // rows it kept.
        if (!isVisible())
            OpenComponent(std::string());
    });
}

void SampleMissingPopup::AddSamplesManager(ISamplesManager* inManager)
{
    if (inManager == nullptr || std::any_of(mManagers.begin(), mManagers.end(),
                                            [&](const SManager& inEntry) { return inEntry.mManager == inManager; }))
        return;
    // Registering adds no rows by itself; samples already missing show up once the manager reports
    // them. The copied ids decide later which manager owns a row, so ids the manager gains
    // afterwards are not recognised.
    mManagers.push_back({inManager, inManager->GetSampleParamIds()});
    inManager->mListeners.insert(this);
}

void SampleMissingPopup::RemoveSamplesManager(ISamplesManager* inManager)
{
    const auto found = std::find_if(mManagers.begin(), mManagers.end(),
                                    [&](const SManager& inEntry) { return inEntry.mManager == inManager; });
    if (found == mManagers.end())
        return;
    inManager->mListeners.erase(this);
    // The rows go before the entry is erased, because the erase destroys the id list this loop
    // walks through.
    for (std::uint32_t id : found->mIds)
        RemoveRow(id);
    mManagers.erase(found);
}

std::vector<ISamplesManager*> SampleMissingPopup::GetSamplesManagers() const
{
    std::vector<ISamplesManager*> managers;
    for (const SManager& entry : mManagers)
        managers.push_back(entry.mManager);
    return managers;
}

ISamplesManager* SampleMissingPopup::GetSamplesManagerForId(std::uint32_t inId) const
{
    for (const SManager& entry : mManagers)
        if (std::find(entry.mIds.begin(), entry.mIds.end(), inId) != entry.mIds.end())
            return entry.mManager;
    return nullptr;
}

Button* SampleMissingPopup::GetLocateButton(std::size_t inIndex) const
{
    // An index past the last row gives null instead of reading beyond the vector.
    return inIndex < mLocateButtons.size() ? mLocateButtons[inIndex].get() : nullptr;
}

TextBox* SampleMissingPopup::GetPathLabel(std::size_t inIndex) const
{
    return inIndex < mPathLabels.size() ? mPathLabels[inIndex].get() : nullptr;
}

void SampleMissingPopup::AddOrUpdateRow(std::uint32_t inId, const std::string& inPath)
{
    const auto found =
        std::find_if(mRows.begin(), mRows.end(), [&](const SRow& inRow) { return inRow.mId == inId; });
    // The id is the row's key, so a repeated report changes the path in place and keeps the row's
    // position, its widgets and the pop-up's height.
    if (found != mRows.end())
    {
        found->mPath = inPath;
        mPathLabels[static_cast<std::size_t>(found - mRows.begin())]->SetText(inPath);
        return;
    }
    mRows.push_back({inId, inPath});
    auto button = std::make_unique<Button>(std::string(), false);
    auto label = std::make_unique<TextBox>(std::string(), TextBox::STextBoxAttribute());
    button->SetText("Locate");
    label->SetText(inPath);
    label->SetTextColour(mStyle.labelTextColour);
    label->SetBackgroundColour(mStyle.labelBackgroundColour);
    label->UpdateFontRatio(mStyle.labelFont);
    // Clicks on the path pass through the label to what lies behind it.
    label->setInterceptsMouseClicks(false, false);
    button->SetTextColour(mStyle.buttonTextColour);
    button->SetBackgroundColour(mStyle.buttonBackgroundColour);
    button->SetHoverColour(mStyle.buttonHoverColour);
    // Repainting as the mouse enters and leaves is needed only when there is a visible hover
    // colour to draw.
    button->setRepaintsOnMouseActivity(!mStyle.buttonHoverColour.isTransparent());
    button->UpdateFontRatio(mStyle.buttonFont);
    button->AddListener(this);
    addAndMakeVisible(*button);
    addAndMakeVisible(*label);
    mLocateButtons.push_back(std::move(button));
    mPathLabels.push_back(std::move(label));
    // This must come after all three vectors have grown: a resize raised here runs OnResized,
    // which uses the size of mRows to index the buttons and labels.
    SetHeight(GetWantedHeight(mRows.size()));
}

void SampleMissingPopup::RemoveRow(std::uint32_t inId)
{
    const auto found =
        std::find_if(mRows.begin(), mRows.end(), [&](const SRow& inRow) { return inRow.mId == inId; });
    if (found == mRows.end())
        return;
    // The index is taken before the erase, which invalidates the iterator, and then picks the
    // matching button and label. As in AddOrUpdateRow, the height changes last, when the vectors
    // agree again.
    const auto index = found - mRows.begin();
    mRows.erase(found);
    mLocateButtons[static_cast<std::size_t>(index)]->RemoveListener(this);
    mLocateButtons.erase(mLocateButtons.begin() + index);
    mPathLabels.erase(mPathLabels.begin() + index);
    SetHeight(GetWantedHeight(mRows.size()));
}

// Empties the list without closing the pop-up or dropping the managers, so their later reports can
// fill it again. The height shrinks to the top and bottom parts.
void SampleMissingPopup::RemoveAllRows()
{
    for (auto& button : mLocateButtons)
        button->RemoveListener(this);
    mRows.clear();
    mLocateButtons.clear();
    mPathLabels.clear();
    SetHeight(GetWantedHeight(0));
}

std::string SampleMissingPopup::FilePattern(const std::vector<std::string>& inExtensions)
{
    std::string pattern;
    // No dot is added, so an extension must bring its own: ".wav" gives "*.wav", but "wav" gives
    // "*wav".
    for (const std::string& extension : inExtensions)
        pattern += (pattern.empty() ? "*" : ";*") + extension;
    return pattern;
}

void SampleMissingPopup::LocateSample(std::uint32_t inId, const std::string& inPath)
{
    ISamplesManager* manager = GetSamplesManagerForId(inId);
    if (manager == nullptr)
        return;
    // The answer may come after the pop-up is deleted; the SafePointer is then null and the answer
    // is dropped.
    const juce::Component::SafePointer<SampleMissingPopup> self(this);
    // The manager is looked up again with the answer: it may have gone while the chooser was open.
    auto onChosen = [self, inId](const std::string& inChosen) {
        // An empty path means the user cancelled, so the row and its sample stay as they are.
        if (self == nullptr || inChosen.empty())
            return;
        if (ISamplesManager* owner = self->GetSamplesManagerForId(inId))
            owner->SetSampleFromPath(inChosen, inId, true);
    };
    const std::string pattern = FilePattern(manager->GetExtensions());
    // A chooser given through SetChooser takes precedence over the native one and gets the same
    // path, pattern and callback.
    if (mChooser)
        mChooser(inPath, pattern, onChosen);
    else
        OpenNativeChooser(inPath, pattern, onChosen);
}

void SampleMissingPopup::OpenNativeChooser(const std::string& inInitialPath, const std::string& inPattern,
                                           std::function<void(const std::string&)> inOnChosen)
{
    // A non-null mFileChooser marks a chooser in progress. A second request is logged and dropped,
    // without its callback being called; replacing the object here would destroy the chooser that
    // is still open.
    if (mFileChooser != nullptr)
    {
        WIDGET_LOG_AT("gui", kLogNotice, "LocateSample", "a sample is already being located");
        return;
    }
    const juce::String initial = juce::String::fromUTF8(inInitialPath.c_str());
    // juce::File takes absolute paths only.
    const juce::File initialFile = juce::File::isAbsolutePath(initial) ? juce::File(initial) : juce::File();
    // Kept in a member because launchAsync returns at once and the chooser has to live until it
    // answers.
    mFileChooser = std::make_unique<juce::FileChooser>(kLocateTitle, initialFile,
                                                       juce::String::fromUTF8(inPattern.c_str()), true);
    const juce::Component::SafePointer<SampleMissingPopup> self(this);
    mFileChooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [self, inOnChosen](const juce::FileChooser& inChooser) {
                                  const juce::File result = inChooser.getResult();
                                  // A cancelled chooser yields an empty juce::File, which becomes
                                  // the empty string that the callback takes as no choice.
                                  const std::string chosen =
                                      result == juce::File() ? std::string() : result.getFullPathName().toStdString();
                                  if (self == nullptr)
                                      return;
                                  widgetlog::GuardedFor(*self, "LocateSample", [&] { inOnChosen(chosen); });
                                  // The chooser goes on a later turn, not inside its own callback.
                                  juce::MessageManager::callAsync([self] {
                                      // Tested again, since the pop-up may be deleted between the
                                      // answer and this turn. Until the reset IsChoosing stays
                                      // true and a new request is still refused.
                                      if (self != nullptr)
                                          self->mFileChooser.reset();
                                  });
                              });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
