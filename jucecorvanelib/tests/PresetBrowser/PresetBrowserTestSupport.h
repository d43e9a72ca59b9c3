/*
 * Sets up what a PresetBrowserController needs around it in a gtest run: a preset tree on disk,
 * fake views that record the calls they get, and a message pump for the test's own thread.
 * PresetTree writes preset files, RecordingManager::IndexTree makes a controller over that tree's
 * database, and the pump runs until the controller reports no pending update. The fake panels hold
 * their selection by name and turn it into SQL text with bound values, while the other fakes
 * mostly keep counters and lists for later assertions. PresetTree works through static paths of
 * PlaylistFile, so two trees alive at once would overwrite each other's paths.
 */
#pragma once

#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PlaylistFile.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/tests/PresetBrowser/DatabaseTestSupport.h"
#include "platform/PlatformPaths.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace test {

// Runs JUCE's message loop on this thread (timers and posted messages) until inDone answers
// true or the time is up; answers inDone().
inline bool PumpMessagesUntil(const std::function<bool()>& inDone, int inTimeoutMs = 10000)
{
    // The steady clock is used because a change of the system time must not shorten or stretch the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
    while (!inDone() && std::chrono::steady_clock::now() < deadline)
    {
        // The list is rebuilt on each pass, because a callback run in the previous pass may have
        // registered or removed descriptors.
        std::vector<pollfd> fds;
        for (int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            fds.push_back({fd, POLLIN, 0});
        // The wait is capped at 10 ms so that inDone and the deadline are looked at again even
        // when no message arrives. A result of 0 (nothing ready) or below 0 (a failed or
        // interrupted poll) leaves revents without use, so the pass ends here.
        if (fds.empty() || poll(fds.data(), fds.size(), 10) <= 0)
            continue;
        // This walks the local copy, so a callback that changes the registrations does not disturb
        // the loop.
        for (const pollfd& fd : fds)
            if (fd.revents != 0)
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd.fd);
    }
    // The condition is asked once more, so work finished by the last callbacks counts even if the
    // deadline passed while they ran.
    return inDone();
}

// Keeps messages flowing for a fixed span, for tests that expect something not to happen or a
// timer to run out. The condition is the clock itself; the timeout is 100 ms longer, so with 50 ms
// the condition ends the loop at about 50 and the limit of 150 is only a backstop.
inline void PumpMessagesFor(int inMilliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(inMilliseconds);
    PumpMessagesUntil([&] { return std::chrono::steady_clock::now() >= until; }, inMilliseconds + 100);
}

// A preset root in a temporary HOME: "<home>/presets" holding the index "db.db3"; the playlist
// file and presets folder of PlaylistFile point into the same HOME.
class PresetTree
{
public:
    // The path call is made for its effect on the static playlist path, so its result is dropped.
    // It runs while mHome is in force, since members are constructed before this body. The presets
    // folder is then set directly to this tree's root.
    PresetTree()
    {
        mRoot = mHome.Folder() / "presets";
        Platform::CreateFolders(mRoot);
        PlaylistFile::GetPlaylistFilePath();
        PlaylistFile::sPresetsFolder = mRoot;
    }
    // Both statics outlive the tree, so they are emptied here; otherwise the next test would go on
    // using paths into this tree's HOME.
    ~PresetTree()
    {
        PlaylistFile::sPlaylistConfFile.clear();
        PlaylistFile::sPresetsFolder.clear();
    }

    const std::string& Root() const { return mRoot; }
    std::string DatabasePath() const { return mRoot + "/db.db3"; }
    std::string Product() const { return PresetUtils::kThisProductName; }
    // The function shares its name with the scope it reads from. This compiles because the lookup
    // of a name before "::" ignores functions.
    std::string PlaylistFile() const { return PlaylistFile::sPlaylistConfFile; }

    // A preset file at root/product/kind/pack/name whose identity matches its place, written with
    // a fixed modification time; returns its path.
    std::string Write(const std::string& inProduct, bool inFactory, const std::string& inPack, const std::string& inName,
                      std::uint64_t inTime = 1600000000, const std::function<void(PresetDataId&)>& inEdit = {})
    {
        PresetData preset;
        PresetDataId& id = preset.mId;
        id.mName = inName;
        id.mPack = inPack;
        id.mFactory = inFactory;
        // An id of 0 is taken to mean that the product name is not known, and the current
        // instrument's id is used instead. A test can thus write below a made-up product folder
        // and still get a preset with a usable instrument.
        id.mInstrumentId = PresetUtils::GetInstrumentIdFromProductName(inProduct);
        if (id.mInstrumentId == 0)
            id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        id.mType = "Standard";
        id.mSoundDesigner = "Tester";
        id.mMode = 0;
        // The edit comes after the defaults and before the write, so it can replace any of them.
        // The path below is built from the arguments and not from the id: an edit that sets mName
        // to "B" in a call for "A" still writes the file "A", which gives a file whose identity
        // differs from its place.
        if (inEdit)
            inEdit(id);
        // With product "P", inFactory true and pack "Q", the folder is root/P/Factory/Q; with
        // inFactory false it is root/P/User/Q.
        const std::string folder = mRoot + "/" + inProduct + "/" + (inFactory ? "Factory" : "User") + "/" + inPack;
        Platform::CreateFolders(folder);
        const std::string path = folder + "/" + inName;
        // EXPECT is needed here rather than ASSERT, which can only be used in functions returning
        // void. A failed write marks the test as failed, and the path is still returned.
        EXPECT_TRUE(WritePresetFile(path, preset)) << path;
        // The time has to be set after the write, because writing the file stamps it with the
        // current time.
        SetTime(path, inTime);
        return path;
    }

    // Sets access and modification time alike, in whole seconds since the epoch. Calling it on an
    // existing file makes that file look older or newer without touching its content.
    static void SetTime(const std::string& inPath, std::uint64_t inTime)
    {
        utimbuf times{static_cast<time_t>(inTime), static_cast<time_t>(inTime)};
        EXPECT_EQ(utime(inPath.c_str(), &times), 0);
    }

    // Answers the modification time in whole seconds, or 0 when stat fails, for instance because
    // the file is gone. A file stamped with time 0 can't be told apart from a missing one.
    static std::uint64_t TimeOf(const std::string& inPath)
    {
        struct stat info{};
        return stat(inPath.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_mtime) : 0;
    }

private:
    ScopedHome mHome;
    std::string mRoot;
};

// Rows named by the letters of inNames; "." is an empty playlist place.
inline std::vector<SPresetEntry> LetterRows(const std::string& inNames)
{
    // "A.B" gives three rows: A with the path "/presets/A", a default entry, and B. The position
    // in the string is the row index. A letter used twice gives two rows with the same identity
    // and path, which is how duplicates are made.
    std::vector<SPresetEntry> rows;
    for (char name : inNames)
    {
        SPresetEntry entry;
        if (name != '.')
        {
            entry.mId.mName = std::string(1, name);
            entry.mId.mPack = "Pack";
            entry.mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
            // The path is only a label for comparing rows; no file is created for it.
            entry.mFilePath = "/presets/" + entry.mId.mName;
        }
        rows.push_back(entry);
    }
    return rows;
}

// "?, ?" for n values.
inline std::string Placeholders(std::size_t inCount)
{
    // The separator goes in front of every mark but the first, so 3 gives "?, ?, ?". A count of 0
    // gives an empty text.
    std::string text;
    for (std::size_t i = 0; i < inCount; ++i)
        text += i ? ", ?" : "?";
    return text;
}

// The items of a fake panel as the hardware cursor sees them: every item shown, rows kRowHeight
// high, the hovered item, the selection (a single choice when mSingleChoice) and its signals.
template <class View>
class FakeItemsPanel : public View
{
public:
    // Item 3 therefore starts at y 60, which lets tests work out cursor positions by hand.
    static constexpr int kRowHeight = 20;

    // Any index is stored as given, including -1 or one past the end. The methods that look up an
    // item check it with IsItem first.
    void SetHoveredItem(int inIndex) override { mHovered = inIndex; }
    int GetHoveredIndex() const override { return mHovered; }
    void ToggleHoveredItem() override
    {
        if (!IsItem(mHovered))
            return;
        const std::string& text = mItems[static_cast<std::size_t>(mHovered)];
        // erase answers how many names it removed, so 0 means the item was not selected and has to
        // be added. In single choice the old name is dropped first; toggling the selected item
        // itself leaves nothing selected. Unlike SetSelectedItems, this adds no entry to
        // mSelectionSignals.
        if (mSelected.erase(text) == 0)
        {
            if (mSingleChoice)
                mSelected.clear();
            mSelected.insert(text);
        }
    }
    std::vector<int> GetShownItemIndexes() const override
    {
        std::vector<int> indexes;
        for (std::size_t i = 0; i < mItems.size(); ++i)
            indexes.push_back(static_cast<int>(i));
        return indexes;
    }
    std::string GetItemText(int inIndex) const override
    {
        return IsItem(inIndex) ? mItems[static_cast<std::size_t>(inIndex)] : std::string();
    }
    std::string GetTitle() const override { return mTitle; }
    std::set<std::string> GetSelectedNames() const override { return mSelected; }
    void OpenFilter() override { ++mOpenFilters; }
    // The position is relative to the panel: mWindowY is not added in. An index without an item
    // answers 0, the same as the first row.
    int GetItemY(int inIndex) const override { return IsItem(inIndex) ? inIndex * kRowHeight : 0; }
    int GetItemHeight() const override { return kRowHeight; }
    int GetWindowY() const override { return mWindowY; }
    SCursorInfo DescribeHoveredItem() const override
    {
        // Without a hovered item the text is empty and the title is still given.
        if (!IsItem(mHovered))
            return SCursorInfo{std::string(), mTitle, false};
        const std::string& text = mItems[static_cast<std::size_t>(mHovered)];
        return SCursorInfo{text, mTitle, mSelected.count(text) != 0};
    }
    // Replaces the whole selection and records the resulting count. {"A", "B", "A"} records 2,
    // since the set keeps one of each name; with mSingleChoice only the first text is taken and 1
    // is recorded. An empty list records 0. The texts are not checked against mItems.
    void SetSelectedItems(const std::vector<std::string>& inTexts) override
    {
        mSelected.clear();
        for (const std::string& text : inTexts)
        {
            mSelected.insert(text);
            if (mSingleChoice)
                break;
        }
        mSelectionSignals.push_back(static_cast<int>(mSelected.size()));
    }

    std::vector<std::string> mItems;
    // Selection is by name and not by index, so replacing mItems leaves it as it was, even for
    // names no longer listed.
    std::set<std::string> mSelected;
    std::string mTitle;
    bool mSingleChoice = false;
    // -1 stands for no hovered item.
    int mHovered = -1;
    int mOpenFilters = 0;
    int mWindowY = 0;
    // "SelectionChanged" with the count of selected names.
    std::vector<int> mSelectionSignals;

private:
    bool IsItem(int inIndex) const { return inIndex >= 0 && static_cast<std::size_t>(inIndex) < mItems.size(); }
};

// A filter panel as the browser's panels build their SQL: the keys of the selected names become
// "(column=key OR ...)", the characteristics panel names its rows in a join of its own.
class FakeFilterPanel : public FakeItemsPanel<IFilterPanelView>
{
public:
    // kKeys and kPacks both filter by a key column and differ only in how BuildListQuery selects
    // and sorts the names. kCharacteristics goes through the link table, because a preset can have
    // several characteristics.
    enum class EKind
    {
        kKeys,
        kCharacteristics,
        kPacks
    };
    // The controller may be made after the panel.
    FakeFilterPanel(const std::unique_ptr<PresetBrowserController>& inController, std::string inTable, std::string inColumn,
                    EKind inKind = EKind::kKeys)
        : mController(inController), mTable(std::move(inTable)), mColumn(std::move(inColumn)), mKind(inKind)
    {
    }

    // Turns the selected names into a condition on the preset row "pi". No selection gives an
    // empty condition, which also keeps Placeholders from being asked for an empty IN list.
    SqlText BuildCondition(const std::string& inJoiner, std::string& ioJoins) override
    {
        if (mSelected.empty())
            return {};
        const SqlValues names(mSelected.begin(), mSelected.end());
        if (mKind == EKind::kCharacteristics)
        {
            // The join is appended, so joins already collected in ioJoins stay in place. A preset
            // with two of the selected characteristics matches twice, which gives two joined rows
            // unless the query groups them. inJoiner plays no part here, as the IN list accepts
            // any of the names.
            ioJoins += " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
                       "pc0.characteristic_key = c0.key_id ";
            return SqlText{"c0.name IN ( " + Placeholders(names.size()) + " )", names};
        }
        std::vector<std::string> keys;
        // The names are bound as values, so quotes in a name can't break the statement. Once
        // something is selected, the controller must exist by this point.
        mController->GetConnection().executeForList(
            "SELECT key_id FROM " + mTable + " WHERE name IN (" + Placeholders(names.size()) + ")", keys, names);
        // Keys 3 and 7 with the joiner " OR " and the column "c" give "(c=3 OR c=7)". The keys are
        // written into the text, so the result carries no bound values. If no key is found the
        // text stays empty and gets no closing bracket.
        std::string text;
        for (const std::string& key : keys)
            text += (text.empty() ? "(" : inJoiner) + mColumn + "=" + key;
        return SqlText{text.empty() ? text : text + ")", {}};
    }
    SqlText BuildListQuery(const std::string& inFrom, const SqlText& inConditions, const std::string&) override
    {
        // Each name is probed: it is listed when a preset of it meets the conditions.
        const std::size_t groupAt = inConditions.mText.find(" GROUP BY ");
        // The link to the outer row has to join the WHERE part, so the text is cut before its
        // grouping and the grouping is put back at the end. Without a GROUP BY, groupAt is npos
        // and substr takes the whole text. A condition that is not empty must bring its own WHERE,
        // because only " AND " is added to it.
        SqlText where{inConditions.mText.substr(0, groupAt), inConditions.mValues};
        const std::string groupBy = groupAt == std::string::npos ? "" : inConditions.mText.substr(groupAt);
        where.mText += where.IsEmpty() ? " WHERE " : " AND ";
        SqlText query;
        if (mKind == EKind::kCharacteristics)
        {
            // The alias "pcx" differs from the "pc0" of BuildCondition, so both joins can stand in
            // one statement. The bracket opened by EXISTS is closed after the grouping is
            // appended.
            query.mText = "SELECT o.name FROM Characteristics o WHERE EXISTS (SELECT 1 FROM Preset_Characteristics pcx "
                          "INNER JOIN Preset_Id pi ON pi.key_id = pcx.preset_key " + inFrom;
            where.mText += "pcx.characteristic_key = o.key_id";
        }
        else
        {
            // DISTINCT lists a pack name once when several pack rows share it.
            query.mText = std::string(mKind == EKind::kPacks ? "SELECT DISTINCT" : "SELECT") + " o.name FROM " + mTable +
                          " o WHERE EXISTS (SELECT 1 FROM Preset_Id pi " + inFrom;
            where.mText += mColumn + " = o.key_id";
        }
        // Append is used so that the bound values travel with the text.
        query.Append(where);
        query.mText += groupBy + ")";
        // A comparison yields 1 or 0 in SQLite, so DESC puts the pack named "Factory" first. Packs
        // with the higher factory value follow, and the rest is sorted without regard to upper and
        // lower case.
        query.mText += mKind == EKind::kPacks ? " ORDER BY o.name = 'Factory' DESC, o.factory DESC, LOWER(o.name) ASC"
                                              : " ORDER BY LOWER(o.name) ASC";
        return query;
    }
    int GetSelectedCount() const override { return static_cast<int>(mSelected.size()); }
    void ClearSelection() override { mSelected.clear(); }
    void SetItems(const std::vector<std::string>& inNames) override { mItems = inNames; }
    // Kept apart from mItems, so a test can check the available names without the list itself
    // changing. The counter tells a repeated call with the same names from no call.
    void SetAvailableItems(const std::vector<std::string>& inNames) override
    {
        mAvailable = inNames;
        ++mAvailableCalls;
    }
    void RefreshLayout() override {}
    bool IsShown() const override { return mShown && mParentShown; }
    bool IsParentShown() const override { return mParentShown; }
    void SetParentShown(bool inShown) override { mParentShown = inShown; }

    std::vector<std::string> mAvailable;
    int mAvailableCalls = 0;
    bool mShown = true; // the panel itself
    bool mParentShown = true;

private:
    // This refers to the test's unique_ptr and not to the controller inside it, so a controller
    // assigned later is seen. The unique_ptr itself must outlive the panel.
    const std::unique_ptr<PresetBrowserController>& mController;
    std::string mTable;
    std::string mColumn;
    EKind mKind;
};

// The browser and playlist panel a controller talks to, counting the calls. The browser's two
// signals reach the controller as the real browser's handlers do.
class FakeBrowser : public IPresetBrowserView
{
public:
    // Only records the request and queries nothing. mUpdates counts the calls, while mLastUpdate
    // keeps just the flags of the latest one.
    void UpdateResults(bool inRefilter, bool inReselect) override
    {
        ++mUpdates;
        mLastUpdate = {inRefilter, inReselect};
    }
    void SelectResultRow(std::int32_t inRow) override { mSelected.push_back(inRow); }
    void ScrollToRow(std::int32_t inRow) override { mScrolled.push_back(inRow); }
    void SelectRow(std::int32_t inRow) override { mRowSelections.push_back(inRow); }
    // The signal is recorded before it is passed on, so the list keeps the order of emission even
    // if the controller emits again from inside the call. Without a controller it is only
    // recorded.
    void EmitInstrumentCategory(int inCategory) override
    {
        mCategorySignals.push_back(inCategory);
        if (mController)
            mController->SetInstrumentCategory(inCategory);
    }
    void EmitHotswap(int inSlot) override
    {
        mHotswapSignals.push_back(inSlot);
        if (mController)
            mController->SetCurrentSlot(inSlot);
    }
    void EnableCategoryButtons(const std::array<bool, 5>& inEnabled) override { mCategoryButtons = inEnabled; }
    void FoldCategoryButtons(bool inShowOuterHolder) override { mCategoryFolds.push_back(inShowOuterHolder); }
    std::vector<SCursorEntry> GetCursorButtons() override { return mCursorButtons; }
    void ClearSearchText() override { ++mSearchClears; }
    std::string GetSoundDesignFilterText() const override { return mSoundDesignText; }
    void ResetAllFilters(bool inUpdate) override { mFilterResets.push_back(inUpdate); }
    void ResetSort() override { ++mSortResets; }
    IFilterAreaView* GetFilterArea() override { return mFilterArea; }

    // Not owned; the test sets it, and it must point to a living controller or be null whenever a
    // signal is emitted.
    PresetBrowserController* mController = nullptr;
    int mUpdates = 0;
    std::pair<bool, bool> mLastUpdate{false, false};
    std::vector<std::int32_t> mSelected;
    std::vector<std::int32_t> mScrolled;
    std::vector<std::int32_t> mRowSelections;
    std::vector<int> mCategorySignals;
    std::vector<int> mHotswapSignals;
    std::array<bool, 5> mCategoryButtons{};
    std::vector<bool> mCategoryFolds;
    std::vector<SCursorEntry> mCursorButtons;
    int mSearchClears = 0;
    std::string mSoundDesignText;
    std::vector<bool> mFilterResets;
    int mSortResets = 0;
    IFilterAreaView* mFilterArea = nullptr;
};

// The browser's filter area, recording its scroll requests.
class FakeFilterArea : public IFilterAreaView
{
public:
    // One AutoScroll call with its arguments in order; the comparison lets a test check a whole
    // request at once.
    struct SScroll
    {
        int mX, mY, mEdge, mSpeed;
        bool operator==(const SScroll& inOther) const
        {
            return mX == inOther.mX && mY == inOther.mY && mEdge == inOther.mEdge && mSpeed == inOther.mSpeed;
        }
    };
    std::optional<int> GetAttachedWindowY() const override { return mAttachedWindowY; }
    void AutoScroll(int inX, int inY, int inEdgeDistance, int inMaxSpeed) override
    {
        mScrolls.push_back({inX, inY, inEdgeDistance, inMaxSpeed});
    }

    // Empty until a test sets it, in which case GetAttachedWindowY answers no value.
    std::optional<int> mAttachedWindowY;
    std::vector<SScroll> mScrolls;
};

// An entry button of the browser for the hardware cursor.
class FakeCursorButton : public ICursorButtonView
{
public:
    void SetHovered(bool inHovered) override { mHovered = inHovered; }
    // The click is counted and the hover dropped before the callback runs, so the callback already
    // sees both. mOn is left alone; a test that wants a toggle changes it in mOnClick. The check
    // is needed because calling an empty std::function throws.
    void Click() override
    {
        ++mClicks;
        mHovered = false;
        if (mOnClick)
            mOnClick();
    }
    bool IsToggledOn() const override { return mOn; }
    int GetY() const override { return mY; }
    int GetHeight() const override { return 30; }
    int GetWindowY() const override { return mWindowY; }

    bool mHovered = false;
    bool mOn = false;
    int mClicks = 0;
    int mY = 0;
    int mWindowY = 0;
    std::function<void()> mOnClick;
};

// A preset manager that records what its loader hands it, with an edited preset set by the test.
class RecordingManager : public IPresetManager
{
public:
    // Answers mReady, so a test can hold a preset back as not ready by setting it to false. Load
    // does not look at mReady and accepts every preset.
    bool Preload(const PresetData&, int) override
    {
        ++mPreloads;
        return mReady;
    }
    bool Load(const PresetData& inPreset, int inSlot) override
    {
        // The preset is copied together with its slot, so later changes by the caller don't alter
        // the record.
        mLoads.emplace_back(inPreset, inSlot);
        return true;
    }
    // "Drive" is the parameter "pre_drive"; "Nothing" has no parameter.
    std::string TranslateParamName(const std::string& inName) override
    {
        return inName == "Drive" ? "pre_drive" : inName == "Nothing" ? std::string() : inName;
    }
    void SetEdited(const PresetData& inPreset) { mState.mPreset = inPreset; }
    // A controller over the tree's database, made this manager's once its first update is done.
    PresetBrowserController& IndexTree(const PresetTree& inTree)
    {
        // The controller is handed over first and then fetched back as a reference, so the manager
        // already holds it while the update runs. IsUpdatePending is polled between messages,
        // because this thread has to keep its loop running during the wait. After the default 10
        // seconds the test is marked as failed, and the reference is returned all the same.
        SetPresetBrowserController(CreatePresetBrowserController(inTree.DatabasePath(), {inTree.Product()}));
        PresetBrowserController& controller = GetPresetBrowserController();
        EXPECT_TRUE(PumpMessagesUntil([&] { return !controller.IsUpdatePending(); }));
        return controller;
    }
    // The names appear in load order, and a preset loaded twice appears twice.
    std::vector<std::string> LoadedNames() const
    {
        std::vector<std::string> names;
        for (const auto& load : mLoads)
            names.push_back(load.first.mId.mName);
        return names;
    }

    bool mReady = true;
    int mPreloads = 0;
    std::vector<std::pair<PresetData, int>> mLoads;
};

// A playlist panel whose answers come from fields the test sets. SetSelectedRow and SelectPlaylist
// only record their argument and leave mSelectedRow and mSelectedPlaylist as they are;
// ClearSelection does reset both to -1. It adds no filter condition and reports a selected count
// of 0, whatever mSelected holds.
class FakePlaylistPanel : public FakeItemsPanel<IPlaylistPanelView>
{
public:
    explicit FakePlaylistPanel(int inInstrumentId = PresetUtils::GetCurrentInstrumentId()) : mInstrumentId(inInstrumentId) {}
    void UpdatePresetCounts() override { ++mRecounts; }
    void SetSelectedRow(std::int32_t inRow) override { mPlaces.push_back(inRow); }
    void SelectPlaylist(std::int32_t inIndex) override { mSelectedPlaylists.push_back(inIndex); }
    void SetShownWithCompanion(bool inShown) override { mShownWithCompanion.push_back(inShown); }
    std::int32_t GetSelectedPlaylist() const override { return mSelectedPlaylist; }
    std::int32_t GetSelectedRow() const override { return mSelectedRow; }
    SqlText BuildCondition(const std::string&, std::string&) override { return {}; }
    SqlText BuildListQuery(const std::string&, const SqlText&, const std::string&) override
    {
        // The conditions passed in are ignored: the playlists of the instrument are listed in
        // their stored order, whatever the other filters say.
        return SqlText{"SELECT Playlists.name FROM Playlists WHERE instrument_id = ? ORDER BY idx ASC", {mInstrumentId}};
    }
    int GetSelectedCount() const override { return 0; }
    void ClearSelection() override
    {
        ++mClears;
        mSelected.clear();
        mSelectedPlaylist = -1;
        mSelectedRow = -1;
    }
    void SetItems(const std::vector<std::string>& inNames) override { mItems = inNames; }
    void SetAvailableItems(const std::vector<std::string>&) override {}
    void RefreshLayout() override {}
    bool IsShown() const override { return true; }
    bool IsParentShown() const override { return true; }
    void SetParentShown(bool) override {}
    // The listeners are held as plain pointers in a set, so adding one twice registers it once and
    // a single removal is enough. The panel calls none of them itself; a test reaches them through
    // mPlaylistListeners.
    void AddPlaylistListener(IPlaylistPanelListener* inListener) override { mPlaylistListeners.insert(inListener); }
    void RemovePlaylistListener(IPlaylistPanelListener* inListener) override { mPlaylistListeners.erase(inListener); }
    void SetNameRestrictions(const std::string& inAllowedCharacters, int inMaxLength) override
    {
        mNameRestrictions = {inAllowedCharacters, inMaxLength};
    }

    int mInstrumentId;
    std::pair<std::string, int> mNameRestrictions{std::string(), 0};
    std::set<IPlaylistPanelListener*> mPlaylistListeners;
    int mRecounts = 0;
    int mClears = 0;
    std::vector<std::int32_t> mPlaces;
    std::vector<std::int32_t> mSelectedPlaylists;
    std::vector<bool> mShownWithCompanion;
    std::int32_t mSelectedPlaylist = -1;
    std::int32_t mSelectedRow = -1;
};

// The update gate closed: the update of an instance made meanwhile waits at its start until the
// gate opens.
class ClosedUpdateGate
{
public:
    // The members are ready before this body runs, so the variable already names the path when the
    // file is created. The gate must be built before the instance whose update it is to hold.
    ClosedUpdateGate() { std::ofstream(mPath) << "held"; }
    // Removes the file and answers whether it was there: true for the first call, false for a
    // second. It can be const because only the disk changes.
    bool Open() const { return std::filesystem::remove(mPath); }

private:
    // The order of these three members matters: the path is built from the folder, and the
    // variable is set from the path. Destruction runs the other way round, so the variable is
    // dealt with before the folder.
    testsupport::TempDir mFolder;
    const std::string mPath = mFolder / "update-gate";
    const testsupport::ScopedEnv mVariable{PresetBrowserController::kUpdateGateVariable, mPath};
};

} // namespace test
} // namespace JuceCorvaneLib
} // namespace Corvane
