// One "param" element, items, block expansion and block-index references.
#include "wrapperlib/src/Contents/ContentLoader.h"

#include "basictools/CException.h"
#include "basictools/FilePathIndexer.h"
#include "wrapperlib/src/Contents/AudioSample.h"
#include "wrapperlib/tests/ContentFiles.h"
#include "wrapperlib/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {
namespace ParamNode_test {

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::test;

namespace {

// Parses small XML snippets and hands them to ContentLoader, one element through ReadParam or a
// whole section through ReadParamsSection. Every test starts with two registered processors, P and
// Q, and an empty set of item lists.
class ParamNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The processor descriptors sit in a singleton, so entries from an earlier test would
        // still be there. Clearing first keeps the indexes given out below the same whatever ran
        // before.
        ResetTables();
        // Registration order matters: Q comes second and MinimalParameters expects index 1 for it.
        // A processor added ahead of Q would shift that number.
        ProcessorDescriptors::getInstance()->AddDescriptor("/l/libP.so", "P", true);
        ProcessorDescriptors::getInstance()->AddDescriptor("/l/libQ.so", "Q", false);
    }
    // Clears the shared tables again, so P and Q do not leak into other tests of the same process.
    void TearDown() override { ResetTables(); }

    // The first element of a parsed snippet; the document lives as long as the fixture.
    const ContentLoader::XmlNode* Parse(const std::string& inXml)
    {
        // rapidxml parses in place: it writes into the buffer, and the nodes keep pointers into
        // it. The string is therefore held through a unique_ptr, so its characters stay put when
        // the vector grows. A plain std::string element could move its short-string storage and
        // leave the nodes dangling.
        mTexts.push_back(std::make_unique<std::string>(inXml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        // The parser needs a writable, zero-terminated buffer. Element 0 of a non-const
        // std::string gives one, since the characters are contiguous and followed by a terminator.
        mDocuments.back()->parse<rapidxml::parse_default>(&(*mTexts.back())[0]);
        // The document owns the node, so callers must not free it. A snippet without an element
        // gives null here.
        return mDocuments.back()->first_node();
    }

    // Reads one element as if it stood outside a block: the three empty strings after the host are
    // the block prefixes, which BlockIndexReferences fills with "Osc3" to get a composed name. The
    // host string matters to the automatable cases in FlagsAndFields.
    ParamDescriptor Read(const std::string& inXml, bool inIsVst = true, const std::string& inHost = std::string())
    {
        return mLoader.ReadParam(Parse(inXml), mLists, inIsVst, inHost, "", "", "", true, false);
    }

    // The error text of reading the element, "" when it reads.
    std::string ReadError(const std::string& inXml, bool inIsVst = true)
    {
        // Catching std::exception covers the loader's own errors as well as those of std::stoi,
        // which some cases in AttributeRules expect. Callers compare the beginning of the text and
        // leave the rest open.
        try
        {
            Read(inXml, inIsVst);
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return std::string();
    }

    // Reads a whole section into a fresh table.
    std::unique_ptr<InstrumentParamDesc> ReadSection(const std::string& inXml, bool inIsVst = true)
    {
        // A new table for each call makes parameter indexes start at 0 and keeps names of an
        // earlier section from counting as duplicates.
        auto table = std::make_unique<InstrumentParamDesc>();
        ContentLoader::ParamsReadContext context;
        // The context holds a plain pointer. The table outlives it, because ownership is handed to
        // the caller only after the section has been read.
        context.mParamDesc = table.get();
        context.mIsVst = inIsVst;
        mLoader.ReadParamsSection(Parse(inXml), mLists, context, "");
        return table;
    }

    ContentLoader mLoader{0, {}};
    // Named lists that item_list elements refer to. It stays empty unless a test fills it before
    // reading, as ItemListReferences does.
    ContentLoader::ItemLists mLists;
    // Declared before mDocuments on purpose of lifetime: members are destroyed in reverse order,
    // so the documents go first and their nodes never outlive the text they point into.
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

// The least a transmitted parameter needs besides its name: a processor and an engine parameter
// name. It begins with a space so that it can follow another attribute directly.
const std::string kP = R"( processor_instance="P" processor_paramname="x")";
// Binding for a parameter that is not sent to the processor. No processor_paramname is needed
// then, and the data cases can use it where transmission would be refused.
const std::string kInternal = R"( processor_instance="P" transmittedtoprocessor="0")";

bool StartsWith(const std::string& inText, const std::string& inPrefix)
{
    // compare() clamps the length to the text, so a text shorter than the prefix gives a non-zero
    // result and false instead of an exception. An empty prefix matches everything, so expected
    // texts in the tables must not be empty.
    return inText.compare(0, inPrefix.size(), inPrefix) == 0;
}

} // namespace

// Pins the defaults of a parameter with the fewest attributes, first as a VST parameter, then as
// an internal one, then for the two ways of having no engine parameter.
TEST_F(ParamNodeTest, MinimalParameters)
{
    const ParamDescriptor vst = Read(R"(<param name="A" processor_instance="Q" processor_paramname="a"/>)");
    EXPECT_EQ(vst.mName, "A");
    EXPECT_EQ(vst.mDisplayName, "A");
    EXPECT_EQ(vst.mProcessorIndex, 1);
    EXPECT_EQ(vst.mProcessorParamName, "a");
    EXPECT_TRUE(vst.mHasProcessorParam);
    EXPECT_TRUE(vst.mMidiAssignable);
    EXPECT_EQ(vst.mVstFlags, 1u);
    // mData holds either a float or a block of bytes. With neither datasize nor a default given it
    // is the float 0.5, the same as the reset value.
    EXPECT_TRUE(vst.mData == 0.5f);
    EXPECT_EQ(vst.mResetValue, 0.5f);
    EXPECT_FALSE(vst.mResetable);
    EXPECT_EQ(vst.mUnit, 9u);
    EXPECT_EQ(vst.mMapping.mPrecision, -1);
    // Compares the whole flag set rather than single bits, so a default flag added later makes
    // this fail as well as a missing one.
    EXPECT_EQ(vst.mFlags, ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kTransmittedToProcessor);
    // -1 stands for "not given" here, as it does for the precision and the mapped slot, because 0
    // is a usable id.
    EXPECT_EQ(vst.mSingleId, -1);
    EXPECT_EQ(vst.mMappedSlot, -1);
    EXPECT_FALSE(vst.mIsDiscrete);

    // The same kind of element read with inIsVst false: MIDI assignment and the VST flags are off
    // without an attribute asking for it.
    const ParamDescriptor internal = Read(R"(<param name="A" processor_instance="P" processor_paramname="a"/>)", false);
    EXPECT_FALSE(internal.mMidiAssignable);
    EXPECT_EQ(internal.mVstFlags, 0u);

    // transmittedtoprocessor="0" wins over the engine name: "ignored" is replaced by the marker
    // DONT_TRANSMIT_TO_ENGINE, and the transmit flag is cleared.
    const ParamDescriptor silent = Read(R"(<param name="A" processor_instance="P" transmittedtoprocessor="0" processor_paramname="ignored"/>)");
    EXPECT_EQ(silent.mProcessorParamName, "DONT_TRANSMIT_TO_ENGINE");
    EXPECT_FALSE(silent.mHasProcessorParam);
    EXPECT_FALSE(silent.HasFlag(ParamFlags::kTransmittedToProcessor));

    // DONT_TRANSMIT_TO_ENGINE keeps the value travelling to the processor side.
    const ParamDescriptor local = Read(R"(<param name="A" processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>)");
    EXPECT_FALSE(local.mHasProcessorParam);
    EXPECT_TRUE(local.HasFlag(ParamFlags::kTransmittedToProcessor));

    // The first of two attributes of one name counts.
    EXPECT_EQ(Read(R"(<param name="A" name="B" processor_instance="P" processor_paramname="a"/>)").mName, "A");
}

// Covers how the initial and reset values come about: from datasize and datainitval for data, from
// default_item for a list of items, and from defaultvalnorm and resetvalnorm, which override the
// rest.
TEST_F(ParamNodeTest, DataItemsAndDefaults)
{
    // datasize counts bytes, and datainitval is repeated over the block as 4-byte floats: 8 bytes
    // hold 0.5 twice.
    const ParamDescriptor two = Read("<param name=\"D\"" + kInternal + " datasize=\"8\" datainitval=\"0.5\"/>", false);
    ASSERT_EQ(two.mData.GetDataSize(), 8u);
    float halves[2];
    // memcpy reads the floats without assuming that the byte block is aligned for them.
    std::memcpy(halves, two.mData.GetData(), 8);
    EXPECT_EQ(halves[0], 0.5f);
    EXPECT_EQ(halves[1], 0.5f);

    // Without datainitval a size that is not a multiple of 4 is accepted, and the value equals one
    // made by SetData with a null source and 6 bytes. With datainitval the same size fails, since
    // 6 leaves a remainder of 2 after one float.
    const ParamDescriptor six = Read("<param name=\"D\"" + kInternal + " datasize=\"6\"/>", false);
    EXPECT_EQ(six.mData, [] { Corvane::WrapperLib::ParamValue v; v.SetData(nullptr, 6); return v; }());
    EXPECT_EQ(ReadError("<param name=\"D\"" + kInternal + " datasize=\"6\" datainitval=\"1\"/>", false).rfind(
                  "D: When using datainitval, the datasize should be a multiple of 4", 0),
              0u);

    // Items are not read for a data parameter; defaultvalnorm turns it back into a float.
    const ParamDescriptor dataWithItems =
        Read("<param name=\"D\"" + kInternal + " datasize=\"4\"><item text=\"a\"/></param>", false);
    EXPECT_TRUE(dataWithItems.mData.IsData());
    EXPECT_FALSE(dataWithItems.mIsDiscrete);
    EXPECT_TRUE(Read("<param name=\"D\"" + kInternal + " datasize=\"4\" defaultvalnorm=\"0.25\"/>", false).mData ==
                0.25f);

    // mDefault is the expected value in mData and mReset the expected mResetValue. They are
    // separate because a missing default_item and resetvalnorm make them differ.
    struct Case
    {
        const char* mLabel;
        std::string mXml;
        float mDefault;
        float mReset;
    };
    const std::string five = "<item text=\"a\"/><item text=\"b\"/><item text=\"c\"/><item text=\"d\"/><item text=\"e\"/>";
    // With n items, default_item i gives i / (n - 1): item 2 of five is 2 / 4 = 0.5, item 2 of
    // three is 2 / 2 = 1. A single item gives 0, where the division would be 0 / 0. Without
    // default_item the value is 0, but the reset value keeps its 0.5. defaultvalnorm="0.3"
    // replaces the 1 / 4 from default_item in both fields, while resetvalnorm changes the reset
    // value alone.
    const Case cases[] = {
        {"5 items, default_item 2", "<param name=\"A\"" + kP + " default_item=\"2\">" + five + "</param>", 0.5f, 0.5f},
        {"3 items, default_item 2", "<param name=\"A\"" + kP + " default_item=\"2\"><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/></param>", 1.0f, 1.0f},
        {"3 items, default_item 1", "<param name=\"A\"" + kP + " default_item=\"1\"><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/></param>", 0.5f, 0.5f},
        {"1 item", "<param name=\"A\"" + kP + " default_item=\"0\"><item text=\"a\"/></param>", 0.0f, 0.0f},
        {"no default_item", "<param name=\"A\"" + kP + ">" + five + "</param>", 0.0f, 0.5f},
        {"defaultvalnorm after items", "<param name=\"A\"" + kP + " default_item=\"1\" defaultvalnorm=\"0.3\">" + five + "</param>", 0.3f, 0.3f},
        {"resetvalnorm", "<param name=\"A\"" + kP + " default_item=\"4\" resetvalnorm=\"0.2\">" + five + "</param>", 1.0f, 0.2f},
    };
    for (const Case& c : cases)
    {
        const ParamDescriptor d = Read(c.mXml);
        EXPECT_TRUE(d.mIsDiscrete) << c.mLabel;
        // The value is compared exactly and the reset value with a tolerance, so a change in how
        // the default is computed can fail here through rounding alone.
        EXPECT_TRUE(d.mData == c.mDefault) << c.mLabel;
        EXPECT_FLOAT_EQ(d.mResetValue, c.mReset) << c.mLabel;
    }
    // rfind with position 0 can match at the start and nowhere else, so a result of 0 means
    // "begins with". Five items make 0 to 4 the valid range.
    EXPECT_EQ(ReadError("<param name=\"A\"" + kP + " default_item=\"-1\">" + five + "</param>").rfind(
                  "default_item -1 out of range for A (0 to 4)", 0),
              0u);
}

// Checks the text and the processor value that each item or range of items produces, then the
// messages for items that cannot be mapped.
TEST_F(ParamNodeTest, ItemsAndTheirProcessorValues)
{
    // mTexts and mValues run in parallel: entry i of both belongs to the i-th item after ranges
    // are expanded.
    struct Case
    {
        const char* mLabel;
        std::string mItems;
        std::vector<std::string> mTexts;
        std::vector<std::uint32_t> mValues;
    };
    // An item without processorvalue takes its position in the list. In the third case a gets 0, b
    // is given 9, and the range continues with 2 and 3, not with 10. first-processor-value makes a
    // range count from that number instead: 10 and 11 after x. A range may run downwards, its text
    // is put before each number, and "7.0" is accepted because it is a whole number.
    const Case cases[] = {
        {"enumeration", "<item text=\"a\"/><item text=\"b\"/><item text=\"c\"/>", {"a", "b", "c"}, {0, 1, 2}},
        {"given values", "<item text=\"a\" processorvalue=\"5\"/><item text=\"b\" processorvalue=\"7.0\"/>", {"a", "b"}, {5, 7}},
        {"counter after a given value", "<item text=\"a\"/><item text=\"b\" processorvalue=\"9\"/><item from=\"1\" to=\"2\"/>",
         {"a", "b", "1", "2"}, {0, 9, 2, 3}},
        {"descending range", "<item from=\"3\" to=\"1\" text=\"Ch \"/>", {"Ch 3", "Ch 2", "Ch 1"}, {0, 1, 2}},
        {"range with first value", "<item text=\"x\"/><item from=\"1\" to=\"2\" first-processor-value=\"10\"/>",
         {"x", "1", "2"}, {0, 10, 11}},
        {"256 characters", "<item text=\"" + std::string(256, 'a') + "\"/>", {std::string(256, 'a')}, {0}},
    };
    for (const Case& c : cases)
    {
        const ParamDescriptor d = Read("<param name=\"A\"" + kP + ">" + c.mItems + "</param>");
        EXPECT_EQ(d.mItems, c.mTexts) << c.mLabel;
        EXPECT_EQ(d.mDiscreteProcessorValues, c.mValues) << c.mLabel;
    }

    // The exception and the log carry different wording for the same failure: the exception names
    // the parameter A, the log entry starts with "item". Both are checked.
    LogCapture log;
    EXPECT_EQ(ReadError("<param name=\"A\"" + kP + "><item text=\"a\" processorvalue=\"2.5\"/></param>")
                  .rfind("A uses a non int discrete value, the items should be mapped to int values for the processor", 0),
              0u);
    EXPECT_TRUE(log.Contains("item uses a non int discrete value, the items should be mapped to int values for the processor"));

    // A given value followed by an item without one is refused for a transmitted parameter. The
    // opposite order passes in the table above, and so does a range after a given value.
    const std::string missing = "<item text=\"a\" processorvalue=\"4\"/><item text=\"b\"/>";
    EXPECT_EQ(ReadError("<param name=\"A\"" + kP + ">" + missing + "</param>")
                  .rfind("Attribute (processorvalue) required not defined", 0),
              0u);
    // The 108 spaces after the line break are part of the logged message, so reformatting that
    // message breaks this check.
    EXPECT_TRUE(log.Contains("item uses item without specifying the value for the processor\n" + std::string(108, ' ') +
                             "If you prefer to have automatic values use just never set the processor value for any "
                             "of the items and values will be starting at zero like an enumeration "));
    // Not sent to an engine parameter: the item takes the counter.
    const ParamDescriptor local = Read("<param name=\"A\"" + kInternal + ">" + missing + "</param>");
    // The second item gets 1, its position in the list, and not 5, the number after the given 4.
    EXPECT_EQ(local.mDiscreteProcessorValues, (std::vector<std::uint32_t>{4, 1}));

    // One character over the limit; the last case of the table shows that 256 characters still
    // pass.
    EXPECT_EQ(ReadError("<param name=\"A\"" + kP + "><item text=\"" + std::string(257, 'a') + "\"/></param>")
                  .rfind("Item too long ", 0),
              0u);
    // Which attribute is missed depends on the kind of item: without from it is text, with from it
    // is to.
    EXPECT_EQ(ReadError("<param name=\"A\"" + kP + "><item/></param>").rfind("Attribute (text) required not defined", 0),
              0u);
    EXPECT_EQ(ReadError("<param name=\"A\"" + kP + "><item from=\"1\"/></param>").rfind("Attribute (to) required not defined", 0),
              0u);
}

// Covers items taken from named lists instead of inline item elements.
TEST_F(ParamNodeTest, ItemListReferences)
{
    // Two lists of different length and with different values, so a mix-up between them shows in
    // the checks below.
    mLists["Two"] = ContentLoader::ItemListEntry{nullptr, {"x", "y"}, {3, 4}};
    mLists["Three"] = ContentLoader::ItemListEntry{nullptr, {"a", "b", "c"}, {0, 1, 2}};
    const ParamDescriptor d = Read("<param name=\"A\"" + kP +
                                   "><item_list name=\"Two\" version=\"1\"/><item_list name=\"Three\" version=\"2\"/>"
                                   "<item text=\"ignored\"/></param>");
    // Of several references the last one supplies the current items, and the inline item after
    // them is dropped.
    EXPECT_EQ(d.mItems, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(d.mVersionedItemLists.size(), 2u);
    // Each reference with a version is also kept in document order, with its own texts and
    // processor values.
    EXPECT_EQ(d.mVersionedItemLists[0], (SVersionedItemList{"1", {"x", "y"}, {3, 4}}));
    EXPECT_EQ(d.mVersionedItemLists[1].mVersion, "2");
    const ParamDescriptor unversioned = Read("<param name=\"A\"" + kP + "><item_list name=\"Two\"/></param>");
    // Without a version attribute no versioned entry is recorded.
    EXPECT_TRUE(unversioned.mVersionedItemLists.empty());
    EXPECT_EQ(ReadError("<param name=\"A\"" + kP + "><item_list name=\"Four\"/></param>").rfind("Item List Four not existing", 0),
              0u);
}

// Lists elements that must be refused, with the beginning of the message each one gives.
TEST_F(ParamNodeTest, AttributeRules)
{
    struct Case
    {
        const char* mLabel;
        std::string mXml;
        // Some rules hold for one kind of parameter only: datasize is refused on a VST parameter,
        // while midiassignable="1" and VST flags are refused on an internal one.
        bool mIsVst;
        std::string mError;
    };
    // Several rules look at the presence of an attribute, not its value: mappable="0" still needs
    // mapping_param, and optimizeload="0" still conflicts with ignoreonload. Values that merely
    // state the default, such as bypass="0" or automatable="1", are errors as well. The "stoi"
    // cases rely on the what() text of the standard library, which the standard leaves to the
    // implementation.
    const Case cases[] = {
        {"no name", "<param" + kP + "/>", true, "Attribute (name) required not defined"},
        {"no processor instance", "<param name=\"A\" processor_paramname=\"a\"/>", true,
         "Attribute (processor_instance) required not defined"},
        {"unknown processor", "<param name=\"A\" processor_instance=\"Z\" processor_paramname=\"a\"/>", true,
         "Processor name not defined Z"},
        {"no engine name", "<param name=\"A\" processor_instance=\"P\"/>", true,
         "Param A] A ProcessorParamName is mandatory, with one of the following choice: SAME_AS_VST_NAME, "
         "DONT_TRANSMIT_TO_ENGINE, engine param name"},
        {"bad boolean", "<param name=\"A\"" + kP + " resetable=\"yes\"/>", true,
         "Invalid argument for attribute resetable in node A: required 0 or 1 instead of : yes"},
        {"data on a vst parameter", "<param name=\"A\"" + kP + " datasize=\"4\"/>", true,
         "Param Data not allowed in vst params A"},
        {"variable size while transmitted", "<param name=\"A\"" + kP + " datasize=\"4\" variablesize=\"1\"/>", false,
         "A: variablesize param MUST have transmittedtoprocessor=\"0\""},
        {"midiassignable on internal", "<param name=\"A\"" + kP + " midiassignable=\"1\"/>", false,
         "An internal parameter cannot be midiassignable : A"},
        {"mappable without mapping_param", "<param name=\"A\"" + kP + " mappable=\"0\"/>", true,
         "Attribute (mapping_param) required not defined"},
        {"both mapping roles", "<param name=\"A\"" + kP + " is_mapping_param=\"1\" is_mapping_amount_param=\"1\"/>", true,
         "Param A can't have is_mapping_param and is_mapping_amount_param at the same time."},
        {"macro name with mapping role", "<param name=\"A\"" + kP + " is_mapping_amount_param=\"1\" is_macro_name_param=\"1\"/>", true,
         "Param A can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param at the same time."},
        {"macro name on a float", "<param name=\"A\"" + kP + " is_macro_name_param=\"1\"/>", true,
         "Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)"},
        {"mapping without bounds", "<param name=\"A\"" + kP + " mapping=\"PotA\"/>", true,
         "Attribute (mapping-min) required not defined"},
        {"mapping without maximum", "<param name=\"A\"" + kP + " mapping-min=\"1\"/>", true,
         "Attribute (mapping-max) required not defined"},
        {"unknown curve", "<param name=\"A\"" + kP + " mapping=\"Hertz\" mapping-min=\"0\" mapping-max=\"1\"/>", true,
         "Potard Mapping not found Hertz"},
        {"two vst flags", "<param name=\"A\"" + kP + " vstnoflag=\"1\" bypass=\"1\"/>", true,
         "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive."},
        {"vst flag on internal", "<param name=\"A\"" + kP + " bypass=\"1\"/>", false,
         "Internal parameter A can't have vst flags."},
        {"vstnoflag 0", "<param name=\"A\"" + kP + " vstnoflag=\"0\"/>", true, "Useless parameters vstnoflag"},
        {"bypass 0", "<param name=\"A\"" + kP + " bypass=\"0\"/>", true, "Useless parameters bypass"},
        {"automatable 1", "<param name=\"A\"" + kP + " automatable=\"1\"/>", true, "Useless parameters CanAutomate"},
        {"midicc 0", "<param name=\"A\"" + kP + " midicc=\"0\"/>", true, "Useless parameters IsMidiCCHelper"},
        {"unknown unit", "<param name=\"A\"" + kP + " unit=\"Hertz\"/>", true, "Unit not defined Hertz for param A"},
        {"optimizesave with optimizesaveload", "<param name=\"A\"" + kP + " optimizesave=\"1\" optimizesaveload=\"1\"/>", true,
         "A: Can't have optimizesave if optimizesaveload is present."},
        {"optimizeload with optimizesaveload", "<param name=\"A\"" + kP + " optimizeload=\"1\" optimizesaveload=\"1\"/>", true,
         "A: Can't have optimizeload if optimizesaveload is present."},
        {"optimizeload on ignored", "<param name=\"A\"" + kP + " ignoreonload=\"1\" optimizeload=\"0\"/>", true,
         "A: Can't have optimizeload and ignoreonload on a parameter."},
        {"optimizesaveload on ignored", "<param name=\"A\"" + kP + " ignoreonload=\"1\" optimizesaveload=\"0\"/>", true,
         "A: Can't have optimizeload and ignoreonload on a parameter."},
        {"transmitted file indexer", "<param name=\"A\"" + kP + " is_file_indexer=\"1\"/>", false,
         "A: file indexer param MUST have transmittedtoprocessor=\"0\""},
        {"sample object with engine name", "<param name=\"A\"" + kP + " is_audio_sample_object=\"1\"/>", false,
         "A: audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\""},
        {"stream not a number", "<param name=\"A\"" + kP + " stream=\"many\"/>", true, "stoi"},
        {"singleid beyond int", "<param name=\"A\"" + kP + " singleid=\"99999999999\"/>", true, "stoi"},
    };
    for (const Case& c : cases)
    {
        const std::string error = ReadError(c.mXml, c.mIsVst);
        // An element that reads without an error yields an empty text. It fails here too, because
        // none of the expected beginnings is empty.
        EXPECT_TRUE(StartsWith(error, c.mError)) << c.mLabel << ": " << error;
    }
}

// Checks what accepted attributes leave in the descriptor, including the flags and fields they
// change without being named after them.
TEST_F(ParamNodeTest, FlagsAndFields)
{
    struct Case
    {
        const char* mLabel;
        std::string mAttributes;
        std::string mHost;
        // A function for each case, since the cases look at different fields and a shared expected
        // value would not fit them.
        std::function<void(const ParamDescriptor&)> mCheck;
    };
    // A parameter without VST attributes has flag value 1. automatable="0" turns that into 2, or
    // into 0 for the host named in the second case. isprogramchange="1" replaces it with 32768,
    // while bypass keeps it: 65536 + 1 = 65537. isprogramchange="0" is accepted, unlike
    // bypass="0", and midicc="yes" shows that this attribute is not held to 0 or 1.
    const std::vector<Case> cases = {
        {"automatable 0", " automatable=\"0\"", "", [](const ParamDescriptor& d) { EXPECT_EQ(d.mVstFlags, 2u); }},
        {"automatable 0 in PreSonus", " automatable=\"0\"", "PreSonus VST3 Host",
         [](const ParamDescriptor& d) { EXPECT_EQ(d.mVstFlags, 0u); }},
        {"isprogramchange 0", " isprogramchange=\"0\"", "", [](const ParamDescriptor& d) { EXPECT_EQ(d.mVstFlags, 1u); }},
        {"isprogramchange 1", " isprogramchange=\"1\"", "",
         [](const ParamDescriptor& d) { EXPECT_EQ(d.mVstFlags, 32768u); }},
        {"midicc", " midicc=\"yes\"", "", [](const ParamDescriptor& d) { EXPECT_EQ(d.mVstFlags, 16u); }},
        {"bypass", " bypass=\"1\"", "", [](const ParamDescriptor& d) { EXPECT_EQ(d.mVstFlags, 65537u); }},
        {"noUnit", " unit=\"noUnit\"", "", [](const ParamDescriptor& d) {
             // noUnit gives the same number as leaving the attribute out, and its text is not kept
             // as a unit name.
             EXPECT_EQ(d.mUnit, 9u);
             EXPECT_EQ(d.mUnitName, "");
         }},
        {"unit s-ms", " unit=\"s-ms\"", "", [](const ParamDescriptor& d) {
             EXPECT_EQ(d.mUnit, 8u);
             EXPECT_EQ(d.mUnitName, "s-ms");
         }},
        {"preferences and state", " savedinpreffile=\"1\" savedinstate=\"1\"", "", [](const ParamDescriptor& d) {
             // savedinpreffile takes the parameter out of the presets, where it is saved by
             // default, and sets kNotSetModified without the attribute of that name.
             EXPECT_TRUE(d.HasFlag(ParamFlags::kSavedInState));
             EXPECT_TRUE(d.HasFlag(ParamFlags::kSavedInPrefFile));
             EXPECT_FALSE(d.HasFlag(ParamFlags::kSavedInPreset));
             EXPECT_TRUE(d.HasFlag(ParamFlags::kNotSetModified));
         }},
        {"notsetmodified", " notsetmodified=\"1\"", "", [](const ParamDescriptor& d) {
             // The full comparison shows that both default saving flags are gone and not just that
             // the new flag is there.
             EXPECT_EQ(d.mFlags, ParamFlags::kNotSetModified | ParamFlags::kTransmittedToProcessor);
         }},
        {"optimizesaveload", " optimizesaveload=\"1\" resetonload=\"1\" hide-on-mono=\"1\"", "",
         [](const ParamDescriptor& d) {
             // One attribute sets both the save and the load flag, which is why AttributeRules
             // refuses it together with either single one.
             EXPECT_TRUE(d.HasFlag(ParamFlags::kOptimizeSave));
             EXPECT_TRUE(d.HasFlag(ParamFlags::kOptimizeLoad));
             EXPECT_TRUE(d.HasFlag(ParamFlags::kResetOnLoad));
             EXPECT_TRUE(d.HasFlag(ParamFlags::kHideOnMono));
         }},
        {"mapping bounds only", " mapping-min=\"20\" mapping-max=\"20000\"", "", [](const ParamDescriptor& d) {
             EXPECT_EQ(d.mMapping.mMin, 20.0f);
             EXPECT_EQ(d.mMapping.mMax, 20000.0f);
             // Bounds without a named curve map linearly: 20 + 0.5 * (20000 - 20) = 10010.
             EXPECT_FLOAT_EQ(d.mMapping.NormalizedToValue(0.5f), 10010.0f);
             EXPECT_EQ(d.mMapping.mPrecision, -1);
         }},
        {"finetune without precision", " mapping-min=\"0\" mapping-max=\"1\" mapping-precision-finetune=\"5\"", "",
         [](const ParamDescriptor& d) {
             // The fine-tune precision has no effect unless mapping-precision is given as well;
             // both stay at -1.
             EXPECT_EQ(d.mMapping.mPrecision, -1);
             EXPECT_EQ(d.mMapping.mPrecisionFinetune, -1);
         }},
        {"finetune -1", " mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"10\" mapping-precision-finetune=\"-1\"",
         "", [](const ParamDescriptor& d) {
             EXPECT_EQ(d.mMapping.mPrecision, 10);
             // A fine-tune value of -1 falls back to the normal precision, here 10, whereas 100 in
             // the next case is taken as it is.
             EXPECT_EQ(d.mMapping.mPrecisionFinetune, 10);
         }},
        {"finetune 100", " mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"10\" mapping-precision-finetune=\"100\"",
         "", [](const ParamDescriptor& d) { EXPECT_EQ(d.mMapping.mPrecisionFinetune, 100); }},
        {"mappable 0", " mappable=\"0\" mapping_param=\"M\" nb_mapping=\"3\" mapped_slot=\"2\"", "",
         [](const ParamDescriptor& d) {
             EXPECT_FALSE(d.mMappable);
             EXPECT_EQ(d.mMappingParamName, "M");
             EXPECT_EQ(d.mNbMapping, 3u);
             EXPECT_EQ(d.mMappedSlot, 2);
             // The mere presence of mappable turns this on, even with the value 0. The next case
             // shows the reverse: map_assignable="1" without mappable has no effect.
             EXPECT_TRUE(d.mMapAssignable);
         }},
        {"map_assignable without mappable", " map_assignable=\"1\"", "",
         [](const ParamDescriptor& d) { EXPECT_FALSE(d.mMapAssignable); }},
        {"mapping role", " is_mapping_param=\"1\" notsetmodified=\"1\"", "", [](const ParamDescriptor& d) {
             EXPECT_TRUE(d.mIsMappingParam);
             // The mapping role makes the parameter a 4-byte data parameter although no datasize
             // is given. The size is asserted first because the next check reads four bytes.
             ASSERT_EQ(d.mData.GetDataSize(), 4u);
             // Compared as raw bytes: read as a float, this pattern is a NaN, which is not equal
             // even to itself.
             EXPECT_EQ(std::memcmp(d.mData.GetData(), "\xff\xff\xff\xff", 4), 0);
             EXPECT_FALSE(d.HasFlag(ParamFlags::kSavedInState)); // notsetmodified comes later
         }},
        {"stream and listener", " stream=\"7\" enginelistener=\"1\" singleid=\"12\" vstunitid=\"3\"", "",
         [](const ParamDescriptor& d) {
             // The single stream attribute sets both the switch and the id.
             EXPECT_TRUE(d.mIsStream);
             EXPECT_EQ(d.mStreamId, 7);
             EXPECT_TRUE(d.mEngineListener);
             EXPECT_EQ(d.mSingleId, 12);
             EXPECT_EQ(d.mVstUnitId, 3);
         }},
    };
    for (const Case& c : cases)
    {
        // The checks inside the lambdas carry no label of their own; the trace adds it to each
        // failure message.
        SCOPED_TRACE(c.mLabel);
        c.mCheck(Read("<param name=\"A\"" + kP + c.mAttributes + "/>", true, c.mHost));
    }
}

// Covers the data parameters whose initial bytes come from their role and not from datasize: a
// file indexer, an audio sample object and an audio sample path.
TEST_F(ParamNodeTest, SpecialDataParameters)
{
    // Pairs an extra attribute with the expected number of paths. A count of 0 gives the same 16
    // as no attribute, so it does not make an indexer without room.
    for (const std::pair<std::string, std::int32_t>& c :
         {std::pair<std::string, std::int32_t>{"", 16}, {" indexer_max_paths_count=\"4\"", 4},
          {" indexer_max_paths_count=\"0\"", 16}})
    {
        const ParamDescriptor d = Read("<param name=\"F\"" + kInternal + " is_file_indexer=\"1\"" + c.first + "/>", false);
        EXPECT_TRUE(d.HasFlag(ParamFlags::kFileIndexer));
        // The role alone makes the size variable. That agrees with the rule in AttributeRules that
        // such a parameter must have transmittedtoprocessor="0".
        EXPECT_TRUE(d.HasFlag(ParamFlags::kVariableSize));
        // Reading the default bytes back through the indexer class checks that they form a usable
        // record, without writing its layout into the test.
        const Corvane::WrapperLib::FilePathIndexer indexer(reinterpret_cast<const char*>(d.mData.GetData()),
                                                           static_cast<std::uint32_t>(d.mData.GetDataSize()));
        EXPECT_EQ(indexer.GetMaxPaths(), c.second) << c.first;
        EXPECT_EQ(indexer.GetId(), -1);
    }

    // The expected bytes are a serialized default-constructed sample, so the test follows the
    // format when the serializer changes.
    const std::string record =
        Corvane::JuceCorvaneLib::SerializeAudioSample(Corvane::JuceCorvaneLib::ISamplesManager::AudioSample());
    // A sample object is accepted with either way of having no engine parameter: transmission
    // switched off, or the marker as the engine name.
    for (const std::string& binding : {std::string(kInternal),
                                       std::string(" processor_instance=\"P\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"")})
    {
        const ParamDescriptor d = Read("<param name=\"S\"" + binding + " is_audio_sample_object=\"1\"/>", false);
        EXPECT_TRUE(d.HasFlag(ParamFlags::kAudioSampleObject));
        EXPECT_TRUE(d.HasFlag(ParamFlags::kVariableSize));
        // The length is passed explicitly because the record may contain zero bytes, at which a
        // plain C string would end.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.mData.GetData()), d.mData.GetDataSize()), record);
    }

    const ParamDescriptor path = Read("<param name=\"S\"" + kInternal + " is_audio_sample_path=\"1\"/>", false);
    EXPECT_TRUE(path.HasFlag(ParamFlags::kAudioSamplePath));
    EXPECT_EQ(path.mData.GetDataSize(), 260u);
    // Index 259 is the last of the 260 bytes; a zero there leaves the default path text
    // terminated.
    EXPECT_EQ(path.mData.GetData()[259], 0);
}

// Checks how IDX_ references are replaced by the number that follows the named block in a
// parameter name.
TEST_F(ParamNodeTest, BlockIndexReferences)
{
    struct Case
    {
        std::string mText;
        std::string mName;
        // Added to the number found: -1 turns block numbers that start at 1 into indexes that
        // start at 0.
        std::int32_t mOffset;
        std::string mResult; // or the error's beginning
    };
    // In the first case Env is followed by 3 in the name, and 3 - 1 gives "2". Leading zeros
    // vanish (007 gives 7), and 0 - 1 gives -1 without clamping. For OscA_Osc2 the search goes
    // past the first Osc, which has no digit behind it. A block name ends at an underscore or at
    // the next IDX, so "IDXIDX_OscIDX_Env" keeps its first IDX as text and appends 4 and 5.
    const Case cases[] = {
        {"IDX_Env", "Osc2_Env3_Level", -1, "2"},
        {"Mod_IDX_Osc_IDX_Env", "Osc2_Env3_Level", 0, "Mod_2_3"},
        {"IDX_Osc", "Osc007_Level", 0, "7"},
        {"IDX_Osc", "Osc0_Level", -1, "-1"},
        {"IDX_Osc", "OscA_Osc2", 0, "2"},
        {"IDXIDX_OscIDX_Env", "Osc4Env5", 0, "IDX45"},
        {"abc", "Osc2", 0, "abc"},
        {"ID", "Osc2", 0, "ID"},
        {"IDX_", "Osc2", 0, "Empty block name in 'IDX_' for parameter Osc2"},
        {"IDX_Osc", "Osc_Level", 0, "Couldn't find idx in block Osc for parameter Osc_Level"},
        {"IDX_Osc", "LevelOsc", 0, "Bad block index for parameter LevelOsc: "},
        {"IDX_Osc", "Osc99999999999", 0, "Bad block index for parameter Osc99999999999: 99999999999"},
    };
    for (const Case& c : cases)
    {
        std::string result;
        // Result and error text go into the same string, so one table can hold both kinds of case.
        try
        {
            result = ContentLoader::ResolveBlockIndexes(c.mText, c.mName, c.mOffset);
        }
        catch (const Corvane::CException& e)
        {
            result = e.what();
        }
        EXPECT_TRUE(StartsWith(result, c.mResult)) << c.mText << " / " << c.mName << ": " << result;
        // A text without a parenthesis must match in full; by prefix alone, "70" would pass for
        // "7". Messages that contain one are left at the prefix check.
        if (result.find('(') == std::string::npos)
        {
            EXPECT_EQ(result, c.mResult);
        }
    }
    // References inside a block instance, resolved against the composed name.
    const ParamDescriptor d = mLoader.ReadParam(
        Parse("<param name=\"Level\"" + kP + " singleid=\"IDX_Osc\" mappable=\"1\" mapping_param=\"Map_IDX_Osc\"/>"), mLists,
        true, "", "Osc3", "Osc3", "", true, false);
    // The composed name is Osc3_Level. singleid resolves with an offset of -1, giving 3 - 1 = 2,
    // while the mapping name below keeps the number 3 as written.
    EXPECT_EQ(d.mSingleId, 2);
    EXPECT_EQ(d.mMappingParamName, "Map_3");
}

// Checks the name, display name and engine name of parameters generated from blocks, where each of
// the three follows its own prefix rules.
TEST_F(ParamNodeTest, BlockExpansionNames)
{
    const std::string p = " processor_instance=\"P\"";
    // Builds a section with one parameter before the block, two in it and one after it. The given
    // attributes go into the block tag. Inside the block paramid counts from 0 for each instance;
    // outside it is the index in the table, so Out has 1 + 2 * 2 = 5.
    auto section = [&](const std::string& inBlockAttributes) {
        return "<vst><param name=\"Master\"" + p + " processor_paramname=\"MASTER\"/>"
               "<block name=\"Osc\" display_name=\"Oscillator\" nbblock=\"2\" block_procname=\"OSC\"" +
               inBlockAttributes + ">"
               "<param name=\"Level\" paramid=\"0\"" + p + " processor_paramname=\"LEVEL\"/>"
               "<param name=\"Tune\" paramid=\"1\"" + p + " processor_paramname=\"SAME_AS_VST_NAME\"/>"
               "</block><param name=\"Out\" paramid=\"5\"" + p + " processor_paramname=\"OUT\"/></vst>";
    };
    struct Expected
    {
        std::string mName;
        std::string mDisplay;
        std::string mEngine;
    };
    const auto table = ReadSection(section(""));
    // Names join with an underscore, display names with a space. The engine name gets
    // block_procname plus the number as its prefix, except for SAME_AS_VST_NAME, which takes over
    // the finished name: Osc1_Tune and not OSC1_Tune.
    const Expected worked[] = {{"Master", "Master", "MASTER"},
                               {"Osc1_Level", "Oscillator1 Level", "OSC1_LEVEL"},
                               {"Osc1_Tune", "Oscillator1 Tune", "Osc1_Tune"},
                               {"Osc2_Level", "Oscillator2 Level", "OSC2_LEVEL"},
                               {"Osc2_Tune", "Oscillator2 Tune", "Osc2_Tune"},
                               {"Out", "Out", "OUT"}};
    // Stops the test on a wrong count, because the loop below reads all six indexes.
    ASSERT_EQ(table->GetVstParamCount(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(table->GetDescriptor(i).mName, worked[i].mName);
        EXPECT_EQ(table->GetDescriptor(i).mDisplayName, worked[i].mDisplay);
        EXPECT_EQ(table->GetDescriptor(i).mProcessorParamName, worked[i].mEngine);
    }

    // mFirstLevel and mSecondLevel are the expected names of Level in the first and second block
    // instance.
    struct Variant
    {
        const char* mLabel;
        std::string mAttributes;
        Expected mFirstLevel;
        Expected mSecondLevel;
    };
    // The number in block1_name or block2_name is the position of the instance counted from 1,
    // independent of firstblock: with firstblock="5", block1_name still renames the first
    // instance. It changes the parameter name alone; display and engine names keep the number.
    // underscore="0" removes the separator from the parameter and engine names but not the space
    // in the display name.
    const Variant variants[] = {
        {"firstblock 0", " firstblock=\"0\"", {"Osc0_Level", "Oscillator0 Level", "OSC0_LEVEL"},
         {"Osc1_Level", "Oscillator1 Level", "OSC1_LEVEL"}},
        {"block2_name", " block2_name=\"Sub\"", {"Osc1_Level", "Oscillator1 Level", "OSC1_LEVEL"},
         {"Sub_Level", "Oscillator2 Level", "OSC2_LEVEL"}},
        {"block2_displayname", " block2_displayname=\"Second\"", {"Osc1_Level", "Oscillator1 Level", "OSC1_LEVEL"},
         {"Osc2_Level", "Second Level", "OSC2_LEVEL"}},
        {"underscore 0", " underscore=\"0\"", {"Osc1Level", "Oscillator1 Level", "OSC1LEVEL"},
         {"Osc2Level", "Oscillator2 Level", "OSC2LEVEL"}},
        {"firstblock 5", " firstblock=\"5\" block1_name=\"First\"", {"First_Level", "Oscillator5 Level", "OSC5_LEVEL"},
         {"Osc6_Level", "Oscillator6 Level", "OSC6_LEVEL"}},
    };
    for (const Variant& v : variants)
    {
        const auto t = ReadSection(section(v.mAttributes));
        // Index 0 is Master and each instance adds two parameters, so Level stands at 1 for the
        // first instance and at 3 for the second.
        EXPECT_EQ(t->GetDescriptor(1).mName, v.mFirstLevel.mName) << v.mLabel;
        EXPECT_EQ(t->GetDescriptor(1).mDisplayName, v.mFirstLevel.mDisplay) << v.mLabel;
        EXPECT_EQ(t->GetDescriptor(1).mProcessorParamName, v.mFirstLevel.mEngine) << v.mLabel;
        EXPECT_EQ(t->GetDescriptor(3).mName, v.mSecondLevel.mName) << v.mLabel;
        EXPECT_EQ(t->GetDescriptor(3).mDisplayName, v.mSecondLevel.mDisplay) << v.mLabel;
        EXPECT_EQ(t->GetDescriptor(3).mProcessorParamName, v.mSecondLevel.mEngine) << v.mLabel;
    }

    // Engine prefix rules without block_procname.
    const std::string plain = "<vst><block name=\"Osc\" nbblock=\"2\"%><param name=\"Level\"" + p +
                              " processor_paramname=\"LEVEL\"/></block></vst>";
    // Works on a copy, so the percent sign stays in the template for the next call.
    auto withAttributes = [&](const std::string& inAttributes) {
        std::string text = plain;
        text.replace(text.find('%'), 1, inAttributes);
        return text;
    };
    // Without block_procname the block name and number form the engine prefix. With
    // block_procname_no_prefix the engine name stays bare, so both instances have the same one.
    EXPECT_EQ(ReadSection(withAttributes(""))->GetDescriptor(0).mProcessorParamName, "Osc1_LEVEL");
    EXPECT_EQ(ReadSection(withAttributes(" block_procname_no_prefix=\"1\""))->GetDescriptor(1).mProcessorParamName,
              "LEVEL");

    // One instance: no number, whatever firstblock says.
    const auto single = ReadSection(withAttributes(" firstblock=\"7\" display_name=\"Oscillator\"").replace(
        withAttributes(" firstblock=\"7\" display_name=\"Oscillator\"").find("nbblock=\"2\""), 11, "nbblock=\"1\""));
    // The 11 characters replaced above are exactly nbblock="2". The position is searched in a
    // second string built from the same attributes, so it fits the first one.
    ASSERT_EQ(single->GetVstParamCount(), 1u);
    EXPECT_EQ(single->GetDescriptor(0).mName, "Osc_Level");
    EXPECT_EQ(single->GetDescriptor(0).mDisplayName, "Oscillator Level");

    // An empty display_name gives no prefix; nested instances join without separator under underscore 0.
    const auto nested = ReadSection(
        "<vst><block name=\"Osc\" nbblock=\"1\" display_name=\"\" underscore=\"0\"><block name=\"Env\" nbblock=\"2\" "
        "firstblock=\"2\"><param name=\"Level\" display_name=\"Lvl\"" + p + " processor_paramname=\"L\"/><param name=\"\"" +
        p + " processor_paramname=\"E\"/></block></block></vst>");
    // One outer instance times two inner ones times two parameters makes 4.
    ASSERT_EQ(nested->GetVstParamCount(), 4u);
    // Osc has a single instance and so no number, and its underscore="0" joins it directly to
    // Env2. The inner block keeps its own underscore before Level.
    EXPECT_EQ(nested->GetDescriptor(0).mName, "OscEnv2_Level");
    EXPECT_EQ(nested->GetDescriptor(0).mDisplayName, "Env2 Lvl");
    // An empty parameter name adds no trailing underscore, so the name is the block prefix alone.
    EXPECT_EQ(nested->GetDescriptor(1).mName, "OscEnv2");
    // Index 3 is the second parameter of the second inner instance, numbered 3 because firstblock
    // is 2.
    EXPECT_EQ(nested->GetDescriptor(3).mName, "OscEnv3");

    // nbblock 0 or no number: no instance; the counting pass still visits the inner blocks.
    for (const char* count : {"0", "-3", "many"})
    {
        // Here "many" counts as no instances and does not throw, unlike stream="many" in
        // AttributeRules. C must then be at index 0, which shows that the skipped block took up no
        // index.
        const auto none = ReadSection("<vst><block name=\"B\" nbblock=\"" + std::string(count) + "\"><param name=\"A\"" +
                                      p + " processor_paramname=\"a\"/></block><param name=\"C\"" + p +
                                      " processor_paramname=\"c\"/></vst>");
        ASSERT_EQ(none->GetVstParamCount(), 1u) << count;
        EXPECT_EQ(none->GetDescriptor(0).mName, "C");
    }
}

// Covers errors that show up when a whole section is read, and the counting of parameters.
TEST_F(ParamNodeTest, SectionErrors)
{
    const std::string p = " processor_instance=\"P\" processor_paramname=\"x\"";
    struct Case
    {
        const char* mLabel;
        std::string mXml;
        std::string mError;
    };
    // A block's paramid must be the next free index: after one parameter that is 1, so 5 reports a
    // missing id and 0 a duplicate. An inner block lacking nbblock fails even inside a block with
    // no instances, because counting still visits it. Two instances named X both produce X_L,
    // which is refused. A negative firstblock is an error too, although std::stoul by itself
    // accepts a minus sign.
    const Case cases[] = {
        {"block paramid ahead", "<vst><param name=\"A\"" + p + "/><block name=\"Osc\" paramid=\"5\" nbblock=\"1\"><param name=\"L\"" + p + "/></block></vst>",
         "Missing param id 1 (Block Osc has id 5)"},
        {"block paramid of the previous parameter",
         "<vst><param name=\"A\"" + p + "/><block name=\"Osc\" paramid=\"0\" nbblock=\"1\"><param name=\"L\"" + p + "/></block></vst>",
         "Duplicate param id 0 in Block Osc"},
        {"inner block without nbblock", "<vst><block name=\"B\" nbblock=\"0\"><block name=\"C\"/></block></vst>",
         "Attribute (nbblock) required not defined"},
        {"block without name", "<vst><block nbblock=\"1\"/></vst>", "Attribute (name) required not defined"},
        {"bad underscore", "<vst><block name=\"B\" nbblock=\"1\" underscore=\"2\"/></vst>",
         "Invalid argument for attribute underscore in node block: required 0 or 1 instead of : 2"},
        {"bad firstblock", "<vst><block name=\"B\" nbblock=\"1\" firstblock=\"-1\"/></vst>", "stoul"},
        {"same name twice", "<vst><block name=\"B\" nbblock=\"2\" block1_name=\"X\" block2_name=\"X\"><param name=\"L\"" + p + "/></block></vst>",
         "X_L: duplicate parameter name."},
        {"item in a section", "<vst><item text=\"a\"/></vst>", "Node not enabled item under parent vst"},
        {"params in a block", "<vst><block name=\"B\" nbblock=\"1\"><params/></block></vst>", "Node not enabled params under parent block"},
    };
    for (const Case& c : cases)
    {
        // Stays empty when nothing is thrown, and the prefix check below then fails the case.
        std::string error;
        try
        {
            ReadSection(c.mXml);
        }
        catch (const std::exception& e)
        {
            error = e.what();
        }
        EXPECT_TRUE(StartsWith(error, c.mError)) << c.mLabel << ": " << error;
    }

    // Counting: the section and every block instance, and the room reserved for the generated ones.
    std::map<const ContentLoader::XmlNode*, std::uint64_t> counts;
    const ContentLoader::XmlNode* node = Parse(
        "<vst><param name=\"A\"/><block name=\"B\" nbblock=\"3\"><param name=\"x\"/><block name=\"C\" nbblock=\"2\">"
        "<param name=\"y\"/></block></block><other/></vst>");
    // Block C adds 2 * 1 and x adds 1, which makes 3 for each of the three instances of B, plus A:
    // 10 in all. The element named other adds nothing, and counting does not need the processor
    // attributes that reading requires.
    EXPECT_EQ(ContentLoader::CountParamsInNode(node, counts), 1u + 3u * (1u + 2u));
    // One entry each for the section, B and C: the map is keyed by node, not by instance.
    EXPECT_EQ(counts.size(), 3u);
    const auto table = ReadSection("<vst><param name=\"A\"" + p + "/></vst>");
    // Tested as a lower bound, since a vector may allocate more than was reserved.
    EXPECT_GE(table->GetVstParamDescriptors().capacity(), 1u + 17u);
}

} // namespace ParamNode_test
} // namespace
