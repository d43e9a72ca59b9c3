#pragma once

// A whole browser screen built by the real builder from a description over a preset tree: the
// five panels (each variations panel in its own holder), the category buttons in a holder
// inside a holder, the search fields, the clear buttons, the header and the list in its scroll
// view, and the GUI's message pop-up. The playlist panel is a stand-in of its own element, so the
// screen is tried apart from the real panel. Presets: Amber (type Bass, designer Zed, pack
// Pads), Blue (Keys, Ann, Leads) and Coral (Bass, Bob, Pads), sorted as the default sort shows
// them.
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "jucecorvanelib/tests/widgets/browser/ResultListTestSupport.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace test {

// The playlist panel's stand-in: a component holding the fake panel, leaving the controller when
// it goes as the real panels do. Its selection behaves as the real panel's: another playlist
// drops the selected row, clearing selects none, the current place is the selected row.
// SelectPlaylist throws while mThrow is set.
class ScreenPlaylistPanel : public DeclarativeUI::SmartComponent, public FakePlaylistPanel
{
public:
    static constexpr int kRow = 1000;
    static constexpr const char* kXmlType = "testplaylistpanel";

    ScreenPlaylistPanel(const std::string& inName, PresetBrowserController& inController)
        : SmartComponent(inName), mController(inController)
    {
    }
    ~ScreenPlaylistPanel() override { mController.ForgetPanel(this); }
    void SelectPlaylist(std::int32_t inIndex) override
    {
        FakePlaylistPanel::SelectPlaylist(inIndex);
        if (mThrow)
            throw std::runtime_error("panel failed");
        if (inIndex != mSelectedPlaylist)
            mSelectedRow = -1;
        mSelectedPlaylist = inIndex;
    }
    void SetSelectedRow(std::int32_t inRow) override
    {
        FakePlaylistPanel::SetSelectedRow(inRow);
        mSelectedRow = inRow;
    }
    void ClearSelection() override
    {
        ++mClears;
        SelectPlaylist(-1);
    }
    static void Register()
    {
        DeclarativeUI::ComponentFactory::Get().Register(
            {kRow, {kXmlType}, {}, DeclarativeUI::ESlotRule::kAnySlot, true,
             [](const DeclarativeUI::SComponentRequest& inRequest) {
                 return std::unique_ptr<DeclarativeUI::SmartComponent>(new ScreenPlaylistPanel(
                     inRequest.mTitle, inRequest.mShared.mPresetManager->GetPresetBrowserController()));
             }});
    }

    bool mThrow = false;

private:
    PresetBrowserController& mController;
};

// Keeps the preferences the browser reads and writes; sound-design mode when a test says so.
class PreferenceManager : public RecordingManager
{
public:
    bool IsSoundDesignMode() override { return mSoundDesign; }
    bool GetPreferenceValue(const std::string& inName, float& outValue) override
    {
        ++mPreferenceReads;
        const auto found = mPreferences.find(inName);
        if (found == mPreferences.end())
            return false;
        outValue = found->second;
        return true;
    }
    void SetPreferenceValue(const std::string& inName, float inValue) override { mPreferences[inName] = inValue; }

    std::map<std::string, float> mPreferences;
    int mPreferenceReads = 0;
    bool mSoundDesign = false;
};

// Element names of the screen's children, each replaceable by a test.
struct SScreenParts
{
    std::map<std::string, std::string> mReplaced;
    // The panels' scroll view; a plain holder without it.
    bool mFilterViewport = true;

    std::string Part(const std::string& inTitle, const std::string& inXml) const
    {
        const auto found = mReplaced.find(inTitle);
        return found == mReplaced.end() ? inXml : found->second;
    }
};

inline std::string Panel(const std::string& inType, const std::string& inTitle, const std::string& inTable,
                         const std::string& inColumn, int inY)
{
    return "<" + inType + " title='" + inTitle + "' table='" + inTable + "' column='" + inColumn +
           "' item-h='20' x='0' y='" + std::to_string(inY) + "' w='150' h='60'/>";
}

inline std::string ScreenXml(const SScreenParts& inParts = {}, const std::string& inAttributes = "")
{
    std::string categories;
    int x = 0;
    for (const std::string& name : PresetUtils::kInstrumentCategoryNames)
    {
        const std::string title = "Category " + name;
        categories += inParts.Part(title, "<button title='" + title + "' toggle='1' x='" + std::to_string(x) +
                                              "' y='0' w='30' h='20'/>");
        x += 30;
    }
    return "<presetbrowser title='Smart_preset_browser' x='0' y='0' w='600' h='400' " + inAttributes + ">" +
           inParts.Part("filter_button", "<button title='filter_button' x='160' y='0' w='20' h='20'/>") +
           inParts.Part("clear_searchbar_button",
                        "<button title='clear_searchbar_button' x='180' y='0' w='20' h='20'/>") +
           inParts.Part("clear_filter_button", "<button title='clear_filter_button' x='200' y='0' w='20' h='20'/>") +
           inParts.Part("searchbar", "<smartsearchbar title='searchbar' x='220' y='0' w='100' h='20'/>") +
           "<smartcomponent title='SearchSD Item Componants' x='320' y='0' w='100' h='20'>" +
           inParts.Part("searchbarSD", "<textbox title='searchbarSD' x='0' y='0' w='100' h='20'/>") +
           "</smartcomponent>"
           "<smartcomponent title='Categories Outer' x='0' y='20' w='160' h='20'>"
           "<smartcomponent title='Categories Holder' x='0' y='0' w='160' h='20'>" +
           categories +
           "</smartcomponent></smartcomponent>" +
           std::string(inParts.mFilterViewport ? "<zoomablecomponent title='Filter Viewport' attached_comp='Filters' zooming='0' "
                                      "x='0' y='40' w='160' h='360'>"
                                           : "<smartcomponent title='Filter Holder' x='0' y='40' w='160' h='360'>") +
           "<smartcomponent title='Filters' x='0' y='0' w='160' h='360'>" +
           inParts.Part("Packs Filter", Panel("smartfilledcomponent", "Packs Filter", "Packs", "pi.pack", 0)) +
           inParts.Part("Types Filter", Panel("smartfilledcomponent", "Types Filter", "Types", "pi.type", 60)) +
           inParts.Part("Characteristics Filter", Panel("filtercharacteristicsholder", "Characteristics Filter",
                                                        "Characteristics", "", 120)) +
           inParts.Part("Playlists Filter",
                        "<testplaylistpanel title='Playlists Filter' x='0' y='180' w='150' h='60'/>") +
           "<smartcomponent title='Variations Holder' x='0' y='240' w='150' h='60'>" +
           inParts.Part("Variations Filter", Panel("smartfilledcomponent", "Variations Filter", "Variations",
                                                   "pi.instrument_variation_key_id", 0)) +
           "</smartcomponent><smartcomponent title='Bottom Holder' x='0' y='300' w='150' h='60'>" +
           inParts.Part("VariationsBottom Filter", Panel("smartfilledcomponent", "VariationsBottom Filter",
                                                         "Variations", "pi.instrument_variation_key_id", 0)) +
           "</smartcomponent></smartcomponent>" +
           std::string(inParts.mFilterViewport ? "</zoomablecomponent>" : "</smartcomponent>") +
           "<smartcomponent title='Results' x='300' y='40' w='300' h='160'>" +
           inParts.Part("PRL Header", HeaderXml(HeaderButtons())) + inParts.Part("PRL Body", ListXml()) +
           "</smartcomponent></presetbrowser>" + PopupXml();
}

// The screen over an index of the three presets, built for slot inSlot.
class BrowserScreenRig
{
public:
    explicit BrowserScreenRig(int inSlot = 0) : mView(std::make_unique<testsupport::gui::BuiltView>(600, 400, inSlot))
    {
        PrepareBrowserBuild();
        ScreenPlaylistPanel::Register();
        mController = &mManager.IndexTree(mTree);
        struct SPreset
        {
            const char* mName;
            const char* mPack;
            const char* mType;
            const char* mDesigner;
        };
        for (const SPreset& preset : {SPreset{"Amber", "Pads", "Bass", "Zed"}, SPreset{"Blue", "Leads", "Keys", "Ann"},
                                      SPreset{"Coral", "Pads", "Bass", "Bob"}})
        {
            const std::string path = PresetBrowserController::GetCanonicalPath(
                mTree.Write(mTree.Product(), false, preset.mPack, preset.mName, 1600000000, [&](PresetDataId& ioId) {
                    ioId.mType = preset.mType;
                    ioId.mSoundDesigner = preset.mDesigner;
                }));
            PresetDataId id;
            EXPECT_TRUE(ReadPresetIdFromFile(path, id));
            EXPECT_GT(mController->UpdatePresetInDatabase(id, path, 1600000000, true), 0);
            mPaths[preset.mName] = path;
            mIds[preset.mName] = id;
        }
        SetConstants(mView->Builder().GetShared());
        mView->Builder().GetShared().mPresetManager = &mManager;
    }
    ~BrowserScreenRig()
    {
        mView.reset();
        ComponentFactoryUnregister();
    }

    // True when built; the builder's error is kept in Error().
    bool Build(const SScreenParts& inParts = {}, const std::string& inAttributes = "")
    {
        if (!mView->Build(ScreenXml(inParts, inAttributes)))
            return false;
        mBrowser = mView->Get<PresetBrowser>(PresetBrowser::kComponentName);
        mList = mView->Get<PresetBrowserResultList>("PRL Body");
        mHeader = mView->Get<PresetBrowserResultListHeader>("PRL Header");
        mPlaylists = mView->Get<ScreenPlaylistPanel>("Playlists Filter");
        return true;
    }
    std::string Error() const { return mView->Error(); }
    // The screen and everything built with it go, as when the editor closes.
    void CloseView() { mView.reset(); }

    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (const SPresetEntry& row : mController->GetModel().mRows)
            names.push_back(row.mId.mName);
        return names;
    }
    std::vector<std::string> ListNames() const
    {
        std::vector<std::string> names;
        if (mList)
            for (int row = 0; row < mList->GetNumRows(); ++row)
                names.push_back(mList->GetCellText(row, 0));
        return names;
    }

    PresetTree mTree;
    PreferenceManager mManager;
    PresetBrowserController* mController = nullptr;
    std::unique_ptr<testsupport::gui::BuiltView> mView;
    PresetBrowser* mBrowser = nullptr;
    PresetBrowserResultList* mList = nullptr;
    PresetBrowserResultListHeader* mHeader = nullptr;
    ScreenPlaylistPanel* mPlaylists = nullptr;
    std::map<std::string, std::string> mPaths;
    std::map<std::string, PresetDataId> mIds;

private:
    static void ComponentFactoryUnregister() { DeclarativeUI::ComponentFactory::Get().Unregister(ScreenPlaylistPanel::kRow); }
};

} // namespace test
} // namespace JuceCorvaneLib
} // namespace Corvane
