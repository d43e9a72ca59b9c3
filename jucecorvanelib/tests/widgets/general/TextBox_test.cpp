#include "jucecorvanelib/src/widgets/general/TextBox.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
namespace TextBox_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MinimalShared;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;

constexpr std::uint32_t kParam = 9;

class TextJournal : public DeclarativeUI::ISmartComponentListener
{
public:
    TextJournal() : ISmartComponentListener("text journal") {}
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentTextChanged(SmartComponent* inComponent) override
    {
        mEvents.push_back("changed " + static_cast<TextBox*>(inComponent)->GetCommittedText());
    }
    void onSmartComponentTextValidated(SmartComponent*, bool inValidated) override
    {
        mEvents.push_back(inValidated ? "return" : "escape");
    }
    std::vector<std::string> mEvents;
};

struct BoxFixture
{
    explicit BoxFixture(const std::string& inXml)
    {
        XmlSnippet snippet(inXml);
        box.reset(TextBox::Create(snippet.Root(), "box", shared.mShared));
        box->setSize(100, 20);
        box->UpdateAfterChildrenLoading();
        box->AddListener(&journal);
        recorder.Listen<void(const std::string&)>(*box, "TextChanged");
        recorder.Listen<void()>(*box, "ReturnKeyPressed");
        recorder.Listen<void()>(*box, "EscapeKeyPressed");
        recorder.Listen<void()>(*box, "SetEllipsized");
        recorder.Listen<void()>(*box, "SetNotEllipsized");
    }

    // Typing (or pasting) at the caret, then the editor's change notice.
    void Type(const std::string& inText)
    {
        box->GetEditor().insertTextAtCaret(juce::String::fromUTF8(inText.c_str()));
        box->textEditorTextChanged(box->GetEditor());
    }

    MinimalShared shared;
    std::unique_ptr<TextBox> box;
    TextJournal journal;
    SignalRecorder recorder;
};

TEST(TextBox, DataTypesRestrictTypingAndNormaliseCommits)
{
    struct Case
    {
        const char* mType;
        const char* mInput;
        bool mTyped; // typed into the editor, else given to SetText
        const char* mCommitted;
        const char* mLog;
    };
    const Case cases[] = {
        {"string", "a/b:c", true, "a/b:c", ""},
        {"filename", "a/b:c*?\"<>|\\d", true, "abcd", ""},
        {"filename", "a/b:c", false, "abc", ""},
        {"limited-string", u8"x\u00e9!y (z)", true, "xy (z)", ""},
        {"hex", "x", false, "", "the text entered in textbox is non hexadecimal : x"},
        {"hex", "ff", true, "0xff", ""},
        {"hex", "0x1F", false, "0x1f", ""},
        {"hex", "zz", true, "", ""}, // nothing typeable
        {"dec", "007", true, "7", ""},
        {"dec", "12ab3", true, "123", ""},
        {"dec", "99999999999", false, "4294967295", ""},
        {"dec", "99999999999999999999999", false, "4294967295", "the integer entered in textbox is too big : 99999999999999999999999."},
        {"dec", "abc", false, "", "the text entered in textbox is non decimal : abc"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.mType) + " " + test.mInput);
        ScopedGuiLog log;
        BoxFixture fixture(std::string("<textbox editable=\"1\" data-type=\"") + test.mType + "\"/>");
        if (test.mTyped)
            fixture.Type(test.mInput);
        else
            fixture.box->SetText(test.mInput);
        EXPECT_EQ(fixture.box->GetCommittedText(), test.mCommitted);
        EXPECT_EQ(fixture.box->GetEditorText(), test.mCommitted);
        if (*test.mLog)
        {
            EXPECT_TRUE(log.Contains(test.mLog)) << log.Text();
        }
    }
}

TEST(TextBox, MaxLengthLimitsPasteAndCommit)
{
    BoxFixture fixture("<textbox editable=\"1\" data-type=\"filename\" max-length=\"3\"/>");
    fixture.Type("ab");
    fixture.Type("cdef");
    EXPECT_EQ(fixture.box->GetCommittedText(), "abc");
    fixture.box->SetText("wxyz/");
    EXPECT_EQ(fixture.box->GetCommittedText(), "wxy");

    BoxFixture plain("<textbox editable=\"1\" max-length=\"2*2\"/>");
    plain.box->SetText("abcdef");
    EXPECT_EQ(plain.box->GetCommittedText(), "abcd");
}

TEST(TextBox, ImmediateAndOnReturnCommits)
{
    {
        BoxFixture fixture("<textbox editable=\"1\"/>");
        fixture.Type("a");
        fixture.Type("b");
        EXPECT_EQ(fixture.box->GetCommittedText(), "ab");
        EXPECT_EQ(fixture.journal.mEvents, (std::vector<std::string>{"changed a", "changed ab"}));
        fixture.box->SetText("ab"); // the same text: nothing
        EXPECT_EQ(fixture.journal.mEvents.size(), 2u);
        EXPECT_EQ(fixture.recorder.Events(), (std::vector<std::string>{"TextChanged(a)", "TextChanged(ab)"}));
    }
    {
        BoxFixture fixture("<textbox editable=\"1\" immediate-text-update=\"0\"/>");
        fixture.box->SetText("old");
        fixture.journal.mEvents.clear();
        fixture.recorder.Clear();
        fixture.Type("er");
        EXPECT_EQ(fixture.box->GetCommittedText(), "old");
        EXPECT_TRUE(fixture.journal.mEvents.empty());
        fixture.box->textEditorEscapeKeyPressed(fixture.box->GetEditor());
        EXPECT_EQ(fixture.box->GetEditorText(), "old");
        EXPECT_EQ(fixture.journal.mEvents, (std::vector<std::string>{"changed old", "escape"}));
        EXPECT_EQ(fixture.recorder.Events(), (std::vector<std::string>{"EscapeKeyPressed()"}));

        fixture.journal.mEvents.clear();
        fixture.recorder.Clear();
        fixture.box->GetEditor().moveCaretToEnd(false);
        fixture.Type("!");
        fixture.box->textEditorReturnKeyPressed(fixture.box->GetEditor());
        EXPECT_EQ(fixture.box->GetCommittedText(), "old!");
        EXPECT_EQ(fixture.journal.mEvents, (std::vector<std::string>{"changed old!", "return"}));
        EXPECT_EQ(fixture.recorder.Events(), (std::vector<std::string>{"TextChanged(old!)", "ReturnKeyPressed()"}));
    }
    {
        // Return starts a new line in a multi-line box: nothing is validated.
        BoxFixture fixture("<textbox editable=\"1\" multiline=\"1\" return-starts-new-line=\"1\"/>");
        fixture.box->textEditorReturnKeyPressed(fixture.box->GetEditor());
        EXPECT_TRUE(fixture.journal.mEvents.empty());
        BoxFixture single("<textbox editable=\"1\" return-starts-new-line=\"1\"/>");
        EXPECT_FALSE(single.box->GetEditor().getReturnKeyStartsNewLine());
    }
}

TEST(TextBox, EllipsisSignalsOnceEach)
{
    BoxFixture fixture("<textbox ellipsize=\"1\"/>");
    const std::string wide(60, 'W');
    fixture.box->SetText(wide);
    fixture.box->SetText(wide + "W");
    EXPECT_TRUE(fixture.box->IsEllipsized());
    EXPECT_EQ(fixture.box->GetTooltip(), wide + "W");
    fixture.box->SetText("a");
    fixture.box->SetText("b");
    EXPECT_FALSE(fixture.box->IsEllipsized());
    std::vector<std::string> ellipsis;
    for (const std::string& event : fixture.recorder.Events())
        if (event.rfind("Set", 0) == 0)
            ellipsis.push_back(event);
    EXPECT_EQ(ellipsis, (std::vector<std::string>{"SetEllipsized()", "SetNotEllipsized()"}));
}

TEST(TextBox, EditingLookAndTheClickOutsideRule)
{
    BoxFixture fixture("<textbox editable=\"1\" focused-border-color=\"FFFF0000\" border=\"1\"/>");
    fixture.box->SetFocusedLook(true);
    EXPECT_EQ(fixture.box->GetCurrentBorderColour(), juce::Colour(0xFFFF0000));
    fixture.box->SetFocusedLook(false);
    EXPECT_EQ(fixture.box->GetCurrentBorderColour(), fixture.box->GetNormalBorderColour());
    EXPECT_TRUE(fixture.box->CallSlot<void(int)>("SetEditable", 0));
    EXPECT_FALSE(fixture.box->IsEditable());
    EXPECT_FALSE(fixture.box->GetEditor().isEnabled());
    EXPECT_TRUE(fixture.box->CallSlot<void(const std::string&)>("SetTextBoxText", std::string("slot")));
    EXPECT_EQ(fixture.box->GetCommittedText(), "slot");
}

TEST(TextBox, AttributeErrors)
{
    struct Case
    {
        const char* mXml;
        const char* mError;
    };
    const Case cases[] = {
        {"<textbox data-type=\"float\"/>", "textbox: unknown data type 'float'"},
        {"<textbox password-char=\"\"/>", "textbox: password-char: must be only one character."},
        {"<textbox password-char=\"ab\"/>", "textbox: password-char: must be only one character."},
        {"<textbox focused-border-color=\"00FFFFFF\"/>",
         "Cannot use transparentwhite colour for attribute focused-border-color on component textbox as it is the default value"},
        {"<textbox editable=\"yes\"/>", "editable"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml);
        try
        {
            BoxFixture fixture(test.mXml);
            FAIL() << "no exception";
        }
        catch (const CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(test.mError), std::string::npos) << inError.what();
        }
    }
}

// Random input never breaks the data type's promise.
TEST(TextBox, PropertyCommitsKeepTheirDataTypeAndLength)
{
    std::mt19937 random(24);
    const std::string alphabet = std::string("abcXYZ0123456789x/\\:*?\"<>| -_.") + u8"\u00e9\u20ac";
    BoxFixture filename("<textbox editable=\"1\" data-type=\"filename\" max-length=\"7\"/>");
    BoxFixture dec("<textbox editable=\"1\" data-type=\"dec\"/>");
    BoxFixture hex("<textbox editable=\"1\" data-type=\"hex\"/>");
    ScopedGuiLog log; // the refusals log
    for (int round = 0; round < 300; ++round)
    {
        std::string text;
        const int length = static_cast<int>(random() % 14);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        const bool typed = random() % 2 == 0;
        for (BoxFixture* fixture : {&filename, &dec, &hex})
        {
            if (typed)
            {
                fixture->box->GetEditor().clear();
                fixture->Type(text);
            }
            else
                fixture->box->SetText(text);
        }
        const juce::String name = juce::String::fromUTF8(filename.box->GetCommittedText().c_str());
        EXPECT_FALSE(name.containsAnyOf(TextBox::kFilenameForbidden)) << text;
        EXPECT_LE(name.length(), 7) << text;
        const std::string decimal = dec.box->GetCommittedText();
        if (!decimal.empty())
        {
            const unsigned long long value = std::stoull(decimal);
            EXPECT_LE(value, 4294967295ull) << text;
            EXPECT_EQ(std::to_string(value), decimal) << text;
        }
        const std::string hexa = hex.box->GetCommittedText();
        if (!hexa.empty())
        {
            const unsigned long long value = std::stoull(hexa, nullptr, 16);
            EXPECT_LE(value, 4294967295ull) << text;
            char expected[16];
            std::snprintf(expected, sizeof(expected), "0x%llx", value);
            EXPECT_EQ(std::string(expected), hexa) << text;
        }
    }
}

// ---- parameter-bound

struct ControlledFixture
{
    ControlledFixture(const std::string& inAttributes, const std::vector<std::uint8_t>& inData)
    {
        Prepare();
        auto& parameter = shared.AddParameter(kParam, "Name");
        parameter.mIsData = true;
        parameter.mData = inData;
        Build(inAttributes);
    }
    ControlledFixture(const std::string& inAttributes, int inSteps, float inValue)
    {
        Prepare();
        std::vector<std::string> items;
        for (int i = 0; i < inSteps; ++i)
            items.push_back(std::to_string(i));
        shared.AddParameter(kParam, "Step", inValue, items);
        Build(inAttributes);
    }

    void Prepare()
    {
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
    }
    void Build(const std::string& inAttributes)
    {
        XmlSnippet snippet("<data_message_textbox param=\"9\" editable=\"1\" " + inAttributes + "/>");
        box.reset(dynamic_cast<TextBoxControlled*>(TextBox::Create(snippet.Root(), "box", shared.mShared)));
        shared.mTable.ClearRecords();
    }

    std::vector<std::uint8_t> Data() { return shared.mTable.FindParameter(kParam)->mData; }
    std::string Writes()
    {
        std::string text;
        for (const auto& write : shared.mTable.GetWritesOf(kParam))
            text += (text.empty() ? "" : " ") + juce::String(write.mValue).toStdString() + (write.mNotify ? "" : "!");
        shared.mTable.ClearRecords();
        return text;
    }

    MinimalShared shared;
    std::unique_ptr<TextBoxControlled> box;
};

TEST(TextBoxControlled, NumbersInDataAreLittleEndianAndKeepTheDataSize)
{
    ControlledFixture fixture("data-type=\"dec\"", {1, 0, 0, 0});
    ASSERT_NE(fixture.box, nullptr);
    EXPECT_EQ(fixture.box->GetCommittedText(), "1");
    fixture.box->SetText("258");
    EXPECT_EQ(fixture.Data(), (std::vector<std::uint8_t>{2, 1, 0, 0}));
    fixture.shared.mTable.FindParameter(kParam)->mData = {0, 1, 0, 0};
    fixture.box->ParameterChanged(kParam);
    EXPECT_EQ(fixture.box->GetCommittedText(), "256");

    ControlledFixture wide("data-type=\"hex\"", {0, 0, 0, 0, 7, 7});
    wide.box->SetText("0xA0B");
    EXPECT_EQ(wide.Data(), (std::vector<std::uint8_t>{0x0b, 0x0a, 0, 0, 0, 0}));
    ControlledFixture narrow("data-type=\"dec\"", {0, 0});
    narrow.box->SetText("65535");
    EXPECT_EQ(narrow.Data(), (std::vector<std::uint8_t>{0xff, 0xff}));
}

TEST(TextBoxControlled, TextInDataIsPaddedOrCutAndReadToTheDataSize)
{
    ControlledFixture fixture("", std::vector<std::uint8_t>(16, 0));
    fixture.box->SetText("abc");
    std::vector<std::uint8_t> expected(16, 0);
    expected[0] = 'a';
    expected[1] = 'b';
    expected[2] = 'c';
    EXPECT_EQ(fixture.Data(), expected);
    fixture.box->SetText("0123456789abcdefghij");
    const std::vector<std::uint8_t> cut = fixture.Data();
    EXPECT_EQ(std::string(cut.begin(), cut.end()), "0123456789abcdef");
    // A full block without zero is shown up to its end, nothing beyond.
    fixture.box->ParameterChanged(kParam);
    EXPECT_EQ(fixture.box->GetCommittedText(), "0123456789abcdef");
}

TEST(TextBoxControlled, NonNumbersAreRefusedAndTheStoredValueShownAgain)
{
    ControlledFixture fixture("data-type=\"limited-string\"", {5, 0, 0, 0});
    EXPECT_EQ(fixture.box->GetCommittedText(), "5");
    ScopedGuiLog log;
    fixture.box->SetText("abc");
    EXPECT_EQ(fixture.Data(), (std::vector<std::uint8_t>{5, 0, 0, 0}));
    EXPECT_EQ(fixture.box->GetCommittedText(), "5");
    EXPECT_EQ(fixture.box->GetEditorText(), "5");
    EXPECT_TRUE(log.Contains("the text entered in textbox is non decimal : abc"));
    EXPECT_TRUE(fixture.shared.mTable.GetDataWrites().empty());
}

TEST(TextBoxControlled, DiscreteStepsWithOffsetClampingAndNotifyRule)
{
    ControlledFixture fixture("data-type=\"dec\" discrete-offset=\"1\"", 8, 0.0f);
    EXPECT_EQ(fixture.box->GetCommittedText(), "1");
    struct Case
    {
        const char* mTyped;
        const char* mWrites;
    };
    const Case cases[] = {
        {"8", "1!"},         // the last step, in range: no notification
        {"9", "1"},          // clamped: notified
        {"0", "0"},          // below the offset: notified
        {"4", "0.428571!"},  // step 3 of 8
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mTyped);
        fixture.box->SetText(test.mTyped);
        EXPECT_EQ(fixture.Writes(), test.mWrites);
    }
    // Ten digits or more: nothing written, the parameter's step shown again.
    fixture.box->SetText("1234567890");
    EXPECT_EQ(fixture.Writes(), "");
    EXPECT_NE(fixture.box->GetCommittedText(), "1234567890");

    ControlledFixture single("data-type=\"dec\"", 1, 0.0f);
    single.box->SetText("5");
    EXPECT_EQ(single.Writes(), "0");

    ControlledFixture hex("data-type=\"hex\"", 256, 1.0f);
    EXPECT_EQ(hex.box->GetCommittedText(), "0xff");
}

TEST(TextBoxControlled, ParameterKindsAreChecked)
{
    MinimalShared shared;
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return IViewControlled::kNoParamId;
    };
    shared.AddParameter(kParam, "Level", 0.5f);
    XmlSnippet continuous("<textbox param=\"9\" data-type=\"dec\"/>");
    try
    {
        std::unique_ptr<TextBox> box(TextBox::Create(continuous.Root(), "box", shared.mShared));
        FAIL() << "no exception";
    }
    catch (const CException& inError)
    {
        EXPECT_NE(std::string(inError.what()).find("box: TextBox parameter must be data or discrete."), std::string::npos);
    }
    shared.AddParameter(kParam, "Step", 0.0f, {"a", "b"});
    XmlSnippet text("<textbox param=\"9\"/>");
    try
    {
        std::unique_ptr<TextBox> box(TextBox::Create(text.Root(), "box", shared.mShared));
        FAIL() << "no exception";
    }
    catch (const CException& inError)
    {
        EXPECT_NE(std::string(inError.what())
                      .find("box: TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\"."),
                  std::string::npos);
    }
}

} // namespace

} // namespace TextBox_test
} // namespace
