#include "jucecorvanelib/src/widgets/browser/PlaylistComponent.h"

#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/ZoomableComponent.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kUpdatePresetInfoSignal = "UpdatePresetInfo";
constexpr const char* kRenumberSignal = "ShowOrHideRenumberPlaylists";
constexpr const char* kMouseDownVoidSignal = "MouseDownVoid";
constexpr int kDraggingLineHeight = 5;

bool SamePlaylists(const std::vector<SPlaylistEntry>& inFirst, const std::vector<SPlaylistEntry>& inSecond)
{
    return std::equal(inFirst.begin(), inFirst.end(), inSecond.begin(), inSecond.end(),
                      [](const SPlaylistEntry& inA, const SPlaylistEntry& inB) {
                          return inA.mIndex == inB.mIndex && inA.mName == inB.mName;
                      });
}

} // namespace

PlaylistComponent::PlaylistComponent(const std::string& inName, const SFilledComponentData& inData,
                                     PresetBrowserController& inController, std::uint32_t inSlot)
    : EditableSmartFilledComponent(inName, inData, inController), mSlot(inSlot),
      mDraggingLine(std::make_unique<SmartComponent>(inName + "_DraggingLine"))
{
    RegisterSignal<void()>(kUpdatePresetInfoSignal);
    RegisterSignal<void(int)>(kRenumberSignal);
    RegisterSlot<void()>("RenumberPlaylists", [this] {
        widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), "RenumberPlaylists",
                                [this] { AskResetIndexesConfirmation(); });
    });
    RegisterSlot<void(int)>("StartDraggingPresetList", [this](int inCount) {
        widgetlog::Guarded(getName().toStdString(), "StartDraggingPresetList",
                           [this, inCount] { StartFlash(inCount); });
    });
    addChildComponent(*mDraggingLine);
}

PlaylistComponent::~PlaylistComponent()
{
    stopTimer();
    // The controller's timers and the hardware controller outlive the GUI.
    if (mController.GetPlaylistsPanel() == this)
        mController.SetPlaylistsPanel(nullptr);
    for (auto& item : mItems)
    {
        item->GetEditor().RemoveListener(this);
        if (Button* button = item->GetDeleteButton())
            button->RemoveListener(this);
        if (Button* button = item->GetEditButton())
            button->RemoveListener(this);
    }
}

PlaylistComponent* PlaylistComponent::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                             DeclarativeUI::SShared& inShared)
{
    PresetBrowserController& controller = ControllerOf(inShared, inTitle);
    auto panel = std::make_unique<PlaylistComponent>(inTitle, ReadData(inNode, inShared), controller,
                                                     static_cast<std::uint32_t>(inShared.mSlot));
    panel->SetCheckAncestor(ub::GetBoolAttribute("check-grand-grand-grand-parent", inNode,
                                                 ub::GetNodeStyle(inNode, inShared), true, inShared.mConstants));
    panel->SetEditWidth(ReadEditWidth(inNode));
    return panel.release();
}

std::string PlaylistComponent::FormatPlaylistLabel(const SPlaylistEntry& inPlaylist)
{
    return std::to_string(inPlaylist.mIndex + 1) + " - " + inPlaylist.mName;
}

SPlaylistEntry PlaylistComponent::GetPlaylistInfo(int inPosition)
{
    const std::vector<SPlaylistEntry> playlists = mController.GetPlaylists();
    if (inPosition < 0 || static_cast<std::size_t>(inPosition) >= playlists.size())
        return SPlaylistEntry{std::string(), -1};
    return playlists[static_cast<std::size_t>(inPosition)];
}

// ---- entries -------------------------------------------------------------------------------

void PlaylistComponent::UpdatePlaylistItems(bool inResetAvailable)
{
    std::vector<SPlaylistEntry> playlists = mController.GetPlaylists();
    if (mUsedCount == playlists.size() + 1 && SamePlaylists(playlists, mShown))
        return;
    mShown = std::move(playlists);
    std::vector<std::string> labels;
    for (const SPlaylistEntry& playlist : mShown)
        labels.push_back(FormatPlaylistLabel(playlist));
    labels.push_back(kNewPlaylistText);
    UpdateItems(labels, inResetAvailable, false);
    // The selected playlist keeps its entry under its new label; a playlist gone is no selection.
    const auto selected = std::find_if(mShown.begin(), mShown.end(), [this](const SPlaylistEntry& inPlaylist) {
        return inPlaylist.mIndex == mSelectedPlaylist;
    });
    mSelected.clear();
    if (selected != mShown.end())
        mSelected.insert(FormatPlaylistLabel(*selected));
    else
        mSelectedPlaylist = -1;
    for (std::size_t k = 0; k < mShown.size(); ++k)
        SetUpPlaylistItem(static_cast<int>(k), mShown[k]);
    SetUpNewPlaylistItem();
    StyleAllItems();
    UpdateRenumberVisibility();
    RefreshLayout();
}

void PlaylistComponent::SetUpPlaylistItem(int inPosition, const SPlaylistEntry& inPlaylist)
{
    FilterItem& item = *GetItem(inPosition);
    item.SetEditable(false);
    item.SetText(FormatPlaylistLabel(inPlaylist));
    // The entry may have been "+ New playlist", drawn in the active colour: a playlist's entry
    // takes it only when selected.
    item.SetStateTextColours(mData.mTextActiveColour, GetTextColour());
    item.SetTextColourHover(mData.mTextHoverColour);
    item.SetTextJustification(GetTextJustification());
    item.SetTextX(GetTextX());
    item.SetDraggable(true, kDragDescription);
    item.AddDeleteButton();
    item.AddEditButton();
    item.AddOptionalText("(" + std::to_string(mController.GetPlaylistPresetCount(inPlaylist.mIndex)) + ")");
    item.GetEditor().AddListener(this);
    item.GetDeleteButton()->AddListener(this);
    item.GetEditButton()->AddListener(this);
    item.OnResized();
    item.repaint();
}

void PlaylistComponent::SetUpNewPlaylistItem()
{
    if (mUsedCount == 0)
        return;
    const int last = static_cast<int>(mUsedCount) - 1;
    FilterItem& item = *GetItem(last);
    // A refresh while the user names a new playlist (a search committed by the click on the
    // entry, the index's watch) leaves the naming to its Return or Escape.
    const bool naming = item.GetText() == kNewPlaylistText && (item.IsEditing() || item.GetToggleState());
    if (!naming)
    {
        if (item.IsEditing())
            item.EndEdit();
        SetItemText(last, kNewPlaylistText);
        item.SetToggleState(false);
        // The entry may have been a playlist's: it keeps none of its parts.
        item.RemoveIconsAndOptionalText();
        item.SetDraggable(false, std::string());
    }
    item.SetStateTextColours(mData.mTextActiveColour, mData.mTextActiveColour);
    item.SetTextColourHover(mData.mTextActiveColour);
    item.SetTextJustification(juce::Justification::centredLeft);
    item.SetTextX(GetTextX());
    item.repaint();
}

void PlaylistComponent::OnItemStyled(FilterItem& inItem, const std::string& inName, bool, bool)
{
    // Offered only while a free index is left.
    if (inName == kNewPlaylistText)
    {
        const std::int32_t next = mController.GetNewPlaylistIndex();
        inItem.setVisible(next >= 0 && next < PresetBrowserController::kPlaylistPlaces);
    }
}

void PlaylistComponent::UpdatePresetCounts()
{
    for (std::size_t k = 0; k < mShown.size() && k < mUsedCount; ++k)
        GetItem(static_cast<int>(k))
            ->SetOptionalText("(" + std::to_string(mController.GetPlaylistPresetCount(mShown[k].mIndex)) + ")");
}

void PlaylistComponent::UpdateRenumberVisibility()
{
    bool gaps = false;
    for (std::size_t k = 0; k < mShown.size(); ++k)
        gaps = gaps || mShown[k].mIndex != static_cast<std::int32_t>(k);
    Emit<void(int)>(kRenumberSignal, isVisible() && gaps ? 1 : 0);
}

// ---- selection -----------------------------------------------------------------------------

void PlaylistComponent::SelectPlaylist(std::int32_t inIndex)
{
    if (inIndex == mSelectedPlaylist)
        return;
    mSelected.clear();
    mSelectedRow = -1;
    mSelectedPlaylist = inIndex;
    for (std::size_t k = 0; k < mShown.size() && k < mUsedCount; ++k)
    {
        FilterItem& item = *GetItem(static_cast<int>(k));
        if (mShown[k].mIndex == inIndex)
        {
            mSelected.insert(FormatPlaylistLabel(mShown[k]));
            item.OnResized();
        }
        else
        {
            item.SetEditable(false);
            if (item.IsEditing())
                item.EndEdit();
        }
        StyleItem(static_cast<int>(k));
    }
}

void PlaylistComponent::ClearSelection()
{
    SmartFilledComponent::ClearSelection();
    SetUpNewPlaylistItem();
    SelectPlaylist(-1);
}

void PlaylistComponent::SetHoveredItem(int inIndex)
{
    SetCurrentIndex(inIndex);
    FilterItem* item = GetItem(inIndex);
    if (!item || static_cast<unsigned>(inIndex) >= mUsedCount || !mZoomableAncestor)
        return;
    mZoomableAncestor->AutoScroll(0, mZoomableAncestor->getLocalPoint(item, juce::Point<int>()).y, item->getHeight(),
                                  PresetBrowserController::kCursorScrollSpeed);
}

void PlaylistComponent::ToggleHoveredItem()
{
    ActivateCurrentItem();
    if (mCurrentIndex < 0 || static_cast<std::size_t>(mCurrentIndex) >= mShown.size())
        return;
    const SPlaylistEntry& playlist = mShown[static_cast<std::size_t>(mCurrentIndex)];
    if (mSelected.count(FormatPlaylistLabel(playlist)) != 0)
        SelectPlaylist(playlist.mIndex);
    else
        mSelectedPlaylist = -1;
}

std::vector<int> PlaylistComponent::GetShownItemIndexes() const
{
    std::vector<int> indexes = SmartFilledComponent::GetShownItemIndexes();
    indexes.erase(std::remove_if(indexes.begin(), indexes.end(),
                                 [this](int inIndex) { return static_cast<std::size_t>(inIndex) >= mShown.size(); }),
                  indexes.end());
    return indexes;
}

void PlaylistComponent::SetShownWithCompanion(bool inShown)
{
    setVisible(inShown);
    if (juce::Component* holder = getParentComponent())
        holder->setVisible(inShown);
}

void PlaylistComponent::SetNameRestrictions(const std::string& inAllowedCharacters, int inMaxLength)
{
    SetItemInputRestrictions(inMaxLength, inAllowedCharacters);
}

SqlText PlaylistComponent::BuildListQuery(const std::string&, const SqlText&, const std::string&)
{
    return SqlText{"SELECT Playlists.name FROM Playlists WHERE instrument_id = ? ORDER BY idx ASC",
                   {PresetUtils::GetCurrentInstrumentId()}};
}

// ---- clicks, rename, add, delete -----------------------------------------------------------

int PlaylistComponent::PositionOfButton(const SmartComponent* inButton, bool inDelete) const
{
    for (std::size_t k = 0; k < mShown.size() && k < mUsedCount; ++k)
        if ((inDelete ? mItems[k]->GetDeleteButton() : mItems[k]->GetEditButton()) == inButton)
            return static_cast<int>(k);
    return -1;
}

void PlaylistComponent::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), "onSmartComponentClicked", [&] {
        if (mUsedCount == 0)
        {
            mSelectedPlaylist = -1;
            SmartFilledComponent::onSmartComponentClicked(inComponent, inEvent);
            return;
        }
        if (inComponent == GetItem(static_cast<int>(mUsedCount) - 1))
            return; // the add entry names a new playlist through the editable panel
        const int deleted = PositionOfButton(inComponent, true);
        if (deleted >= 0)
        {
            AskDeleteConfirmation(deleted);
            return;
        }
        const int edited = PositionOfButton(inComponent, false);
        if (edited >= 0)
        {
            FilterItem& item = *GetItem(edited);
            item.SetEditable(true);
            item.BeginEdit();
            // The rename starts from the name, not from an empty field.
            item.GetEditor().SetText(mShown[static_cast<std::size_t>(edited)].mName);
            return;
        }
        const auto* item = dynamic_cast<const FilterItem*>(inComponent);
        const auto entry = std::find_if(mItems.begin(), mItems.end(),
                                        [item](const auto& inItem) { return inItem.get() == item; });
        const auto position = static_cast<std::size_t>(entry - mItems.begin());
        if (!item || position >= mShown.size())
            return;
        mSelectedPlaylist = -1;
        if (item->GetToggleState())
            SelectPlaylist(mShown[position].mIndex);
        SmartFilledComponent::onSmartComponentClicked(inComponent, inEvent);
    });
}

void PlaylistComponent::onSmartComponentTextValidated(SmartComponent* inComponent, bool inValidated)
{
    widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), "onSmartComponentTextValidated", [&] {
        std::size_t position = 0;
        while (position < mShown.size() && position < mUsedCount &&
               &GetItem(static_cast<int>(position))->GetEditor() != inComponent)
            ++position;
        if (!inValidated || position >= mShown.size() || position >= mUsedCount)
            return;
        FilterItem& item = *GetItem(static_cast<int>(position));
        const SPlaylistEntry playlist = mShown[position];
        const std::string text = item.GetEditor().GetEditorText();
        const std::string oldLabel = FormatPlaylistLabel(playlist);
        // Ending the edit here keeps the label: the entry sets none of its own after it.
        item.EndEdit();
        item.SetEditable(false);
        if (text == oldLabel || text == playlist.mName)
            return;
        if (!PresetUtils::IsUsableName(text))
        {
            CLog::getInstance()->buildLog("gui", kLogWarning, "Playlist ", playlist.mName, " not renamed: \"", text,
                                          "\" names no playlist");
            return;
        }
        CLog::getInstance()->buildLog("gui", kLogError, "onSmartComponentTextValidated : Update Playlist ", text,
                                      " in index ", playlist.mIndex);
        mController.SavePlaylist(text, playlist.mIndex);
        mShown[position] = GetPlaylistInfo(static_cast<int>(position));
        const std::string label = FormatPlaylistLabel(mShown[position]);
        if (mSelected.erase(oldLabel) != 0)
            mSelected.insert(label);
        mAvailable.insert(label);
        item.SetText(label);
        const bool selected = item.GetToggleState();
        item.SetKeepToggledAfterEdit(selected);
        if (selected)
            for (IListener* listener : std::set<IListener*>(mPlaylistListeners))
                listener->SetPlaylistHeaderText(text);
    });
}

void PlaylistComponent::AddItem(const std::string& inName)
{
    const std::int32_t index = mController.GetNewPlaylistIndex();
    if (PresetUtils::IsUsableName(inName) && index >= 0)
    {
        CLog::getInstance()->buildLog("gui", kLogNotice, "Add Playlist ", inName, " in index ", index);
        mController.SavePlaylist(inName, index);
    }
    else
        CLog::getInstance()->buildLog("gui", kLogWarning, "No playlist added: \"", inName,
                                      "\" names no playlist or no index is free");
    UpdatePlaylistItems(true);
    SetUpNewPlaylistItem();
}

void PlaylistComponent::AskDeleteConfirmation(int inPosition)
{
    const SPlaylistEntry& playlist = mShown[static_cast<std::size_t>(inPosition)];
    mPlaylistToDelete = playlist.mIndex;
    MessagePopup& popup = *mMessagePopup;
    popup.Reset();
    popup.SetTitle("Delete Playlist");
    popup.SetMessage("Are you sure you want to delete the playlist " + playlist.mName + " ?");
    const juce::Component::SafePointer<PlaylistComponent> panel(this);
    popup.SetButton(0, "Ok", [panel] {
        if (panel)
            widgetlog::GuardedShown(panel->mMessagePopup, panel->getName().toStdString(), "DeletePlaylist",
                                    [&] { panel->DeletePlaylist(panel->mPlaylistToDelete); });
        return true;
    }, true);
    popup.SetButton(1, "Cancel", [panel] {
        if (panel)
            panel->mPlaylistToDelete = -1;
        return true;
    }, true);
    popup.OpenComponent({});
}

void PlaylistComponent::DeletePlaylist(std::int32_t inIndex)
{
    if (inIndex == -1)
        return;
    CLog::getInstance()->buildLog("gui", kLogError, "DeletePlaylist : Delete Playlist ", inIndex);
    const std::int32_t previous = mSelectedPlaylist;
    mController.DeletePlaylist(inIndex);
    mSelectedPlaylist = -1;
    UpdatePlaylistItems(true);
    if (previous != inIndex)
        SelectPlaylist(previous);
    Emit<void()>(kMouseDownVoidSignal);
    mPlaylistToDelete = -1;
    Emit<void()>(kUpdatePresetInfoSignal);
}

void PlaylistComponent::AskResetIndexesConfirmation()
{
    MessagePopup& popup = *mMessagePopup;
    popup.Reset();
    popup.SetTitle("Reset playlists indexes");
    popup.SetMessage("This action will order playlist indexes contiguously.\nThis will affect related MSB / Program "
                     "Change events.\n\nWARNING : This action cannot be undone.");
    const juce::Component::SafePointer<PlaylistComponent> panel(this);
    popup.SetButton(0, "Ok", [panel] {
        if (panel)
            widgetlog::GuardedShown(panel->mMessagePopup, panel->getName().toStdString(), "ResetPlaylistIndexes",
                                    [&] { panel->ResetPlaylistIndexes(); });
        return true;
    }, true);
    popup.SetButton(1, "Cancel", [] { return true; }, true);
    popup.OpenComponent({});
}

void PlaylistComponent::ResetPlaylistIndexes()
{
    std::int32_t selected = mSelectedPlaylist;
    std::int32_t counter = 0;
    for (const SPlaylistEntry& playlist : mController.GetPlaylists())
    {
        if (playlist.mIndex > counter)
        {
            mController.MovePlaylist(playlist.mName, playlist.mIndex, counter);
            if (playlist.mIndex == selected)
                selected = counter;
        }
        ++counter;
    }
    mSelectedPlaylist = selected;
    UpdatePlaylistItems(true);
    Emit<void()>(kMouseDownVoidSignal);
    repaint();
}

// ---- component -----------------------------------------------------------------------------

void PlaylistComponent::visibilityChanged()
{
    EditableSmartFilledComponent::visibilityChanged();
    widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [this] { UpdateRenumberVisibility(); });
}

void PlaylistComponent::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    if (mSlot != 0)
        return;
    if (mCheckAncestor)
    {
        juce::Component* third = getParentComponent();
        for (int k = 0; k < 2 && third; ++k)
            third = third->getParentComponent();
        mZoomableAncestor = dynamic_cast<ZoomableComponent*>(third);
        if (!mZoomableAncestor)
            throw std::runtime_error("Cannot found Zoomable Grand-Grand-Grand-Parent of  " + getName().toStdString());
    }
    EditableSmartFilledComponent::InitAfterAllGUILoaded(inRoot);
    UpdatePlaylistItems(true);
}

void PlaylistComponent::OnResized()
{
    EditableSmartFilledComponent::OnResized();
    for (unsigned k = 0; k < mUsedCount; ++k)
        mItems[k]->SetTextX(GetTextX());
}

// ---- flash ---------------------------------------------------------------------------------

bool PlaylistComponent::TakesPresets(std::int32_t inIndex, int inCount)
{
    const std::int32_t end = mController.GetPlaylistEndIndex(inIndex);
    return end >= 0 && end + inCount <= PresetBrowserController::kPlaylistPlaces - 1;
}

void PlaylistComponent::StartFlash(int inCount)
{
    mFlashSet.assign(mUsedCount, false);
    for (std::size_t k = 0; k < mShown.size() && k < mFlashSet.size(); ++k)
        mFlashSet[k] = TakesPresets(mShown[k].mIndex, inCount);
    mFlashStepsLeft = kFlashSteps;
    startTimer(kFirstFlashMs);
}

void PlaylistComponent::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [this] {
        stopTimer();
        if (mFlashStepsLeft <= 0)
        {
            mFlashSet.clear();
            RestoreBackgrounds();
            return;
        }
        const float share = static_cast<float>(mFlashStepsLeft) / static_cast<float>(kFlashSteps);
        for (std::size_t k = 0; k < mFlashSet.size() && k < mUsedCount; ++k)
            if (mFlashSet[k])
                mItems[k]->SetBackgroundColour(mData.mItemActiveColour.withMultipliedAlpha(share));
        repaint();
        --mFlashStepsLeft;
        startTimer(kFlashStepMs);
    });
}

void PlaylistComponent::RestoreBackgrounds()
{
    for (unsigned k = 0; k < mUsedCount; ++k)
        mItems[k]->SetBackgroundColour(mItems[k]->GetToggleState() ? mData.mItemActiveColour
                                                                   : mData.mItemBackgroundColour);
    repaint();
}

// ---- drag and drop -------------------------------------------------------------------------

int PlaylistComponent::EntryAt(juce::Point<int> inPosition) const
{
    for (unsigned k = 0; k < mUsedCount; ++k)
    {
        const FilterItem& item = *mItems[k];
        const int y = item.getLocalPoint(this, inPosition).y;
        if (y >= 0 && y < item.getHeight())
            return static_cast<int>(k);
    }
    return -1;
}

int PlaylistComponent::GetReorderTarget(juce::Point<int> inPosition)
{
    const int entry = EntryAt(inPosition);
    if (entry <= 0 || static_cast<std::size_t>(entry) >= mShown.size())
        return -1;
    const FilterItem& item = *GetItem(entry);
    if (item.getLocalPoint(this, inPosition).y >= item.getHeight() / 3)
        return -1;
    const std::int32_t before = mShown[static_cast<std::size_t>(entry) - 1].mIndex;
    const std::int32_t pointed = mShown[static_cast<std::size_t>(entry)].mIndex;
    return pointed > before + 1 ? before + 1 : -1;
}

bool PlaylistComponent::isInterestedInDragSource(const SourceDetails& inDetails)
{
    const juce::String description = inDetails.description.toString();
    return description == PresetBrowserResultList::kDragDescription || description == kDragDescription;
}

void PlaylistComponent::itemDragMove(const SourceDetails& inDetails)
{
    widgetlog::GuardedFor(*this, "itemDragMove", [&] {
        const juce::String description = inDetails.description.toString();
        if (description == PresetBrowserResultList::kDragDescription)
        {
            const auto* list = dynamic_cast<const PresetBrowserResultList*>(inDetails.sourceComponent.get());
            if (!list)
                return;
            const int count = static_cast<int>(list->GetDraggedRows().size());
            const int pointed = EntryAt(inDetails.localPosition);
            RestoreBackgrounds();
            if (pointed >= 0 && static_cast<std::size_t>(pointed) < mShown.size() &&
                TakesPresets(mShown[static_cast<std::size_t>(pointed)].mIndex, count))
                GetItem(pointed)->SetBackgroundColour(mData.mItemHoverColour);
        }
        else if (description == kDragDescription)
        {
            const int target = GetReorderTarget(inDetails.localPosition);
            mDraggingLine->setVisible(target != -1);
            if (target != -1)
            {
                mDraggingLine->setBounds(0, GetItem(EntryAt(inDetails.localPosition))->getY() - 2, getWidth(),
                                         kDraggingLineHeight);
                mDraggingLine->SetBackgroundColour(mData.mItemActiveColour);
                mDraggingLine->toFront(false);
            }
        }
        repaint();
    });
}

void PlaylistComponent::itemDragExit(const SourceDetails&)
{
    widgetlog::GuardedFor(*this, "itemDragExit", [this] {
        mDraggingLine->setVisible(false);
        RestoreBackgrounds();
    });
}

void PlaylistComponent::itemDropped(const SourceDetails& inDetails)
{
    widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), "itemDropped", [&] {
        const juce::String description = inDetails.description.toString();
        if (description == PresetBrowserResultList::kDragDescription)
            AddDroppedPresets(inDetails);
        else if (description == kDragDescription)
            MoveDroppedPlaylist(inDetails);
        repaint();
    });
    widgetlog::Guarded(getName().toStdString(), "UpdatePresetInfo", [this] { Emit<void()>(kUpdatePresetInfoSignal); });
}

void PlaylistComponent::AddDroppedPresets(const SourceDetails& inDetails)
{
    const int pointed = EntryAt(inDetails.localPosition);
    const auto* list = dynamic_cast<const PresetBrowserResultList*>(inDetails.sourceComponent.get());
    if (pointed < 0 || static_cast<std::size_t>(pointed) >= mShown.size() || !list)
        return;
    const std::int32_t index = mShown[static_cast<std::size_t>(pointed)].mIndex;
    // The rows the drag carries, not the selection shown: an unselected row is dragged alone.
    std::vector<PresetDataId> presets;
    const std::vector<SPresetEntry>& rows = mController.GetModel().mRows;
    for (int row : list->GetDraggedRows())
    {
        if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
            continue;
        const PresetDataId& id = rows[static_cast<std::size_t>(row)].mId;
        if (!id.mName.empty() && !id.mPack.empty())
            presets.push_back(id);
    }
    for (const PresetDataId& preset : presets)
    {
        const std::int32_t position = mController.GetPlaylistEndIndex(index);
        constexpr auto kLastPlace = static_cast<std::uint32_t>(PresetBrowserController::kPlaylistPlaces - 1);
        if (static_cast<std::uint32_t>(position) <= kLastPlace)
        {
            CLog::getInstance()->buildLog("preset", kLogNotice, "Add preset ", preset.mName, " on playlist ", index,
                                          " at the end - idx:", position);
            mController.AddPresetToPlaylist(mController.GetPresetFilePath(preset), index, position);
        }
        else
            CLog::getInstance()->buildLog("preset", kLogWarning, "Cannot add preset idx ", position, " on playlist ",
                                          index);
    }
}

void PlaylistComponent::MoveDroppedPlaylist(const SourceDetails& inDetails)
{
    mDraggingLine->setVisible(false);
    const juce::Component* source = inDetails.sourceComponent.get();
    std::size_t dragged = 0;
    while (dragged < mShown.size() && dragged < mUsedCount && mItems[dragged].get() != source)
        ++dragged;
    if (dragged >= mShown.size() || dragged >= mUsedCount)
        return;
    const SPlaylistEntry playlist = mShown[dragged];
    const int target = GetReorderTarget(inDetails.localPosition);
    if (target == -1)
        return;
    const std::int32_t selected = mSelectedPlaylist == playlist.mIndex ? target : mSelectedPlaylist;
    mController.MovePlaylist(playlist.mName, playlist.mIndex, target);
    mSelectedPlaylist = selected;
    UpdatePlaylistItems(true);
    Emit<void()>(kMouseDownVoidSignal);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
