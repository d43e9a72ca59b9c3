/*
 * Exercises saving, loading, listing and removing of presets kept as small XML files in a Factory
 * and a User folder. A test builds a GUI and a manager from description strings, then checks three
 * places: the parameter table, the files on disk and the last error text. Presets are addressed by
 * one running index, factory presets first and user presets after them, so the index of a user
 * preset depends on how many factory presets were listed. The fixture points the resource and user
 * data folders into its own directory, and files written by hand come into the lists when the
 * manager rescans.
 */
#include "jucecorvanelib/src/actions/LocalPresetManager.h"

#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/tests/DeclarativeUI/ActionsTestRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using actionstest::ActionsBuilder;
using Corvane::JuceCorvaneLib::LocalPresetManager;
namespace fs = std::filesystem;
namespace DUI = actionstest::DUI;

namespace {

// The key under which SetUp registers the fake element and TearDown removes it; both have to use
// the same one.
constexpr int kHandlerRow = 9049;

// The handler element: records the names it is told.
class FakeHandler : public DUI::SmartComponent, public LocalPresetManager::GuiHandler
{
public:
    explicit FakeHandler(const std::string& inTitle) : SmartComponent(inTitle) {}
    // Logs "block:name", so one comparison covers both arguments.
    void OnPresetNameChanged(std::uint64_t inBlock, const std::string& inName) override
    {
        mNames.push_back(std::to_string(inBlock) + ":" + inName);
    }
    std::vector<std::string> mNames;
};

// Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
// search in the text.
std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Creates the folders on the way, because the manager does not make the factory folder itself. The
// stream is a temporary and closes at the end of its statement, so the bytes are written before
// the next scan or load.
void WriteFile(const std::string& inPath, const std::string& inBytes)
{
    fs::create_directories(fs::path(inPath).parent_path());
    std::ofstream(inPath, std::ios::binary) << inBytes;
}

// The count is independent of the values, so a file can claim 3 parameters and carry 2. An empty
// flag leaves the protection element out, and the value "-" writes a param element without its
// value attribute.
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

// The echo element is bound to Drive; the manager's block reaches that parameter through the title
// E and not by its own name.
const std::string kComponents = "<fake_handler title='H' x='0' y='0' w='10' h='10'/>"
                                "<echo title='E' param='Drive' x='0' y='0' w='10' h='10'/>";

// The default block resolves to two saved values, Gain and then Drive. Skip is filtered out
// because it does not mark a preset modified, and a control name that matches no element does not
// stop the build.
std::string Manager(const std::string& inAttributes = "path='local'",
                    const std::string& inBlock = "<controlled param='Gain'/><controlled name='E'/>"
                                                 "<controlled param='Skip'/><controlled name='nothing'/>")
{
    return "<localpresetmanager title='LPM' extension='lpr' handler='H' " + inAttributes +
           "><controlled-block preset-name-param='Name'>" + inBlock + "</controlled-block></localpresetmanager>";
}

class LocalPresetManagerTest : public actionstest::ActionsTest
{
protected:
    void SetUp() override
    {
        // The factory has to know the tag before a description that uses it is built. TearDown
        // goes the other way round: the base cleans up first, then the tag is taken back.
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
        auto& table = ioBuilder.GetParameterTable();
        table.FindParameter(3)->mIsData = true;
        // Eight bytes are the whole room for a preset name, which is why longer names come back
        // cut.
        table.FindParameter(3)->mData.assign(8, 0);
        table.FindParameter(4)->mSetsPresetModified = false;
        ioBuilder.GetShared().mResourcesFolder = Resources();
    }
    std::string Resources() const { return mDir / "resources"; }
    std::string Factory() const { return Resources() + "/local/Factory"; }
    std::string User() const { return mDir.Path() + "/data/Corvane/Tolva-Pre/local/User"; }
    LocalPresetManager& Build(const std::string& inManager = Manager())
    {
        NewBuilder();
        EXPECT_TRUE(ActionsTest::Build(kComponents, inManager)) << mBuilder->GetLastError();
        return *Action<LocalPresetManager>("LPM");
    }
    // Reads up to the first zero byte. A name that fills the buffer has no zero, and std::find
    // then gives the end, so no terminator is required.
    std::string NameParam() const
    {
        const auto& data = mBuilder->GetParameterTable().FindParameter(3)->mData;
        return std::string(data.begin(), std::find(data.begin(), data.end(), 0));
    }

    // Redirects the user data folder into the fixture's own directory. Base class members are
    // built before this one, so mDir is ready for the initialiser.
    testsupport::ScopedEnv mData{"XDG_DATA_HOME", (mDir / "data")};
};

TEST_F(LocalPresetManagerTest, SavesLoadsAndListsFactoryThenUserPresets)
{
    LocalPresetManager& manager = Build();
    EXPECT_FALSE(fs::exists(Factory())) << "the factory folder is never made";
    EXPECT_TRUE(manager.mFactoryPresets.empty());
    EXPECT_EQ(manager.GetPresetNameFromIdx(0), "");
    EXPECT_EQ(manager.GetLastErrorText(), "File not found.");

    // Two names that differ in case are two presets, sorted by byte value: "Bass" before "bass".
    // Other.LPR does not appear, because the extension is compared with its case.
    WriteFile(Factory() + "/bass.lpr", PresetFile("Factory", 2, {"0.100000", "0.200000"}));
    WriteFile(Factory() + "/Bass.lpr", PresetFile("User", 1, {"0.300000"}));
    WriteFile(Factory() + "/Other.LPR", PresetFile("User", 0, {}));
    // The last argument refuses an existing name. Saving also refreshes both lists, so the files
    // written above appear without a separate scan, and the dot in "Warm.v2" is kept as part of
    // the name.
    ASSERT_TRUE(manager.SavePreset("Warm.v2", 0, true));
    const std::string file = ReadFile(User() + "/Warm.v2.lpr");
    EXPECT_NE(file.find("<param value=\"0.500000\"/>\n\t<param value=\"0.250000\"/>\n</rootnode>"), std::string::npos)
        << file << "Skip does not mark a preset modified: it is left out";
    EXPECT_EQ(NameParam(), "Warm.v2");
    EXPECT_EQ(manager.GetParamText(0), "Warm.v2");
    EXPECT_EQ(manager.mFactoryPresets, (std::vector<std::string>{"Bass", "bass"}));
    EXPECT_EQ(manager.mUserPresets, (std::vector<std::string>{"Warm.v2"}));

    // Index 1 is "bass", the second factory preset; with two factory presets listed, the saved
    // user preset has index 2.
    ASSERT_TRUE(manager.LoadPreset(1, 0));
    EXPECT_FLOAT_EQ(Value(1), 0.1f);
    EXPECT_FLOAT_EQ(Value(2), 0.2f);
    EXPECT_EQ(NameParam(), "bass");
    ASSERT_TRUE(manager.LoadPreset(0, 0));
    EXPECT_FLOAT_EQ(Value(1), 0.3f);
    EXPECT_FLOAT_EQ(Value(2), 0.2f) << "fewer values set only the first parameters";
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
    // The letters in front fix the sorted order. The one factory file takes index 0, so a to g
    // have the indices 1 to 7 used in the table below.
    WriteFile(User() + "/a-not-xml.lpr", "not xml <");
    WriteFile(User() + "/b-no-size.lpr", "<rootnode><param value=\"0.9\"/></rootnode>");
    WriteFile(User() + "/c-bad-size.lpr", "<rootnode><size/></rootnode>");
    WriteFile(User() + "/d-mismatch.lpr", PresetFile("User", 3, {"0.9", "0.9"}));
    WriteFile(User() + "/e-too-many.lpr", PresetFile("User", 3, {"0.9", "0.9", "0.9"}));
    WriteFile(User() + "/f-no-value.lpr", PresetFile("User", 2, {"0.9", "-"}));
    WriteFile(User() + "/g-flag-factory.lpr", PresetFile("Factory", 0, {}));
    WriteFile(Factory() + "/flag-user.lpr", PresetFile("User", 0, {}));
    // The files were written after the build, so the lists need a new scan. Scanning does not
    // judge the content: the broken files are listed too, and fail when loaded.
    manager.ScanPresets();
    ASSERT_EQ(manager.mUserPresets.size(), 7u);

    struct SCase
    {
        const char* mWhat;
        std::function<bool()> mRun;
        const char* mText;
    };
    // The count cases differ: the file at index 4 contradicts itself (3 claimed, 2 present), while
    // the one at index 5 is consistent but has more values than the block's two parameters. For
    // removal, either the flag or the folder is enough to refuse: index 7 is flagged Factory in
    // the User folder, index 0 is flagged User in the Factory folder.
    const std::vector<SCase> cases{
        {"block out of range", [&] { return manager.LoadPreset(1, 1); }, "Could not load/save parameters."},
        {"index out of range", [&] { return manager.LoadPreset(8, 0); }, "File not found."},
        {"not xml", [&] { return manager.LoadPreset(1, 0); }, "Could not open file."},
        {"no size", [&] { return manager.LoadPreset(2, 0); }, "Corrupted file."},
        {"no nb-params", [&] { return manager.LoadPreset(3, 0); }, "Corrupted file."},
        {"count mismatch", [&] { return manager.LoadPreset(4, 0); }, "Corrupted file."},
        {"too many values", [&] { return manager.LoadPreset(5, 0); }, "Could not read file."},
        {"param without value", [&] { return manager.LoadPreset(6, 0); }, "Corrupted file."},
        {"empty name", [&] { return manager.SavePreset("", 0, false); }, "Could not create file."},
        {"name with a folder", [&] { return manager.SavePreset("../escape", 0, false); }, "Could not create file."},
        {"dot-dot", [&] { return manager.SavePreset("..", 0, false); }, "Could not create file."},
        {"save block out of range", [&] { return manager.SavePreset("x", 3, false); }, "Could not load/save parameters."},
        {"flagged Factory", [&] { return manager.RemovePreset(7); }, "Removing factory presets is not allowed."},
        {"in the Factory folder", [&] { return manager.RemovePreset(0); }, "Removing factory presets is not allowed."},
    };
    const auto before = ReadFile(User() + "/e-too-many.lpr");
    for (const SCase& failure : cases)
    {
        EXPECT_FALSE(failure.mRun()) << failure.mWhat;
        EXPECT_EQ(manager.GetLastErrorText(), failure.mText) << failure.mWhat;
        // Several of the files begin with 0.9, so a load that applied values before it had checked
        // the whole file would show here.
        EXPECT_FLOAT_EQ(Value(1), 0.5f) << failure.mWhat;
        EXPECT_FLOAT_EQ(Value(2), 0.25f) << failure.mWhat;
    }
    // Still the seven files from above: no refused save has left a file behind, and no refused
    // removal has taken one.
    EXPECT_EQ(std::distance(fs::directory_iterator(User()), {}), 7);
    EXPECT_FALSE(fs::exists(mDir / "data/Corvane/Tolva-Pre/local/escape.lpr"));
    EXPECT_TRUE(fs::exists(Factory() + "/flag-user.lpr"));

    // Root is not held back by the folder's permission bits, so the removal would succeed there
    // and the check is skipped.
    if (geteuid() != 0)
    {
        // Deleting a file needs write permission on its folder, not on the file. The mode is
        // restored afterwards so that the folder can be changed again.
        chmod(User().c_str(), 0555);
        EXPECT_FALSE(manager.RemovePreset(1));
        EXPECT_EQ(manager.GetLastErrorText(), "Could not remove file.");
        chmod(User().c_str(), 0755);
        EXPECT_TRUE(fs::exists(User() + "/a-not-xml.lpr"));
    }
}

TEST_F(LocalPresetManagerTest, AnElementWhoseIdsChangedIsRefused)
{
    LocalPresetManager& manager = Build();
    auto* echo = dynamic_cast<DUI::IViewControlled*>(Component("E"));
    ASSERT_NE(echo, nullptr);
    // Moves E from Drive to Elsewhere after the block was built. Saving is then refused, so no
    // file arises with the value of another parameter in Drive's place.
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
    // The first argument is the block, whereas UpdateViewFromModel on the next line takes the
    // parameter id. The handler gets the name as stored, cut to eight characters.
    manager.SetParamData(0, "A much longer name");
    manager.UpdateViewFromModel(3);
    ASSERT_FALSE(handler->mNames.empty());
    EXPECT_EQ(handler->mNames.back(), "0:A much l");
    EXPECT_EQ(manager.GetParamText(0), "A much l");

    // Either goes first; the other forgets it.
    auto lone = std::make_unique<FakeHandler>("Lone");
    {
        // The manager ends with this scope while the handler lives on, so the handler's back
        // pointer has to become null.
        auto other = std::make_unique<LocalPresetManager>("Other", mBuilder.get(), std::vector<std::uint32_t>{3});
        other->SetHandler(lone.get());
        EXPECT_EQ(lone->mManager, other.get());
    }
    EXPECT_EQ(lone->mManager, nullptr);
    auto other = std::make_unique<LocalPresetManager>("Other", mBuilder.get(), std::vector<std::uint32_t>{3});
    // One block without parameters, whose name is held by parameter 3; that is enough for the name
    // change to be meant for a handler.
    other->SetBlocks({{}}, {3});
    other->SetHandler(lone.get());
    lone.reset();
    // The handler is gone by now; the update has to pass without reaching for it.
    other->UpdateViewFromModel(3);
}

TEST_F(LocalPresetManagerTest, DescriptionFaultsStopTheBuild)
{
    // The 11 characters replaced are the length of handler='H', so the rest of the description
    // stays as it was.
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
        // rfind with position 0 can match at the very start alone, which makes this a prefix test;
        // the error may go on after the message.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

} // namespace
