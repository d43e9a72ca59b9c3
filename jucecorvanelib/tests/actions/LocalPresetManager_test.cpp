/*
 * Drives a preset manager built from XML through saving, loading, listing and removing presets,
 * against real files in a temporary folder. The fixture supplies the parameters, a recording
 * handler and the two preset folders; helpers write crafted files and read saved ones back.
 * Presets are addressed by one index that runs through the factory list first and then the user
 * list, so the expected indexes depend on which files a test has written and how they sort. Files
 * written behind the manager's back are seen only after a new scan, which is why tests call
 * ScanPresets or save a preset before using them.
 */
#include "jucecorvanelib/src/actions/LocalPresetManager.h"

#include "basictools/XmlTools.h"
#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/tests/Preset/PresetTestSupport.h"
#include "jucecorvanelib/tests/actions/ActionsTestRig.h"
#include "tests/support/CraftedXml.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
namespace LocalPresetManager_test {

using actionstest::ActionsBuilder;
using Corvane::JuceCorvaneLib::LocalPresetManager;
namespace fs = std::filesystem;
namespace DUI = actionstest::DUI;

namespace {

// SetUp registers the fake_handler element under this number and TearDown removes it by the same
// number, so the two must agree.
constexpr int kHandlerRow = 9049;

// The handler element: records the names it is told.
class FakeHandler : public DUI::SmartComponent, public LocalPresetManager::GuiHandler
{
public:
    explicit FakeHandler(const std::string& inTitle) : SmartComponent(inTitle) {}
    void OnPresetNameChanged(std::uint64_t inBlock, const std::string& inName) override
    {
        // Block and name are joined into one string, so "0:Warm" means block 0 is now called Warm
        // and a test can compare both at once.
        mNames.push_back(std::to_string(inBlock) + ":" + inName);
    }
    std::vector<std::string> mNames;
};

std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::string& inPath, const std::string& inBytes)
{
    // An output stream does not create missing folders, so they are made first.
    fs::create_directories(fs::path(inPath).parent_path());
    std::ofstream(inPath, std::ios::binary) << inBytes;
}

// Builds a preset file that may be wrong on purpose. inCount is written as given, whatever the
// number of values, so the two can disagree; an empty inFlag leaves out the protection element;
// the value "-" gives a param element with no value attribute.
std::string PresetFile(const std::string& inFlag, int inCount, const std::vector<std::string>& inValues)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>";
    if (!inFlag.empty())
        text += "<protection flag=\"" + inFlag + "\"/>";
    text += "<size nb-params=\"" + std::to_string(inCount) + "\"/>";
    for (const std::string& value : inValues)
        text += value == "-" ? "<param/>" : "<param value=\"" + value + "\"/>";
    return text + "</rootnode>";
}

// The titles matter: 'H' is the handler that Manager() names, and 'E' is the element its default
// block refers to, which brings in Drive.
const std::string kComponents = "<fake_handler title='H' x='0' y='0' w='10' h='10'/>"
                                "<echo title='E' param='Drive' x='0' y='0' w='10' h='10'/>";

// "multi": an element bound to Gain, Drive and Extra, in that order.
class MultiWidget : public DUI::SmartComponent, public DUI::IViewControlled
{
public:
    // The order of the ids is what the prioritary-param test counts in: position 0 is Gain, 1 is
    // Drive and 2 is Extra.
    MultiWidget(const std::string& inTitle, DUI::IParameterControllerGenerator* inGenerator)
        : SmartComponent(inTitle), IViewControlled(inGenerator, std::vector<std::uint32_t>{1, 2, 6}, this)
    {
    }
};

// The "value" attributes of a preset file, in order.
std::vector<std::string> FileValues(const std::string& inPath)
{
    std::unique_ptr<rapidxml::xml_document<char>> document;
    // rapidxml nodes point into the text they were parsed from, so this buffer has to stay alive
    // while the nodes are read.
    std::string buffer;
    std::vector<std::string> values;
    // An unreadable file gives an empty list, which then fails the caller's comparison instead of
    // crashing here.
    if (!Corvane::ReadXml(inPath, document, buffer, false) || !document->first_node("rootnode"))
        return values;
    for (const auto* param = document->first_node("rootnode")->first_node("param"); param;
         param = param->next_sibling("param"))
        values.push_back(xml_tools::GetAttributeText(param->first_attribute("value")));
    return values;
}

std::vector<std::string> FolderEntries(const std::string& inFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(inFolder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

// The default block names four things, but a preset saved from it holds two values, Gain and then
// Drive through element E. Skip is left out because it does not mark a preset modified, and
// 'nothing' matches no element, which does not stop the build.
std::string Manager(const std::string& inAttributes = "path='local'",
                    const std::string& inBlock = "<controlled param='Gain'/><controlled name='E'/>"
                                                 "<controlled param='Skip'/><controlled name='nothing'/>")
{
    return "<localpresetmanager title='LPM' extension='lpr' handler='H' " + inAttributes +
           "><controlled-block preset-name-param='Name'>" + inBlock + "</controlled-block></localpresetmanager>";
}

// Fixture whose parameters, folders and handler element the tests share. Factory presets live
// under the resources folder given to the builder, user presets under the data folder that
// XDG_DATA_HOME points to; both are inside the test's temporary folder.
class LocalPresetManagerTest : public actionstest::ActionsTest
{
protected:
    void SetUp() override
    {
        // The element kind must be known before a test builds its description, and it is withdrawn
        // only after the base class has torn down.
        DUI::ComponentFactory::Get().Register(
            {kHandlerRow, {"fake_handler"}, {}, DUI::ESlotRule::kAnySlot, false,
             [](const DUI::SComponentRequest& inRequest) {
                 return std::unique_ptr<DUI::SmartComponent>(new FakeHandler(inRequest.mTitle));
             }});
        ActionsTest::SetUp();
    }
    void TearDown() override
    {
        ActionsTest::TearDown();
        DUI::ComponentFactory::Get().Unregister(kHandlerRow);
    }
    void AddParameters(ActionsBuilder& ioBuilder) override
    {
        ioBuilder.AddParameter(1, "Gain", 0.5f);
        ioBuilder.AddParameter(2, "Drive", 0.25f);
        ioBuilder.AddParameter(3, "Name");
        ioBuilder.AddParameter(4, "Skip", 0.75f);
        ioBuilder.AddParameter(5, "Elsewhere", 0.1f);
        ioBuilder.AddParameter(6, "Extra", 0.6f);
        ioBuilder.AddParameter(7, "Blob");
        ioBuilder.AddParameter(11, "Name1");
        ioBuilder.AddParameter(12, "Name2");
        ioBuilder.AddParameter(21, "Gain1", 0.1f);
        ioBuilder.AddParameter(22, "Gain2", 0.2f);
        auto& table = ioBuilder.GetParameterTable();
        for (std::uint32_t name : {3u, 11u, 12u})
        {
            table.FindParameter(name)->mIsData = true;
            // Name parameters hold eight bytes, which limits a preset name to eight characters; a
            // name that fills them has no closing zero.
            table.FindParameter(name)->mData.assign(8, 0);
        }
        table.FindParameter(7)->mIsData = true;
        table.FindParameter(7)->mData = {'w', 'x', 'y', 'z'};
        // This flag is what keeps Skip out of saved presets.
        table.FindParameter(4)->mSetsPresetModified = false;
        ioBuilder.GetShared().mResourcesFolder = Resources();
    }
    std::string Resources() const { return mDir / "resources"; }
    std::string Factory() const { return Resources() + "/local/Factory"; }
    std::string User() const { return mDir.Path() + "/data/Corvane/Tolva-Pre/local/User"; }
    // Starts from a new builder on each call, so a test that loops must take the returned manager
    // again. The description passed in has to title its manager LPM, as that is the title looked
    // up here.
    LocalPresetManager& Build(const std::string& inManager = Manager())
    {
        NewBuilder();
        EXPECT_TRUE(ActionsTest::Build(kComponents, inManager)) << mBuilder->GetLastError();
        return *Action<LocalPresetManager>("LPM");
    }
    // Stops at the first zero or at the end of the data, since a name that fills the parameter has
    // no zero.
    std::string NameParam(std::uint32_t inId = 3) const
    {
        const auto& data = mBuilder->GetParameterTable().FindParameter(inId)->mData;
        return std::string(data.begin(), std::find(data.begin(), data.end(), 0));
    }
    void SetValue(std::uint32_t inId, float inValue) { mBuilder->GetParameterTable().FindParameter(inId)->mValue = inValue; }

    // mDir belongs to the base class and so exists before this member is initialised. The variable
    // is thus set before SetUp runs and lasts for the whole test.
    testsupport::ScopedEnv mData{"XDG_DATA_HOME", (mDir / "data")};
};

TEST_F(LocalPresetManagerTest, SavesLoadsAndListsFactoryThenUserPresets)
{
    LocalPresetManager& manager = Build();
    EXPECT_FALSE(fs::exists(Factory())) << "the factory folder is never made";
    EXPECT_TRUE(manager.mFactoryPresets.empty());
    // With both lists empty, even index 0 is out of range: the name comes back empty and the error
    // text is set.
    EXPECT_EQ(manager.GetPresetNameFromIdx(0), "");
    EXPECT_EQ(manager.GetLastErrorText(), "File not found.");

    WriteFile(Factory() + "/bass.lpr", PresetFile("Factory", 2, {"0.100000", "0.200000"}));
    WriteFile(Factory() + "/Bass.lpr", PresetFile("User", 1, {"0.300000"}));
    // The extension is matched by case, so Other.LPR does not appear in the list checked below.
    WriteFile(Factory() + "/Other.LPR", PresetFile("User", 0, {}));
    // With true as the last argument, saving refuses a name that already exists; with false it
    // overwrites. The dot inside "Warm.v2" must survive, as only the .lpr ending is taken off.
    ASSERT_TRUE(manager.SavePreset("Warm.v2", 0, true));
    const std::string file = ReadFile(User() + "/Warm.v2.lpr");
    EXPECT_NE(file.find("<param value=\"0.500000\"/>\n\t<param value=\"0.250000\"/>\n</rootnode>"), std::string::npos)
        << file << "Skip does not mark a preset modified: it is left out";
    EXPECT_EQ(NameParam(), "Warm.v2");
    EXPECT_EQ(manager.GetParamText(0), "Warm.v2");
    // Saving has refreshed both lists without a call to ScanPresets. Names sort by character code,
    // so "Bass" comes before "bass".
    EXPECT_EQ(manager.mFactoryPresets, (std::vector<std::string>{"Bass", "bass"}));
    EXPECT_EQ(manager.mUserPresets, (std::vector<std::string>{"Warm.v2"}));

    // The indexes are now 0 for Bass, 1 for bass and 2 for the user preset Warm.v2.
    ASSERT_TRUE(manager.LoadPreset(1, 0));
    EXPECT_FLOAT_EQ(Value(1), 0.1f);
    EXPECT_FLOAT_EQ(Value(2), 0.2f);
    EXPECT_EQ(NameParam(), "bass");
    ASSERT_TRUE(manager.LoadPreset(0, 0));
    EXPECT_FLOAT_EQ(Value(1), 0.3f);
    EXPECT_FLOAT_EQ(Value(2), 0.2f) << "fewer values set only the first parameters";
    // The saved preset puts back 0.5 and 0.25, the values the parameters had when it was written.
    ASSERT_TRUE(manager.LoadPreset(2, 0));
    EXPECT_FLOAT_EQ(Value(1), 0.5f);
    EXPECT_FLOAT_EQ(Value(2), 0.25f);

    ASSERT_TRUE(manager.SavePreset("Warm.v2", 0, false)) << "overwritten";
    EXPECT_FALSE(manager.SavePreset("Warm.v2", 0, true));
    EXPECT_EQ(manager.GetLastErrorText(), "Preset already existing. Please choose another name.");
    ASSERT_TRUE(manager.RemovePreset(2));
    EXPECT_TRUE(manager.mUserPresets.empty());
    EXPECT_FALSE(fs::exists(User() + "/Warm.v2.lpr"));
}

TEST_F(LocalPresetManagerTest, FailuresGiveTheirCodeAndChangeNothing)
{
    LocalPresetManager& manager = Build();
    // The letter in front of each name fixes its place in the sorted list. The factory folder
    // holds one preset, at index 0, so a is index 1, b is 2 and so on up to h at 8.
    WriteFile(User() + "/a-not-xml.lpr", "not xml <");
    WriteFile(User() + "/b-no-size.lpr", "<rootnode><param value=\"0.9\"/></rootnode>");
    WriteFile(User() + "/c-bad-size.lpr", "<rootnode><size/></rootnode>");
    // The file announces three values but has two.
    WriteFile(User() + "/d-mismatch.lpr", PresetFile("User", 3, {"0.9", "0.9"}));
    // Here the count agrees with the three values, but the block has only two parameters, so the
    // failure has a different text from the mismatch above.
    WriteFile(User() + "/e-too-many.lpr", PresetFile("User", 3, {"0.9", "0.9", "0.9"}));
    // The first value is good and the second is missing. Gain must still be 0.5 afterwards, which
    // shows that nothing is applied before the whole file has been checked.
    WriteFile(User() + "/f-no-value.lpr", PresetFile("User", 2, {"0.9", "-"}));
    WriteFile(User() + "/g-flag-factory.lpr", PresetFile("Factory", 0, {}));
    // Deep enough to exhaust the stack of a parser that descends once per level.
    WriteFile(User() + "/h-deep.lpr", "<rootnode>" + testsupport::NestedElements(100000) + "</rootnode>");
    WriteFile(Factory() + "/flag-user.lpr", PresetFile("User", 0, {}));
    manager.ScanPresets();
    ASSERT_EQ(manager.mUserPresets.size(), 8u);

    struct SCase
    {
        const char* mWhat;
        std::function<bool()> mRun;
        const char* mText;
    };
    // Index 9 is the first one past the end, after one factory and eight user presets. The last
    // two rows show that either sign of a factory preset blocks removal: index 7 is in the user
    // folder but flagged Factory, and index 0 is flagged User but lies in the factory folder.
    const std::vector<SCase> cases{
        {"block out of range", [&] { return manager.LoadPreset(1, 1); }, "Could not load/save parameters."},
        {"index out of range", [&] { return manager.LoadPreset(9, 0); }, "File not found."},
        {"not xml", [&] { return manager.LoadPreset(1, 0); }, "Could not open file."},
        {"no size", [&] { return manager.LoadPreset(2, 0); }, "Corrupted file."},
        {"no nb-params", [&] { return manager.LoadPreset(3, 0); }, "Corrupted file."},
        {"count mismatch", [&] { return manager.LoadPreset(4, 0); }, "Corrupted file."},
        {"too many values", [&] { return manager.LoadPreset(5, 0); }, "Could not read file."},
        {"param without value", [&] { return manager.LoadPreset(6, 0); }, "Corrupted file."},
        {"nested 100,000 deep", [&] { return manager.LoadPreset(8, 0); }, "Could not open file."},
        {"empty name", [&] { return manager.SavePreset("", 0, false); }, "Could not create file."},
        {"name with a folder", [&] { return manager.SavePreset("../escape", 0, false); }, "Could not create file."},
        {"dot-dot", [&] { return manager.SavePreset("..", 0, false); }, "Could not create file."},
        {"save block out of range", [&] { return manager.SavePreset("x", 3, false); }, "Could not load/save parameters."},
        {"flagged Factory", [&] { return manager.RemovePreset(7); }, "Removing factory presets is not allowed."},
        {"in the Factory folder", [&] { return manager.RemovePreset(0); }, "Removing factory presets is not allowed."},
    };
    const auto before = ReadFile(User() + "/e-too-many.lpr");
    // The cases share one manager and run in turn, so a case that changed a parameter would also
    // upset the ones after it.
    for (const SCase& failure : cases)
    {
        EXPECT_FALSE(failure.mRun()) << failure.mWhat;
        EXPECT_EQ(manager.GetLastErrorText(), failure.mText) << failure.mWhat;
        EXPECT_FLOAT_EQ(Value(1), 0.5f) << failure.mWhat;
        EXPECT_FLOAT_EQ(Value(2), 0.25f) << failure.mWhat;
    }
    // Still the eight files written above: no refused save added one and no refused removal took
    // one away.
    EXPECT_EQ(std::distance(fs::directory_iterator(User()), {}), 8);
    // "../escape" taken from the user folder would have landed here, one level up.
    EXPECT_FALSE(fs::exists(mDir / "data/Corvane/Tolva-Pre/local/escape.lpr"));
    EXPECT_TRUE(fs::exists(Factory() + "/flag-user.lpr"));

    // A user preset whose file cannot be deleted.
    EXPECT_TRUE(presettest::RunWithoutWriteRights(User(), mDir.Path(), [&] {
        // Index 2 is b-no-size.lpr, which has no protection flag, so the attempt gets as far as
        // deleting. The lambda yields true only if that fails with its own text.
        return !manager.RemovePreset(2) && manager.GetLastErrorText() == "Could not remove file.";
    }));
    EXPECT_TRUE(fs::exists(User() + "/b-no-size.lpr"));
}

TEST_F(LocalPresetManagerTest, AnElementWhoseIdsChangedIsRefused)
{
    LocalPresetManager& manager = Build();
    auto* echo = dynamic_cast<DUI::IViewControlled*>(Component("E"));
    ASSERT_NE(echo, nullptr);
    // Element E was bound to Drive when the manager was built; its first id now points to
    // Elsewhere. The manager refuses to save instead of storing a different parameter's value
    // under the old layout.
    echo->ReplaceParamId(0, 5);
    EXPECT_FALSE(manager.SavePreset("Changed", 0, false));
    EXPECT_EQ(manager.GetLastErrorText(), "Could not load/save parameters.");
    EXPECT_FALSE(fs::exists(User() + "/Changed.lpr"));
}

TEST_F(LocalPresetManagerTest, PresetNameChangesReachTheHandlerWhileBothLive)
{
    LocalPresetManager& manager = Build();
    auto* handler = dynamic_cast<FakeHandler*>(Component("H"));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->mManager, &manager);
    // The name is cut to the eight bytes of the parameter, "A much l". The handler hears of it
    // when the view is updated for id 3, the name parameter of block 0.
    manager.SetParamData(0, "A much longer name");
    manager.UpdateViewFromModel(3);
    ASSERT_FALSE(handler->mNames.empty());
    EXPECT_EQ(handler->mNames.back(), "0:A much l");
    EXPECT_EQ(manager.GetParamText(0), "A much l");

    // Either goes first; the other forgets it.
    auto lone = std::make_unique<FakeHandler>("Lone");
    {
        auto other = std::make_unique<LocalPresetManager>("Other", mBuilder.get(), std::vector<std::uint32_t>{3});
        other->SetHandler(lone.get());
        EXPECT_EQ(lone->mManager, other.get());
    }
    // The manager went out of scope first, so the handler's pointer to it must have been cleared.
    EXPECT_EQ(lone->mManager, nullptr);
    auto other = std::make_unique<LocalPresetManager>("Other", mBuilder.get(), std::vector<std::uint32_t>{3});
    // Gives the manager a block with no controlled parameters, named by parameter 3, the id used
    // in the last call.
    other->SetBlocks({{}}, {3});
    other->SetHandler(lone.get());
    lone.reset();
    // Nothing is asserted here: the handler is already destroyed, and the test passes if the
    // update does not reach for it.
    other->UpdateViewFromModel(3);
}

TEST_F(LocalPresetManagerTest, DescriptionFaultsStopTheBuild)
{
    // 11 is the length of handler='H', so exactly that attribute is swapped for one naming a
    // handler that does not exist.
    const std::string withX = Manager().replace(Manager().find("handler='H'"), 11, "handler='X'");
    const std::vector<std::pair<std::string, std::string>> cases{
        {Manager("path='local'", "<controlled name='E' param='Gain'/>"),
         "LPM: controlled can't have both 'name' and 'param' attribute."},
        {Manager("path='local'", "<controlled/>"), "LPM: controlled requires either 'name' or 'param' attribute."},
        {Manager("path=''"), "Local Preset Manager : The preset path is empty."},
        {withX, "Local Preset Manager : handler X not found."},
    };
    for (const auto& [actions, message] : cases)
    {
        const std::string error = BuildError(kComponents, actions);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

TEST_F(LocalPresetManagerTest, ArrayBlocksFollowTheBlocksBeforeThem)
{
    // The array is expanded for NUM 1 and 2, giving three blocks: 0 with Name and Gain, 1 with
    // Name1 and Gain1, 2 with Name2 and Gain2.
    const std::string actions = "<localpresetmanager title='LPM' extension='lpr' handler='H' path='local'>"
                                "<controlled-block preset-name-param='Name'><controlled param='Gain'/></controlled-block>"
                                "<array><replace src='NUM' from='1' to='2'/>"
                                "<controlled-block preset-name-param='NameNUM'><controlled param='GainNUM'/>"
                                "</controlled-block></array></localpresetmanager>";
    NewBuilder();
    ASSERT_TRUE(ActionsTest::Build(kComponents, actions, "<string name='NUM' value=''/>")) << mBuilder->GetLastError();
    LocalPresetManager& manager = *Action<LocalPresetManager>("LPM");

    SetValue(22, 0.75f);
    ASSERT_TRUE(manager.SavePreset("Second", 2, false));
    EXPECT_EQ(FileValues(User() + "/Second.lpr"), (std::vector<std::string>{"0.750000"}));
    EXPECT_EQ(NameParam(12), "Second");
    // A preset is not tied to the block it was saved from. The file written from block 2 is loaded
    // into block 1, so Gain1 becomes 0.75 and Name1 "Second", while block 0 keeps its value and
    // its empty name.
    ASSERT_TRUE(manager.LoadPreset(0, 1));
    EXPECT_FLOAT_EQ(Value(21), 0.75f);
    EXPECT_FLOAT_EQ(Value(1), 0.5f);
    EXPECT_EQ(NameParam(11), "Second");
    EXPECT_EQ(NameParam(3), "");
    // Three blocks make 3 the first block number out of range.
    EXPECT_FALSE(manager.LoadPreset(0, 3));
    EXPECT_EQ(manager.GetLastErrorText(), "Could not load/save parameters.");

    auto* handler = dynamic_cast<FakeHandler*>(Component("H"));
    ASSERT_NE(handler, nullptr);
    manager.UpdateViewFromModel(11);
    manager.UpdateViewFromModel(12);
    // Parameter 21 is a controlled value and not a name, so it adds no entry. The list is never
    // cleared, so its two entries also show that the save and load above did not call the handler
    // themselves.
    manager.UpdateViewFromModel(21);
    EXPECT_EQ(handler->mNames, (std::vector<std::string>{"1:Second", "2:Second"}));
}

TEST_F(LocalPresetManagerTest, SubfoldersAreListedOneLevelDownWhenAsked)
{
    for (const bool show : {false, true})
    {
        SCOPED_TRACE(show);
        LocalPresetManager& manager = Build(Manager(std::string("path='local' show-subfolders='") + (show ? "1'" : "0'")));
        // Clears the user presets of the previous round, so both rounds list the same set of
        // files.
        fs::remove_all(mDir / "data");
        WriteFile(Factory() + "/Init.lpr", PresetFile("User", 1, {"0.1"}));
        WriteFile(Factory() + "/Keys/Piano.lpr", PresetFile("User", 1, {"0.2"}));
        WriteFile(User() + "/Zeta.lpr", PresetFile("User", 1, {"0.3"}));
        WriteFile(User() + "/alpha.lpr", PresetFile("User", 1, {"0.4"}));
        WriteFile(User() + "/Drums/Kick.lpr", PresetFile("User", 1, {"0.5"}));
        // Two levels down, so it is not listed even when subfolders are shown.
        WriteFile(User() + "/Drums/Deep/Sub.lpr", PresetFile("User", 1, {"0.6"}));
        for (const char* name : {"Bass/Low", "Bass/High", "Bass/Mid", "Drums/Clap", "Drums/Snare", "Drums/Tom", "Drums/Hat"})
            WriteFile(User() + "/" + name + ".lpr", PresetFile("User", 1, {"0.7"}));
        // A file with another extension inside a listed folder must be passed over.
        WriteFile(User() + "/Bass/notes.txt", "");
        manager.ScanPresets();
        if (!show)
        {
            EXPECT_EQ(manager.mFactoryPresets, (std::vector<std::string>{"Init"}));
            EXPECT_EQ(manager.mUserPresets, (std::vector<std::string>{"Zeta", "alpha"}));
            continue;
        }
        EXPECT_EQ(manager.mFactoryPresets, (std::vector<std::string>{"Init", "Keys/Piano"}));
        // Subfolder presets follow the top-level ones, sorted among themselves.
        EXPECT_EQ(manager.mUserPresets,
                  (std::vector<std::string>{"Zeta", "alpha", "Bass/High", "Bass/Low", "Bass/Mid", "Drums/Clap", "Drums/Hat",
                                            "Drums/Kick", "Drums/Snare", "Drums/Tom"}));
        // The list keeps the folder in "Keys/Piano", but the name given out is the part after it.
        EXPECT_EQ(manager.GetPresetNameFromIdx(1), "Piano");
        // Two factory presets come first, so index 9 is position 7 of the user list, Drums/Kick.
        EXPECT_EQ(manager.GetPresetNameFromIdx(9), "Kick");
        ASSERT_TRUE(manager.LoadPreset(9, 0));
        EXPECT_FLOAT_EQ(Value(1), 0.5f);
        EXPECT_EQ(NameParam(), "Kick");
        // Index 5 is position 3 of the user list, Bass/Low. Once it is gone the list has nine
        // entries and Bass/Mid has moved up to position 3.
        ASSERT_TRUE(manager.RemovePreset(5));
        EXPECT_FALSE(fs::exists(User() + "/Bass/Low.lpr"));
        EXPECT_EQ(manager.mUserPresets.size(), 9u);
        EXPECT_EQ(manager.mUserPresets[3], "Bass/Mid");
    }
}

TEST_F(LocalPresetManagerTest, ThePrioritaryParameterOfAnElementGoesFirst)
{
    // Only the multi element is made here; for other names the result is null, and the elements of
    // kComponents are still built.
    mMakeComponent = [](rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                        ActionsBuilder& ioBuilder) -> DUI::SmartComponent* {
        return std::string(inNode->name()) == "multi" ? new MultiWidget(inTitle, &ioBuilder) : nullptr;
    };
    // Elsewhere, then the element's Gain, Drive and Extra.
    const std::string block = "<controlled param='Elsewhere'/><controlled name='M'/>";
    // The attribute is a position among the ids of an element, not a parameter id. With '2', Extra
    // (0.6) moves ahead of the whole block, even before Elsewhere, and the rest keep their order.
    // Position 7 does not exist in the element, so the order stays as it was without the
    // attribute.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"", {"0.100000", "0.500000", "0.250000", "0.600000"}},
        {" prioritary-param='0'", {"0.500000", "0.100000", "0.250000", "0.600000"}},
        {" prioritary-param='7'", {"0.100000", "0.500000", "0.250000", "0.600000"}},
        {" prioritary-param='2'", {"0.600000", "0.100000", "0.500000", "0.250000"}},
    };
    for (const auto& [attribute, values] : cases)
    {
        SCOPED_TRACE(attribute);
        NewBuilder();
        ASSERT_TRUE(ActionsTest::Build(kComponents + "<multi title='M' x='0' y='0' w='10' h='10'/>",
                                       Manager("path='local'" + attribute, block)))
            << mBuilder->GetLastError();
        LocalPresetManager& manager = *Action<LocalPresetManager>("LPM");
        ASSERT_TRUE(manager.SavePreset("Order", 0, false));
        EXPECT_EQ(FileValues(User() + "/Order.lpr"), values);
    }

    // Loading reads the file in the same order (the last build, Extra first).
    WriteFile(User() + "/Back.lpr", PresetFile("User", 4, {"0.9", "0.8", "0.7", "0.3"}));
    LocalPresetManager& manager = *Action<LocalPresetManager>("LPM");
    // The user folder now holds Back and Order and there are no factory presets, so Back is index
    // 0.
    manager.ScanPresets();
    ASSERT_TRUE(manager.LoadPreset(0, 0));
    EXPECT_FLOAT_EQ(Value(6), 0.9f);
    EXPECT_FLOAT_EQ(Value(5), 0.8f);
    EXPECT_FLOAT_EQ(Value(1), 0.7f);
    EXPECT_FLOAT_EQ(Value(2), 0.3f);
}

TEST_F(LocalPresetManagerTest, DataValuesAreFittedToTheParameterAndBadBase64StillLoads)
{
    struct SCase
    {
        const char* mStored;
        std::vector<std::uint8_t> mLoaded;
        bool mBadData;
    };
    // Blob holds four bytes. "YQ==" decodes to one byte and is filled up with zeros, while
    // "YWJjZGVm" decodes to six and is cut to "abcd". With bad base64, what was decoded before the
    // fault is kept: "foo" from "Zm9v!!!" and nothing from "%%%%".
    const std::vector<SCase> cases{
        {"YQ==", {'a', 0, 0, 0}, false},
        {"YWJjZGVm", {'a', 'b', 'c', 'd'}, false},
        {"", {0, 0, 0, 0}, false},
        {"Zm9v!!!", {'f', 'o', 'o', 0}, true},
        {"%%%%", {0, 0, 0, 0}, true},
    };
    LocalPresetManager& manager = Build(Manager("path='local'", "<controlled param='Blob'/>"));
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mStored);
        // Put back before each case, so zeros found afterwards come from this load and not from an
        // earlier one.
        mBuilder->GetParameterTable().FindParameter(7)->mData = {'w', 'x', 'y', 'z'};
        WriteFile(User() + "/Data.lpr", PresetFile("User", 1, {c.mStored}));
        manager.ScanPresets();
        testsupport::gui::ScopedGuiLog log;
        ASSERT_TRUE(manager.LoadPreset(0, 0));
        EXPECT_EQ(mBuilder->GetParameterTable().FindParameter(7)->mData, c.mLoaded);
        // Compared with the expected flag rather than just required, so good data that logs the
        // message fails as well.
        EXPECT_EQ(log.Contains("LoadPreset ]  Error while reading preset (bad data for param index 0 - name Blob)"),
                  c.mBadData)
            << log.Text();
    }

    // Saved back whole, padding included.
    mBuilder->GetParameterTable().FindParameter(7)->mData = {'a', 0, 0, 0};
    // The zeros are part of the value: "a" and three zeros are saved as YQAAAA==, longer than the
    // YQ== that loads to the same bytes.
    ASSERT_TRUE(manager.SavePreset("Padded", 0, false));
    EXPECT_EQ(FileValues(User() + "/Padded.lpr"), (std::vector<std::string>{"YQAAAA=="}));
}

TEST_F(LocalPresetManagerTest, AFailedSaveKeepsTheOldFile)
{
    LocalPresetManager& manager = Build();
    ASSERT_TRUE(manager.SavePreset("Keep", 0, false));
    const std::string old = ReadFile(User() + "/Keep.lpr");
    SetValue(1, 0.9f);
    // The first save set the name to "Keep". Changing it shows below that a failed save does not
    // write the preset's name into the parameter.
    manager.SetParamData(0, "Other");
    {
        // A full disk: the new text cannot be written whole.
        presettest::ScopedFileSizeLimit limit(16);
        EXPECT_FALSE(manager.SavePreset("Keep", 0, false));
    }
    EXPECT_EQ(manager.GetLastErrorText(), "Could not create file.");
    EXPECT_EQ(ReadFile(User() + "/Keep.lpr"), old);
    EXPECT_EQ(FolderEntries(User()), (std::vector<std::string>{"Keep.lpr"})) << "no temporary file is left";
    EXPECT_EQ(NameParam(), "Other");

    // A folder that already has the target's name makes the save fail at another point. It must
    // stay a folder, no temporary file may remain beside it, and it must not show up as a preset.
    fs::create_directory(User() + "/Folder.lpr");
    EXPECT_FALSE(manager.SavePreset("Folder", 0, false));
    EXPECT_EQ(manager.GetLastErrorText(), "Could not create file.");
    EXPECT_TRUE(fs::is_directory(User() + "/Folder.lpr"));
    EXPECT_EQ(FolderEntries(User()), (std::vector<std::string>{"Folder.lpr", "Keep.lpr"}));
    EXPECT_EQ(manager.mUserPresets, (std::vector<std::string>{"Keep"}));
}

} // namespace

} // namespace LocalPresetManager_test
} // namespace
