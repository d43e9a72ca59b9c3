/*
 * Pins the text format of presets, favourites and playlists, and how the reader treats old,
 * truncated and malformed input. The format tests build a value, compare the written text with a
 * string assembled by hand, read it back and compare the fields through the ExpectSame helpers.
 * One worked example serves as reference value, as reference text and as the prefilled target that
 * a refused read must leave alone. Archives of older class versions come from text files in the
 * golden folder.
 */
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetDataSerialization.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"

#include "jucecorvanelib/tests/Preset/PresetTestSupport.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;

namespace {

// 22 is the byte length of the signature after it. 10 is the library version, the highest one
// accepted, as the bad-header cases expect 11 to be refused.
const std::string kHeader = "22 serialization::archive 10";

// A string token as the format writes it: byte length, one blank, the bytes.
std::string S(const std::string& inText)
{
    // "Dark" becomes 4 Dark. An empty string becomes 0 and a blank, so with the separator that
    // follows, two blanks stand in a row, as in the worked example.
    return std::to_string(inText.size()) + " " + inText;
}

std::string Serialize(const PresetData& inPreset)
{
    std::ostringstream text;
    SerializePreset(text, inPreset);
    return text.str();
}

// Reads into a fresh preset, so a field the text does not hold keeps its default. An exception is
// not caught here and fails the calling test.
PresetData Deserialize(const std::string& inText)
{
    std::istringstream stream(inText);
    PresetData preset;
    DeserializePreset(stream, preset);
    return preset;
}

// The identities' fields that equality leaves out must survive too.
void ExpectSameIdentity(const PresetDataId& inExpected, const PresetDataId& inActual)
{
    EXPECT_EQ(inExpected, inActual);
    EXPECT_EQ(inExpected.mVariation, inActual.mVariation);
    EXPECT_EQ(inExpected.mProductIds, inActual.mProductIds);
    EXPECT_EQ(inExpected.mProductTag, inActual.mProductTag);
    EXPECT_EQ(inExpected.mMetadata, inActual.mMetadata);
}

// Float values compared bit for bit, so NaN and the sign of zero count.
void ExpectSameValues(const std::map<std::string, float>& inExpected, const std::map<std::string, float>& inActual)
{
    // The loop tests only the expected iterator for its end, so the sizes must agree first.
    // ASSERT_EQ returns from this helper alone; the calling test goes on with the failure
    // recorded. Both maps are sorted, so walking them in step pairs equal keys.
    ASSERT_EQ(inExpected.size(), inActual.size());
    for (auto expected = inExpected.begin(), actual = inActual.begin(); expected != inExpected.end();
         ++expected, ++actual)
    {
        EXPECT_EQ(expected->first, actual->first);
        EXPECT_EQ(std::memcmp(&expected->second, &actual->second, sizeof(float)), 0)
            << expected->first << ": " << expected->second << " vs " << actual->second;
    }
}

// The preset's own identity and its children go through ExpectSameIdentity, because operator==
// leaves out some fields. The lists in mSlotChildren are compared by operator== alone.
void ExpectSamePreset(const PresetData& inExpected, const PresetData& inActual)
{
    ExpectSameIdentity(inExpected.mId, inActual.mId);
    ExpectSameValues(inExpected.mValues, inActual.mValues);
    EXPECT_EQ(inExpected.mStringValues, inActual.mStringValues);
    ASSERT_EQ(inExpected.mChildren.size(), inActual.mChildren.size());
    for (std::size_t i = 0; i < inExpected.mChildren.size(); ++i)
        ExpectSameIdentity(inExpected.mChildren[i], inActual.mChildren[i]);
    EXPECT_EQ(inExpected.mSlotChildren, inActual.mSlotChildren);
}

// Sets only a few fields, so the reference text also pins the defaults of the rest, such as the
// type Unknown and the variation -1.
PresetData WorkedExample()
{
    PresetData preset;
    preset.mId.mName = "Init";
    preset.mId.mPack = "User";
    preset.mId.mTimeLastSave = 86400;
    preset.mId.mInstrumentVersion = "1.1.0.388";
    preset.mValues["Gain"] = 0.5f;
    return preset;
}

// After the header, 0 7 0 7 holds the preambles of preset and identity, each ending in class
// version 7. An empty list still has its count and element version. Near the end, 0 0 1 0 0 0 4
// Gain 0.5 is the map preamble, count 1, element version 0, the pair preamble and the entry. The
// last 0 0 is the empty mStringValues, whose map type had its preamble at the metadata.
const std::string kWorkedExample = "22 serialization::archive 10 0 7 0 7 4 Init 4 User 0 0  7 Unknown 0 0 0 0 0 0 0  "
                                   "86400 9 1.1.0.388 0 0 0 0 -1 0 0 0  0 0 0 0 0 0 0 7 0 0 0 0 0 0 1 0 0 0 4 Gain "
                                   "0.5 0 0\n";

struct SFloatCase
{
    float mValue;
    const char* mToken;
};

// Each token must read back to the same value without spelling out the exact binary one:
// 123456.789f is written as 123456.79. The table includes both ends of the range, the smallest
// denormal, negative zero and the non-finite values, where formatting and parsing most easily go
// wrong.
const SFloatCase kFloatCases[] = {
    {0.5f, "0.5"},
    {1.0f, "1"},
    {0.1f, "0.1"},
    {123456.789f, "123456.79"},
    {2.5e-7f, "2.5e-07"},
    {0.000001f, "1e-06"},
    {-0.0f, "-0"},
    {1e10f, "1e+10"},
    {std::numeric_limits<float>::max(), "3.4028235e+38"},
    {std::numeric_limits<float>::lowest(), "-3.4028235e+38"},
    {std::numeric_limits<float>::min(), "1.1754944e-38"},
    {std::numeric_limits<float>::denorm_min(), "1.4012985e-45"},
    {std::numeric_limits<float>::infinity(), "inf"},
    {-std::numeric_limits<float>::infinity(), "-inf"},
    {std::numeric_limits<float>::quiet_NaN(), "nan"},
};

// Checks the worked example and every float token in whatever locale is current.
void CheckLocaleIndependence()
{
    EXPECT_EQ(Serialize(WorkedExample()), kWorkedExample);
    EXPECT_EQ(Deserialize(kWorkedExample), WorkedExample());
    for (const SFloatCase& c : kFloatCases)
    {
        std::ostringstream text;
        TextOArchive out(text);
        out & c.mValue;
        out.Finish();
        EXPECT_EQ(text.str(), kHeader + " " + c.mToken + "\n");

        std::istringstream in(text.str());
        TextIArchive archive(in);
        float read = 0.0f;
        archive & read;
        // The token nan holds no payload, and NaN is unequal even to itself, so only the kind of
        // value is checked. For the others the bit compare tells -0 from 0, which == would not.
        if (std::isnan(c.mValue))
            EXPECT_TRUE(std::isnan(read)) << c.mToken;
        else
            EXPECT_EQ(std::memcmp(&read, &c.mValue, sizeof(float)), 0) << c.mToken;
    }
}

} // namespace

TEST(PresetArchive, WorkedExampleByteForByte)
{
    const std::string text = Serialize(WorkedExample());
    EXPECT_EQ(text.size(), 168u);
    EXPECT_EQ(text, kWorkedExample);
    ExpectSamePreset(WorkedExample(), Deserialize(text));
}

TEST(PresetArchive, FloatTokensAndTheirReading)
{
    CheckLocaleIndependence();
}

// The C library's locale (what printf and strtof read) and the global C++ locale of a host.
TEST(PresetArchive, CommaDecimalLocalesChangeNothing)
{
    TOLVA_IN_COMMA_LOCALE(comma);
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // Shows that the comma locale is really in force for C++ streams too; otherwise the check
    // below would prove nothing. The worked example holds both probe numbers, 0.5 and 86400, so a
    // decimal comma or a grouping point would change its text.
    std::ostringstream probe;
    probe << 0.5 << ' ' << 86400;
    ASSERT_EQ(probe.str(), "0,5 86.400");
    CheckLocaleIndependence();
    // The version-0 text-to-float conversion keeps reading a point.
    float value = 0.0f;
    EXPECT_TRUE(detail::ConvertVersion0Value("0.25", value));
    EXPECT_EQ(value, 0.25f);
}

// A class or collection type has its preamble once per archive, at its first object. Filling every
// field and nesting identities in lists makes a missing or repeated preamble shift the text.
TEST(PresetArchive, MultiWithEveryFieldHasEachPreambleOnce)
{
    PresetData preset;
    PresetDataId& id = preset.mId;
    // The constructor takes pack, name, type, designer and mode, while the archive has name, pack,
    // instrument, designer, type. The strings all differ, so a swap shows.
    id = PresetDataId("Pack", "Big", "Pad", "Sam", 1);
    id.mInstrumentId = 1;
    id.mCharacteristics = {"Dark", "Soft"};
    id.mFactory = true;
    id.mFavorite = true;
    id.mComment = "c";
    id.mTimeLastSave = 18446744073709551615ull;
    id.mInstrumentVersion = "2.0";
    id.mVariation = 2;
    id.mReservedFlags = {7, 0, 255};
    id.mProductIds = {-1, 2147483647};
    id.mProductTag = "t";
    id.mMetadata = {{"SampleDuration", "10"}, {"k", ""}};
    PresetDataId child("P1", "One", "Bass", "", 0);
    child.mInstrumentId = 30;
    child.mCharacteristics = {"Hard"};
    child.mProductIds = {3};
    child.mMetadata = {{"m", "v"}};
    preset.mChildren = {child, PresetDataId()};
    preset.mSlotChildren = {{PresetDataId("Q", "Part", "Keys", "", 0)}, {}};
    preset.mValues = {{"_Slot1_Gain", 0.25f}, {"_Slot2_Gain", -1.5f}};
    // The bytes include zeros, so the length 4 is given explicitly; the literal alone would end at
    // the first zero. The map sorts by byte value, which puts Name before _Slot1___HW_Mapped__Gain
    // in the text: N is 0x4E, the underscore 0x5F.
    preset.mStringValues = {{"_Slot1___HW_Mapped__Gain", std::string("\x05\0\0\0", 4)}, {"Name", "a b\nc"}};

    const std::string expected =
        kHeader +
        // preset preamble, identity preamble
        " 0 7 0 7"
        // mId: name, pack, instrument, designer, type
        " " + S("Big") + " " + S("Pack") + " 1 " + S("Sam") + " " + S("Pad") +
        // characteristics: list preamble, count, element version, items
        " 0 0 2 0 " + S("Dark") + " " + S("Soft") +
        // factory, favourite, comment, time, instrument version, flags, mode, variation
        " 1 1 " + S("c") + " 18446744073709551615 " + S("2.0") + " 7 0 255 1 2" +
        // product ids (no preamble), tag
        " 2 0 -1 2147483647 " + S("t") +
        // metadata: map preamble, count, element version, pair preamble before the first pair
        " 0 0 2 0 0 0 " + S("SampleDuration") + " " + S("10") + " " + S("k") + " " + S("") +
        // mChildren: list preamble, count, element version 7, identities without preamble
        " 0 0 2 7 " + S("One") + " " + S("P1") + " 30 " + S("") + " " + S("Bass") + " 1 0 " + S("Hard") +
        " 0 0 " + S("") + " 0 " + S("") + " 0 0 0 0 -1 1 0 3 " + S("") + " 1 0 " + S("m") + " " + S("v") +
        " " + S("") + " " + S("") + " 0 " + S("") + " " + S("Unknown") + " 0 0 0 0 " + S("") + " 0 " + S("") +
        " 0 0 0 0 -1 0 0 " + S("") + " 0 0" +
        // mSlotChildren: preamble, count 2, element version 0; inner lists without preamble
        " 0 0 2 0 1 7 " + S("Part") + " " + S("Q") + " 0 " + S("") + " " + S("Keys") + " 0 0 0 0 " + S("") +
        " 0 " + S("") + " 0 0 0 0 -1 0 0 " + S("") + " 0 0" + " 0 7" +
        // mValues: map preamble, count, element version, pair preamble
        " 0 0 2 0 0 0 " + S("_Slot1_Gain") + " 0.25 " + S("_Slot2_Gain") + " -1.5" +
        // mStringValues: the map and pair types had their preambles at the metadata
        " 2 0 " + S("Name") + " " + S("a b\nc") + " " + S("_Slot1___HW_Mapped__Gain") + " " +
        std::string("4 \x05\0\0\0", 6) + "\n";
    const std::string text = Serialize(preset);
    EXPECT_EQ(text, expected);
    ExpectSamePreset(preset, Deserialize(text));
}

TEST(PresetArchive, RoundTripsOfPresets)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct SCase
    {
        const char* mWhat;
        PresetData mPreset;
    };
    std::vector<SCase> cases;
    cases.push_back({"default", PresetData()});
    {
        PresetData preset;
        preset.mId = PresetDataId("", "", "", "", 0);
        preset.mStringValues = {{"", ""}, {" ", "  "}};
        preset.mValues = {{"", 0.0f}};
        cases.push_back({"empty strings and blanks", preset});
    }
    {
        PresetData preset;
        preset.mId = PresetDataId("Päck ✓", "Nàme\nwith\r\nbreaks ", "Typ\te", " lead", 2);
        preset.mId.mComment = std::string("nul\0inside", 10);
        // The 4 counts a zero byte, 0xff, a newline and a blank. 0xff cannot occur in UTF-8, so
        // strings must pass through as plain bytes, without any text conversion.
        preset.mStringValues = {{"ключ", "значение"}, {"bytes", std::string("\0\xff\n ", 4)}};
        cases.push_back({"UTF-8, control characters and raw bytes", preset});
    }
    {
        PresetData preset;
        preset.mValues = {{"max", std::numeric_limits<float>::max()},
                          {"lowest", std::numeric_limits<float>::lowest()},
                          {"min", std::numeric_limits<float>::min()},
                          {"denorm", std::numeric_limits<float>::denorm_min()},
                          {"negzero", -0.0f},
                          {"third", 1.0f / 3.0f},
                          {"inf", inf},
                          {"-inf", -inf},
                          {"nan", std::numeric_limits<float>::quiet_NaN()}};
        preset.mId.mInstrumentId = std::numeric_limits<std::int32_t>::min();
        preset.mId.mVariation = std::numeric_limits<std::int32_t>::max();
        preset.mId.mMode = -7;
        cases.push_back({"float and integer extremes, non-finite values", preset});
    }
    {
        PresetData preset;
        preset.mChildren.resize(3);
        preset.mChildren[1].mMetadata = {{"a", "b"}};
        preset.mSlotChildren = {{}, {PresetDataId(), PresetDataId("x", "y", "z", "w", 1)}, {}};
        cases.push_back({"children without values", preset});
    }
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        const std::string text = Serialize(c.mPreset);
        ExpectSamePreset(c.mPreset, Deserialize(text));
        // Writing what was read gives the same bytes.
        EXPECT_EQ(Serialize(Deserialize(text)), text);
    }
}

TEST(PresetArchive, SideRecordsAndPlaylists)
{
    PresetDataFactoryModified favourite;
    favourite.mFavorite = true;
    std::ostringstream info;
    WriteArchive(info, favourite);
    EXPECT_EQ(info.str(), kHeader + " 0 7 1\n");

    SPlaylists playlists;
    SPlaylistInfo live;
    live.mIndex = 3;
    live.mName = "Live";
    SPresetInfo entry;
    entry.mIndex = 0;
    entry.mPresetPath = "Tolva-Pre/User/Basics/Init";
    live.mPresets = {entry};
    SPlaylistInfo empty;
    empty.mIndex = 4;
    empty.mName = "Empty";
    playlists.mPlaylists = {live, empty};
    std::ostringstream text;
    WriteArchive(text, playlists);
    // The text starts with 0 1 for the playlists, 0 0 for the list type, count 2 and element
    // version 1. The first playlist has its preamble 0 1, its name and index 3, then its entry
    // list as 0 0 1 1 and the entry with preamble 0 1, path and index 0. The second playlist needs
    // no preamble: after its name and index 4, the closing 0 1 is an empty list with element
    // version 1.
    EXPECT_EQ(text.str(), kHeader + " 0 1 0 0 2 1 0 1 " + S("Live") + " 3 0 0 1 1 0 1 " +
                              S("Tolva-Pre/User/Basics/Init") + " 0 " + S("Empty") + " 4 0 1\n");

    SPlaylists read;
    std::istringstream in(text.str());
    ReadArchive(in, read);
    ASSERT_EQ(read.mPlaylists.size(), 2u);
    EXPECT_EQ(read.mPlaylists[0].mName, "Live");
    EXPECT_EQ(read.mPlaylists[0].mIndex, 3);
    ASSERT_EQ(read.mPlaylists[0].mPresets.size(), 1u);
    EXPECT_EQ(read.mPlaylists[0].mPresets[0].mPresetPath, entry.mPresetPath);
    EXPECT_EQ(read.mPlaylists[1].mName, "Empty");
    EXPECT_TRUE(read.mPlaylists[1].mPresets.empty());
}

TEST(PresetArchive, ClassVersionEightIsRefused)
{
    struct SCase
    {
        std::string mText;
        const char* mMessage;
    } cases[] = {
        {kHeader + " 0 8 0 7 4 Init 4 User 0 0  7 Unknown 0 0 0 0 0 0 0  0 0  0 0 0 0 -1 0 0 0  0 0 0 0\n",
         "PresetData version 8 is too high. Can't read preset."},
        {kHeader + " 0 7 0 8 4 Init 4 User 0 0  7 Unknown 0 0 0 0 0 0 0  0 0  0 0 0 0 -1 0 0 0  0 0 0 0\n",
         "PresetDataId version 8 is too high. Can't read preset."},
    };
    for (const SCase& c : cases)
    {
        // Filled beforehand, so the last check shows whether the reader wrote any field before it
        // met the version. In the second case the preset's version 7 is accepted first and the
        // identity's 8 is refused after it.
        PresetData preset = WorkedExample();
        std::istringstream in(c.mText);
        try
        {
            DeserializePreset(in, preset);
            ADD_FAILURE() << "no exception for " << c.mMessage;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), c.mMessage);
        }
        EXPECT_EQ(preset, WorkedExample()) << "a refused read changes nothing";
    }
}

TEST(PresetArchive, BadHeadersAndNewerLibraries)
{
    using EKind = PresetArchiveException::EKind;
    // The kind tells what stopped the reader. Text that ends too early is a stream error. A wrong
    // length or wrong bytes are a signature error, even when the length does not fit into 64 bits.
    // Versions 11 and 2^32 - 1 are numbers but unsupported, while -1 is malformed.
    const struct
    {
        std::string mText;
        EKind mKind;
    } cases[] = {
        {"", EKind::kInputStreamError},
        {"garbage", EKind::kInvalidSignature},
        {"22 serialization::archivX 10 0 7", EKind::kInvalidSignature},
        {"21 serialization::archiv 10 0 7", EKind::kInvalidSignature},
        {"99999999999999999999999 serialization::archive 10", EKind::kInvalidSignature},
        {"22 serialization::archive", EKind::kInputStreamError},
        {"22 serialization::archive 11 0 7", EKind::kUnsupportedVersion},
        {"22 serialization::archive 4294967295 0 7", EKind::kUnsupportedVersion},
        {"22 serialization::archive -1 0 7", EKind::kMalformed},
    };
    for (const auto& c : cases)
    {
        std::istringstream in(c.mText);
        PresetData preset;
        try
        {
            DeserializePreset(in, preset);
            ADD_FAILURE() << "accepted: " << c.mText;
        }
        catch (const PresetArchiveException& error)
        {
            EXPECT_EQ(error.Kind(), c.mKind) << c.mText;
        }
    }
}

// Holds the worked example without the number after each count: an empty list with preamble is 0 0
// 0 instead of 0 0 0 0, and the value map starts 0 0 1 0 0 instead of 0 0 1 0 0 0. Reading one
// number too many would shift everything after it.
TEST(PresetArchive, LibraryVersionsUpToThreeHaveNoElementVersions)
{
    // Collections carry their count only.
    const std::string text = std::string("22 serialization::archive 3") + " 0 7 0 7 " + S("Init") + " " + S("User") +
                             " 0 " + S("") + " " + S("Unknown") +
                             " 0 0 0"          // characteristics: preamble, count
                             " 0 0 " + S("") + // factory, favourite, comment
                             " 86400 " + S("1.1.0.388") + " 0 0 0 0 -1" +
                             " 0 " + S("") + // product ids, tag
                             " 0 0 0"        // metadata
                             " 0 0 0"        // children
                             " 0 0 0"        // per-child lists
                             " 0 0 1 0 0 " + S("Gain") + " 0.5" +
                             " 0\n";
    ExpectSamePreset(WorkedExample(), Deserialize(text));
}

TEST(PresetArchive, LyingCountsAndLengthsEndWithTheInput)
{
    // This is 2^64 - 1. Memory reserved by such a count would fail with a standard library
    // exception, not the PresetArchiveException expected below, so elements have to be read until
    // the input runs out.
    const std::string huge = "18446744073709551615";
    const std::string cases[] = {
        // a name of 2^64-1 bytes
        kHeader + " 0 7 0 7 " + huge + " Init",
        // a characteristics list of 2^64-1 entries
        kHeader + " 0 7 0 7 4 Init 4 User 0 0  7 Unknown 0 0 " + huge + " 0 1 a",
        // a value map of 2^64-1 entries
        kHeader + " 0 7 0 7 4 Init 4 User 0 0  7 Unknown 0 0 0 0 0 0 0  86400 9 1.1.0.388 0 0 0 0 -1 0 0 0  0 0 "
                  "0 0 0 0 0 7 0 0 0 0 0 0 " +
            huge + " 0 0 0 4 Gain 0.5",
        // a token that never ends
        kHeader + " 0 7 0 7 " + std::string(100000, '7'),
        // an integer beyond 32 bits
        kHeader + " 0 7 0 7 4 Init 4 User 4294967296",
    };
    for (const std::string& text : cases)
    {
        std::istringstream in(text);
        PresetData preset;
        EXPECT_THROW(DeserializePreset(in, preset), PresetArchiveException) << text.substr(0, 120);
    }
}

// The lists of one archive hold so many elements together, however they are spread: a flood of
// small elements is refused at the count that passes the bound, before its elements are read.
TEST(PresetArchive, ElementsPastTheArchivesBoundAreRefusedWhereverTheyAre)
{
    // With an even bound 2h, h - 8 values and h - 8 children make 2h - 16 elements and are
    // accepted. h + 1 of each make 2h + 2 and are refused, though neither list passes the bound
    // alone.
    const std::size_t half = static_cast<std::size_t>(kMaxArchiveElements / 2);
    auto preset = [](std::size_t inValues, std::size_t inChildren, std::size_t inProductIds) {
        PresetData made;
        made.mId = PresetDataId("User", "Flood", "", "", 0);
        for (std::size_t i = 0; i < inValues; ++i)
            made.mValues["v" + std::to_string(i)] = 0.5f;
        made.mChildren.resize(inChildren);
        made.mId.mProductIds.assign(inProductIds, 1);
        return made;
    };
    const struct
    {
        const char* mWhat;
        PresetData mPreset;
        bool mAccepted;
    } cases[] = {
        {"values and children at the bound together", preset(half - 8, half - 8, 0), true},
        {"one list past the bound", preset(0, 0, kMaxArchiveElements + 1), false},
        {"two lists past it together", preset(half + 1, half + 1, 0), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // The bound applies to reading only: this call stands outside the try block, so the
        // oversized presets must be written without an exception.
        const std::string text = Serialize(c.mPreset);
        if (c.mAccepted)
        {
            EXPECT_EQ(Deserialize(text).mValues.size(), c.mPreset.mValues.size());
            continue;
        }
        std::istringstream in(text);
        PresetData read;
        try
        {
            DeserializePreset(in, read);
            ADD_FAILURE() << "accepted";
        }
        catch (const PresetArchiveException& e)
        {
            // Other read errors have the same exception type, so the message has to show that this
            // refusal came from the bound.
            EXPECT_NE(std::string(e.what()).find("list elements"), std::string::npos) << e.what();
        }
    }
}

TEST(PresetArchive, TruncatedAndMutatedInputOnlyThrows)
{
    PresetData multi;
    multi.mId.mMetadata = {{"a", "b"}};
    multi.mChildren.resize(2);
    multi.mSlotChildren.resize(2);
    multi.mValues = {{"x", 0.5f}, {"y", 1.0f}};
    multi.mStringValues = {{"s", "t u"}};
    const std::string valid[] = {kWorkedExample, Serialize(multi)};

    // Tries each prefix from the empty one to two characters short of the whole. For the 168
    // characters of the worked example these are lengths 0 to 166, and only 165 and 166 may read
    // as complete.
    for (const std::string& text : valid)
        for (std::size_t length = 0; length + 1 < text.size(); ++length)
        {
            // Cutting inside the final blank-separated token can still leave a readable number.
            const std::string prefix = text.substr(0, length);
            std::istringstream in(prefix);
            PresetData preset = WorkedExample();
            try
            {
                DeserializePreset(in, preset);
                EXPECT_GE(length, text.size() - 3) << "a truncated archive read as complete: " << prefix;
            }
            catch (const std::exception&)
            {
                EXPECT_EQ(preset, WorkedExample());
            }
        }

    // The fixed seed and plain remainders, instead of library distributions, give the same inputs
    // on every run, so a failure can be repeated.
    std::mt19937 random(15);
    const char alphabet[] = "0123456789 -\n9e.nainf";
    for (int round = 0; round < 4000; ++round)
    {
        std::string text = valid[round % 2];
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e)
        {
            // The divisor cannot reach 0: four edits erase at most 4 * 8 = 32 characters, and both
            // starting texts are much longer.
            const std::size_t at = random() % text.size();
            switch (random() % 3)
            {
            case 0:
                text[at] = alphabet[random() % (sizeof(alphabet) - 1)];
                break;
            case 1:
                // Inside or before a number this makes a small length or count huge: 4 Init can
                // become 999999994 Init.
                text.insert(at, "99999999");
                break;
            default:
                text.erase(at, 1 + random() % 8);
                break;
            }
        }
        std::istringstream in(text);
        PresetData preset;
        try
        {
            // An edited text may still be a valid archive, so a normal return passes as well as an
            // exception. The test fails on a crash or on an exception not derived from
            // std::exception.
            DeserializePreset(in, preset);
        }
        catch (const std::exception&)
        {
        }
    }
    for (int round = 0; round < 2000; ++round)
    {
        // The valid header carries the random bytes past the signature and version checks; without
        // it, hardly any round would reach the preset itself.
        std::string text = kHeader + " ";
        const std::size_t length = random() % 200;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(static_cast<char>(random() % 256));
        std::istringstream in(text);
        PresetData preset;
        try
        {
            DeserializePreset(in, preset);
        }
        catch (const std::exception&)
        {
        }
    }
}

TEST(PresetArchive, AFailingOutputStreamThrows)
{
    std::ostringstream failed;
    failed.setstate(std::ios::badbit);
    EXPECT_THROW(SerializePreset(failed, WorkedExample()), PresetArchiveException);

    // A stream that fails while writing.
    struct SFullBuffer : std::streambuf
    {
        // The buffer has no put area, so the very first character comes here and is refused. The
        // stream then only sets an error bit, so the writer must look at the stream state to
        // throw.
        int overflow(int) override { return traits_type::eof(); }
    } full;
    std::ostream stream(&full);
    try
    {
        SerializePreset(stream, WorkedExample());
        ADD_FAILURE() << "no exception";
    }
    catch (const PresetArchiveException& error)
    {
        EXPECT_EQ(error.Kind(), PresetArchiveException::EKind::kOutputStreamError);
    }
}

// Hand-made archives of every class version ever written (preset and identity at the same
// version); each reads as that version holds and is written back at class version 7.
TEST(PresetArchive, EveryOlderClassVersionReads)
{
    const std::filesystem::path folder = presettest::GoldenFolder();
    for (int version = 0; version <= 7; ++version)
    {
        SCOPED_TRACE("class version " + std::to_string(version));
        const std::string text = testsupport::ReadFile((folder / ("preset-v" + std::to_string(version) + ".txt")).string());
        ASSERT_FALSE(text.empty());
        const PresetData preset = Deserialize(text);
        const PresetDataId& id = preset.mId;

        // Starts from the defaults and adds each field from the version that holds it, so a field
        // missing in an older version must come out at its default. Flags and mode are the
        // exception to a steady growth: they are set at version 0, at their defaults at version 1
        // and set again from version 2.
        PresetDataId expected;
        expected.mName = "Warm";
        expected.mSoundDesigner = "Ann Lee";
        expected.mType = "Percussive";
        if (version == 0)
        {
            expected.mFactory = true;
            expected.mPack = "Factory";
            expected.mReservedFlags = {0, 1, 1};
            expected.mMode = 1;
        }
        else
        {
            expected.mPack = "Basics";
            expected.mInstrumentId = 30;
            expected.mCharacteristics = {"Dark", "Soft"};
            expected.mFavorite = true;
            expected.mComment = "two\nlines";
            expected.mTimeLastSave = 86400;
            expected.mInstrumentVersion = "1.0";
        }
        if (version >= 2)
        {
            expected.mReservedFlags = {1, 2, 3};
            expected.mMode = 1;
        }
        if (version >= 4)
            expected.mVariation = 1;
        if (version >= 5)
        {
            expected.mProductIds = {5, -6};
            expected.mProductTag = "tag";
        }
        if (version >= 6)
            expected.mMetadata = {{"SampleDuration", "1500"}};
        ExpectSameIdentity(expected, id);

        ASSERT_EQ(preset.mChildren.size(), 1u);
        EXPECT_EQ(preset.mChildren[0].mName, "Kid");
        EXPECT_EQ(preset.mChildren[0].mPack, version == 0 ? "User" : "Kids");
        EXPECT_EQ(preset.mSlotChildren.size(), version >= 3 ? 1u : 0u);

        std::map<std::string, float> values = {{"Gain", 0.5f}, {"Level", 0.25f}};
        std::map<std::string, std::string> strings = {{"Text", "hello world"}};
        if (version == 0)
        {
            // Version 0 gives three more floats. C stays a string because abc is not a number, and
            // it replaces the Text entry of the later versions.
            values.insert({{"A", 0.25f}, {"B", 1000.0f}, {"D", 2.0f}});
            strings = {{"C", "abc"}};
        }
        ExpectSameValues(values, preset.mValues);
        EXPECT_EQ(strings, preset.mStringValues);

        const std::string rewritten = Serialize(preset);
        // Searching backwards from position 0 can match only at the start, so this tests a prefix:
        // the header, class version 7 for both classes, then the name.
        EXPECT_EQ(rewritten.rfind(kHeader + " 0 7 0 7 4 Warm ", 0), 0u) << rewritten;
        ExpectSamePreset(preset, Deserialize(rewritten));
        if (version == 7)
        {
            EXPECT_EQ(rewritten, text) << "the current version is written as it was read";
        }
    }
}

TEST(PresetArchive, OldIdentityVersionsKeepFieldsTheyDoNotHold)
{
    // Version 6 with a sample duration of 0 adds no metadata.
    std::string text = testsupport::ReadFile(
        (presettest::GoldenFolder() / "preset-v6.txt").string());
    // The first match belongs to the preset's own identity, which comes before the children. Only
    // that one becomes 0; the child keeps its 1500, which shows that a nonzero duration in the
    // same text still turns into metadata.
    const std::size_t at = text.find(" 1500 ");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 6, " 0 ");
    const PresetData preset = Deserialize(text);
    EXPECT_TRUE(preset.mId.mMetadata.empty());
    EXPECT_EQ(preset.mChildren.at(0).mMetadata.at("SampleDuration"), "1500");
}

TEST(PresetArchive, Version0ValuesConvertLikeTheStandardConversion)
{
    // White space before the number is skipped and text after it ignored, so a newline with -3.5x
    // gives -3.5, and 0x10 is read as hexadecimal 16. 1e99 is beyond the float range and is
    // refused, while the word inf converts.
    const struct
    {
        const char* mText;
        bool mConverts;
        float mValue;
    } cases[] = {
        {"0.25", true, 0.25f}, {"1e3", true, 1000.0f}, {" 2", true, 2.0f},   {"\n-3.5x", true, -3.5f},
        {"0x10", true, 16.0f}, {"inf", true, INFINITY}, {"abc", false, 0.0f}, {"", false, 0.0f},
        {"1e99", false, 0.0f}, {"-", false, 0.0f},
    };
    for (const auto& c : cases)
    {
        // No case yields this value, so a refused conversion that still wrote to its output, even
        // a 0, would be noticed.
        float value = -123.0f;
        EXPECT_EQ(detail::ConvertVersion0Value(c.mText, value), c.mConverts) << c.mText;
        if (c.mConverts)
            EXPECT_EQ(value, c.mValue) << c.mText;
        else
            EXPECT_EQ(value, -123.0f) << c.mText;
    }
    float nan = 0.0f;
    EXPECT_TRUE(detail::ConvertVersion0Value("nan", nan));
    EXPECT_TRUE(std::isnan(nan));
}
