/*
 * Parses mapping files into families and checks both the result flag and the families left behind.
 * Each test body is wrapped into a complete XML file, loaded through ParamMappingMgr, and copied
 * into plain structs that outlive the manager. Errors stop the reading but do not discard what
 * came before, so the expected names show how far it got. Other tests cover the three kinds of
 * mapping, the layout of their lists, and a missing file.
 */
#include "wrapperlib/src/Params/ParamMappingMgr.h"

#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "tests/support/TempDir.h"
#include "wrapperlib/tests/TestParamController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {
namespace MappingConfig_test {

using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::Testing::TestParamController;

namespace {

// A copy of the fields the tests compare. Of each destination list just the size is kept.
struct Family
{
    std::string mName;
    int mType;
    int mDestSlot;
    std::vector<std::size_t> mListSizes;
};

std::vector<Family> Read(const std::string& inBody, bool& outResult)
{
    testsupport::TempDir dir;
    const std::string path = dir / "mapping.pref.xml";
    // The temporary stream is closed when the statement ends, so the file is complete before it is
    // loaded.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" << inBody << "</rootnode>\n";
    TestParamController controller;
    ParamMappingMgr manager(controller, *InstrumentParamDescArray::getInstance());
    outResult = manager.LoadConfigFile(path);
    std::vector<Family> families;
    // Folder, controller and manager all end with this function, so the families are copied out
    // here. They are copied after a failed load too, since the tests also check what remains then.
    for (const MappingFamily& f : manager.GetFamilies())
    {
        Family out{f.mFamilyName, f.mMappingType, f.mDestSlot, {}};
        for (const auto& list : f.mLists)
            out.mListSizes.push_back(list.size());
        families.push_back(out);
    }
    return families;
}

std::string Names(const std::vector<Family>& inFamilies)
{
    std::string text;
    for (const Family& f : inFamilies)
        text += (text.empty() ? "" : ",") + f.mName;
    return text;
}

const char* const kDest = "<dest name=\"T\"/>";

TEST(MappingConfig, FamiliesAndErrorsOfTheFile)
{
    struct Case
    {
        const char* mWhat;
        std::string mBody;
        bool mResult;
        std::string mNames;
    };
    const std::string param = std::string("<param name=\"Cutoff\" dest_slot=\"current\">") + kDest + "</param>";
    // Where the faulty element comes first, the valid parameter after it must not appear, which
    // shows that reading stops at the first error. "Cutoff" survives in the dest_slot case because
    // it precedes the error. "X" survives the missing dest name and the huge slot id because a
    // family is added before its children are read. In the nested case, nbblock 2 numbers the
    // names (Osc1, Osc2), while nbblock 1 adds no number.
    const Case cases[] = {
        {"nested blocks", "<block name=\"Layer\" nbblock=\"1\"><block name=\"Osc\" nbblock=\"2\">" + param +
                              "</block></block>",
         true, "Layer_Osc1_Cutoff,Layer_Osc2_Cutoff"},
        {"empty block name keeps the prefix", "<block name=\"A\" nbblock=\"1\"><block name=\"\" nbblock=\"1\">" +
                                                  param + "</block></block>",
         true, "A_Cutoff"},
        {"nbblock 0 reads nothing inside", "<block name=\"B\" nbblock=\"0\"><param/></block>" + param, true,
         "Cutoff"},
        {"both dest and slot children", "<param name=\"X\" dest_slot=\"any\"><dest name=\"T\"/><slot id=\"0\">" +
                                            std::string(kDest) + "</slot></param>" + param,
         false, ""},
        {"neither child", "<param name=\"X\" dest_slot=\"any\"/>" + param, false, ""},
        {"unknown element without name", "<comment/>" + param, false, ""},
        {"unknown element with name is skipped", "<comment name=\"c\"/>" + param, true, "Cutoff"},
        {"bad boolean", "<param name=\"X\" dest_slot=\"any\" allow_empty=\"yes\">" + std::string(kDest) + "</param>",
         false, ""},
        {"dest_slot not a number", param + "<param name=\"X\" dest_slot=\"slot\">" + kDest + "</param>", false,
         "Cutoff"},
        {"missing dest name", "<param name=\"X\" dest_slot=\"any\"><dest/></param>", false, "X"},
        {"huge nbblock is refused", "<block name=\"B\" nbblock=\"4000000000\">" + param + "</block>", false, ""},
        {"negative nbblock is refused", "<block name=\"B\" nbblock=\"-1\">" + param + "</block>", false, ""},
        {"nested repeated blocks are refused in bounded time",
         "<block name=\"a\" nbblock=\"256\"><block name=\"b\" nbblock=\"256\"><block name=\"c\" nbblock=\"256\">"
         "<block name=\"d\" nbblock=\"256\"><x name=\"y\"/></block></block></block></block>",
         false, ""},
        {"huge slot id is refused", "<param name=\"X\" dest_slot=\"0\"><slot id=\"99999999\">" + std::string(kDest) +
                                        "</slot></param>",
         false, "X"},
        {"same name twice stays twice", param + param, true, "Cutoff,Cutoff"},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected value, so a result that is not written cannot
        // pass by chance.
        bool result = !c.mResult;
        const auto families = Read(c.mBody, result);
        EXPECT_EQ(result, c.mResult) << c.mWhat;
        EXPECT_EQ(Names(families), c.mNames) << c.mWhat;
    }
}

TEST(MappingConfig, TypesDestinationsAndLists)
{
    // Display names are looked up first, then full product names.
    const std::string kHost = Corvane::JuceCorvaneLib::PresetUtils::GetInstrumentName(1);
    bool result = false;
    // The element between the two destinations of "A" is unknown and has no name, yet it is
    // ignored at this level, whereas directly under the root it is an error. The destination with
    // selectable="0" still counts, so the list has two entries.
    const auto families = Read("<param name=\"A\" dest_slot=\"any\"><dest name=\"T1\"/><skip/><dest name=\"T2\" "
                               "selectable=\"0\"/></param>"
                               "<param name=\"B\" dest_slot=\"current\"><slot id=\"0\"><dest name=\"T\"/></slot>"
                               "<slot id=\"2\"><dest name=\"T\"/><dest name=\"U\"/></slot></param>"
                               "<param name=\"C\" dest_slot=\"1\"><instrument name=\"" + kHost +
                                   "\"><dest name=\"T\"/></instrument></param>",
                               result);
    ASSERT_TRUE(result);
    ASSERT_EQ(families.size(), 3u);
    EXPECT_EQ(families[0].mType, kMappingType_Dest);
    EXPECT_EQ(families[0].mDestSlot, kDestSlotAny);
    EXPECT_EQ(families[0].mListSizes, (std::vector<std::size_t>{2}));
    EXPECT_EQ(families[1].mType, kMappingType_Slot);
    EXPECT_EQ(families[1].mDestSlot, kDestSlotCurrent);
    // Lists are indexed by slot id, and a gap gets an empty list: ids 0 and 2 give three lists of
    // sizes 1, 0 and 2. This is why a huge slot id has to be refused, as 99999999 would call for
    // 100000000 lists.
    EXPECT_EQ(families[1].mListSizes, (std::vector<std::size_t>{1, 0, 2}));
    EXPECT_EQ(families[2].mType, kMappingType_Instrument);
    EXPECT_EQ(families[2].mDestSlot, 1);
    // An instrument mapping has a list for each of 34 instruments, whether the file names them or
    // not. The size is asserted before index 1 is read, which is the instrument whose name was
    // used above.
    ASSERT_EQ(families[2].mListSizes.size(), 34u);
    EXPECT_EQ(families[2].mListSizes[1], 1u);

    // The same mapping again, this time with a full product name. The returned families are
    // ignored, since the flag alone tells whether the name was found.
    Read("<param name=\"C\" dest_slot=\"1\"><instrument name=\"" +
             Corvane::JuceCorvaneLib::PresetUtils::GetProductName(30) + "\"><dest name=\"T\"/></instrument></param>",
         result);
    EXPECT_TRUE(result);

    // An instrument without any "dest", and a name no row has.
    Read("<param name=\"C\" dest_slot=\"1\"><instrument name=\"" + kHost + "\"/></param>", result);
    EXPECT_FALSE(result);
    Read("<param name=\"C\" dest_slot=\"1\"><instrument name=\"Nothing\"><dest name=\"T\"/></instrument></param>",
         result);
    EXPECT_FALSE(result);
}

TEST(MappingConfig, MissingFileGivesNoFamily)
{
    TestParamController controller;
    ParamMappingMgr manager(controller, *InstrumentParamDescArray::getInstance());
    // A file that cannot be opened gives false and leaves the manager without families.
    EXPECT_FALSE(manager.LoadConfigFile("/nonexistent/mapping.pref.xml"));
    EXPECT_TRUE(manager.GetFamilies().empty());
}

} // namespace

} // namespace MappingConfig_test
} // namespace
