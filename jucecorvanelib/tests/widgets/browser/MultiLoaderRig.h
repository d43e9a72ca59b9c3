/*
 * Gives tests a browser environment in which they drive a PresetMultiLoaderComponent and read back
 * what happened as plain strings and numbers. The constructor prepares the preset tree, the
 * manager and the edited Multi; Build must then succeed before a helper that uses the loader or
 * the message pop-up is called. ChildManager notes slot loads and lets the real load go on, while
 * ChildWrapper notes applied values in place of changing parameters. Signals sent by the loader
 * after the build collect in mStates and mNames.
 */
#pragma once

// The multi-loader over a temporary preset tree for its tests: a Multi edited in slot 0 whose
// children are presets of one parameter each, the loader built with the message and save pop-ups,
// its menus answered by a recording presenter unless a test puts JUCE's own back.
#include "jucecorvanelib/src/widgets/browser/PresetMultiLoaderComponent.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/widgets/browser/PresetLoaderComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "jucecorvanelib/tests/widgets/browser/ResultListTestSupport.h"
#include "jucecorvanelib/tests/widgets/browser/SavePopupXml.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace test {

// One parameter per child: its single id is the child's index. Applied values are recorded as
// "child<index>".
class ChildWrapper : public IPresetParamWrapper
{
public:
    using IPresetParamWrapper::IPresetParamWrapper;
    void ApplyPresetValues(const PresetData&, std::uint32_t inId) override
    {
        // Entries keep the order of the calls, so a test can check which children were applied and
        // in what sequence.
        mApplied.push_back("child" + std::to_string(inId));
    }
    void StorePresetValues(PresetData&, std::uint32_t) override {}
    std::string GetParamName(std::uint32_t inId) override { return "p" + std::to_string(inId); }
    std::uint32_t GetParamSingleId(std::uint32_t inId) override { return inId; }
    // Gives the same three ids whatever the argument, one for each child of the rig's default
    // Multi. A Multi with more children would need more ids here.
    std::vector<std::uint32_t> GetParamsToProcess(int) override { return {0, 1, 2}; }

    std::vector<std::string> mApplied;
};

class ChildManager : public test::RecordingManager
{
public:
    // Installs the wrapper that Wrapper() counts on. Its static_cast is valid only while
    // mPresetParamWrapper holds a ChildWrapper, so a test must not replace it with another type.
    ChildManager() { mPresetParamWrapper = std::make_unique<ChildWrapper>(*this); }
    ChildWrapper& Wrapper() { return static_cast<ChildWrapper&>(*mPresetParamWrapper); }
    bool LoadPresetOnSlot(const PresetDataId& inId, int inSourceChild, int inTargetChild) override
    {
        // Noted before the load runs, so a load that fails is listed too. Loading "B" into child 2
        // gives "B->2"; the source child is not recorded.
        mSlotLoads.push_back(inId.mName + "->" + std::to_string(inTargetChild));
        // Names IPresetManager explicitly, so its load runs whatever the class in between may
        // override.
        return IPresetManager::LoadPresetOnSlot(inId, inSourceChild, inTargetChild);
    }
    std::vector<std::string> mSlotLoads;
};

// Ids made here differ only in name and mode, so a name is enough to tell presets apart in the
// recorded strings. The rig passes mode 1 for its Multi and leaves the children at 0.
PresetDataId Id(const std::string& inName, int inMode = 0)
{
    PresetDataId id;
    id.mName = inName;
    id.mPack = "Pads";
    id.mType = "Bass";
    id.mSoundDesigner = "Ann";
    id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    id.mMode = inMode;
    return id;
}

// inChildren child elements; inParts says which optional ones each child gets ("L" label, "S"
// single button, "R" reset, "V" save, "N" next, "P" previous).
std::string MultiLoaderXml(int inChildren, const std::string& inParts, const std::string& inAttributes = "")
{
    // Rows are 30 high, and max keeps one row's height even for zero children. Three children give
    // h='90', with rows at y 0, 30 and 60.
    std::string xml = "<presetmultiloader title='Multi' nb-child='" + std::to_string(inChildren) + "' " + inAttributes +
                      " x='0' y='0' w='600' h='" + std::to_string(30 * std::max(1, inChildren)) + "'>";
    const auto element = [](const std::string& inTag, const std::string& inTitle, int inX, int inY,
                            const std::string& inExtra) {
        return "<" + inTag + " title='" + inTitle + "' x='" + std::to_string(inX) + "' y='" + std::to_string(inY) +
               "' w='40' h='20' " + inExtra + "/>";
    };
    for (int n = 1; n <= inChildren; ++n)
    {
        // Numbers in titles start at 1, while the rig's helpers count children from 0.
        const std::string suffix = std::to_string(n);
        const int y = 30 * (n - 1);
        // The preset loader is written for each child whatever inParts says; the letters just add
        // parts to the right of it.
        xml += element("presetloader", "PresetMultiLoader_Preset_Single" + suffix, 0, y, "");
        const auto has = [&](char inPart) { return inParts.find(inPart) != std::string::npos; };
        if (has('L'))
            xml += element("label", "PresetMultiLoader_SC_Group" + suffix, 50, y, "");
        if (has('S'))
            xml += element("button", "PresetMultiLoader_Button_Single" + suffix, 100, y, "toggle='1'");
        if (has('R'))
            xml += element("button", "PresetMultiLoader_Button_reset" + suffix, 150, y, "");
        if (has('V'))
            xml += element("button", "PresetMultiLoader_Button_save" + suffix, 200, y, "");
        if (has('N'))
            xml += element("button", "PresetMultiLoader_Button_next" + suffix, 250, y, "");
        if (has('P'))
            xml += element("button", "PresetMultiLoader_Button_previous" + suffix, 300, y, "");
    }
    return xml + "</presetmultiloader>";
}

// A Multi with children A, A and B (or as a test sets them), edited in slot 0, under a loader of
// three children with labels, single, reset and save buttons, next to the save and message
// pop-ups.
class MultiLoaderRig
{
public:
    MultiLoaderRig()
    {
        test::PrepareBrowserBuild();
        // The tree is indexed and the edited Multi set before the manager reaches the builder's
        // shared data, so a loader built later finds its children there.
        mManager.IndexTree(mTree);
        mManager.SetPresetsFolder(mTree.Root());
        SetEdited(Id("Combo", 1), {Id("A"), Id("A"), Id("B")});
        mView.Builder().GetShared().mPresetManager = &mManager;
    }
    bool Build(const std::string& inMultiLoader = MultiLoaderXml(3, "LSRV"))
    {
        // Returns false at the first failure, before a pointer is used. Tests must check the
        // result, because the helpers dereference mLoader and mMessage without testing them.
        if (!mView.Build(testsupport::gui::MessagePopupXml(100, 200) + test::SavePopupXml() + inMultiLoader))
            return false;
        mLoader = mView.Get<PresetMultiLoaderComponent>("Multi");
        mMessage = mView.Get<MessagePopup>(MessagePopup::kComponentName);
        if (!mLoader || !mMessage)
            return false;
        // Starts with the message pop-up closed, so that a message seen later comes from what the
        // test did.
        mMessage->CloseComponent(std::string());
        // The recording presenter answers the menus, so no real menu has to open and wait for a
        // user.
        mLoader->GetMenu().SetPresenter(mPresenter);
        // Connected after the build, so states sent while building are not recorded. State 2 of
        // child 1 would be stored as "1:2". The handlers capture this, so the rig must stay where
        // it was built.
        mLoader->GetSignal<void(int, int)>("Children_State_Changed")->connect([this](int inChild, int inState) {
            mStates.push_back(std::to_string(inChild) + ":" + std::to_string(inState));
        });
        mLoader->GetSignal<void(const std::string&)>("CurrentGroupChanged_PresetName")
            ->connect([this](const std::string& inName) { mNames.push_back(inName); });
        return true;
    }
    // Replaces the edited preset with one that has just an id and children; other fields keep
    // their defaults.
    void SetEdited(const PresetDataId& inId, const std::vector<PresetDataId>& inChildren)
    {
        PresetData edited;
        edited.mId = inId;
        edited.mChildren = inChildren;
        mManager.SetEdited(edited);
    }
    std::vector<std::uint32_t> Numbers() const
    {
        std::vector<std::uint32_t> numbers;
        for (const auto& group : mLoader->GetGroups())
            numbers.push_back(group.mGroupNumber);
        return numbers;
    }
    std::vector<std::string> Children() const
    {
        std::vector<std::string> names;
        // Read from the manager's current preset and not from the widgets, so it shows what the
        // loader really changed in the data.
        for (const PresetDataId& child : mManager.GetCurrentPreset().mChildren)
            names.push_back(child.mName);
        return names;
    }
    // Takes an index from 0 with no range check, and needs a successful Build.
    PresetLoaderComponent& LoaderOf(int inChild) { return *mLoader->GetGroups()[static_cast<std::size_t>(inChild)].mLoader; }
    void Click(DeclarativeUI::SmartComponent& inComponent)
    {
        // Calls the loader's handler directly. The component itself gets no mouse event, so its
        // own reaction to a press, such as toggling, does not run.
        mLoader->onSmartComponentClicked(&inComponent, testsupport::gui::MakeMouseEvent(inComponent, {1.0f, 1.0f}));
    }
    std::string Shown() const { return test::ShownMessage(*mMessage); }
    void ClickMessageButton(int inIndex) { test::PressMessageButton(*mMessage, inIndex); }

    // Members are destroyed in reverse order: the view goes before the manager its builder points
    // to, and the manager before the tree.
    test::PresetTree mTree;
    ChildManager mManager;
    testsupport::gui::BuiltView mView{600, 400};
    std::shared_ptr<testsupport::gui::RecordingPresenter> mPresenter = std::make_shared<testsupport::gui::RecordingPresenter>();
    PresetMultiLoaderComponent* mLoader = nullptr;
    MessagePopup* mMessage = nullptr;
    std::vector<std::string> mStates;
    std::vector<std::string> mNames;
};

} // namespace test
} // namespace JuceCorvaneLib
} // namespace Corvane
