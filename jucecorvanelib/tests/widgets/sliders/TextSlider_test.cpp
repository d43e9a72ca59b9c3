// The text view: shown texts, typed values, and the armed / editing / closed states, driven
// headless through keyPressed and the editor's listener calls.
#include "jucecorvanelib/src/widgets/sliders/TextSlider.h"

#include "jucecorvanelib/tests/widgets/sliders/SliderTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
namespace TextSlider_test {

using namespace slidertest;
using JCL::ISliderAttribute;
using JCL::TextSlider;
using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;

namespace {

// Drives a TextSlider through its key, mouse and editor-listener entry points and compares the
// shown text, the stored parameter value and the recorded edits with expected ones. Each test adds
// its parameters to the shared table, then calls Make, and only after that the other helpers,
// since they dereference the slider that Make creates. Click arms the slider, Type opens the
// editor and fills it, and Return hands the typed text over to the parameter. The shared table is
// declared before the slider, so it is destroyed after the slider that points to it.
class TextFixture : public ::testing::Test
{
protected:
    // A second call in the same test replaces the slider, so a reference returned earlier dangles
    // from then on. The new slider is constructed before the old one is destroyed, so both exist
    // on the same table for a moment.
    TextSlider& Make(const std::string& inXml, bool inReverse = false, std::vector<std::uint32_t> inParamIds = {1})
    {
        XmlSnippet xml(inXml);
        ISliderAttribute attributes;
        attributes.mReverse = inReverse;
        mSlider = std::make_unique<TextSlider>("text", attributes, &mShared.mTable, std::move(inParamIds));
        mSlider->SetSpecificAttributes(xml.Root(), mShared.mShared);
        mSlider->setSize(60, 20);
        mSlider->InitAfterBuild();
        // Whatever the table recorded during building is dropped here, so the edit log and the
        // list of writes hold only what the test itself causes.
        mShared.mTable.ClearRecords();
        return *mSlider;
    }
    std::string Shown() { return mSlider->GetText(); }
    // Sends each character to whichever component would have it at that point. For "0.8" the '0'
    // goes to the slider and the listener call opens editing, then '.' and '8' go to the editor.
    void Type(const std::string& inCharacters)
    {
        for (const char c : inCharacters)
        {
            // Read before the key is sent, because the listener call below is due only for the
            // character that opens the editor. A letter disarms the slider, so no call follows it.
            const bool wasEditing = mSlider->IsEditing();
            if (wasEditing)
                mSlider->GetTextEditor()->keyPressed(juce::KeyPress(c, juce::ModifierKeys(), c));
            else
                mSlider->keyPressed(juce::KeyPress(c, juce::ModifierKeys(), c));
            // The editor posts its change message; the listener call is made here directly.
            if (!wasEditing && mSlider->IsArmed())
                mSlider->textEditorTextChanged(*mSlider->GetTextEditor());
        }
    }
    // The press alone arms the slider; no release is sent.
    void Click() { mSlider->mouseDown(Event(*mSlider, {5, 5}, {5, 5})); }
    void Return() { mSlider->textEditorReturnKeyPressed(*mSlider->GetTextEditor()); }
    float Value() { return mShared.mTable.FindParameter(1)->mValue; }

    MinimalShared mShared;
    std::unique_ptr<TextSlider> mSlider;
};

} // namespace

TEST_F(TextFixture, ShownTexts)
{
    auto& gain = mShared.AddParameter(1, "Gain", 0.0f);
    gain.mUnit = "dB";
    // Key 1 is given twice on purpose. The value 0.5 matches no key and falls back to the number
    // with three decimals.
    Make(R"(<textslider text-for-value="0;Off" text-for-value="1;On" text-for-value="1;Full"/>)");
    EXPECT_EQ(Shown(), "Off");
    mShared.mTable.SetValueFromOutside(1, 1.0f);
    EXPECT_EQ(Shown(), "Full") << "a later entry with the same key replaces the earlier";
    mShared.mTable.SetValueFromOutside(1, 0.5f);
    EXPECT_EQ(Shown(), "0.500");

    Make(R"(<textslider display-mapping="0"/>)");
    EXPECT_EQ(Shown(), "0.500");
    DUI::Slots::SSlot slot;
    ASSERT_TRUE(mSlider->GetSlot("DisplayMapping", slot));
    gain.mMapping = Corvane::MappingTools::Mapping("linear", -1, 0.0f, 10.0f);
    // The cast must name exactly the stored function type, otherwise boost throws. Passing 1 turns
    // the mapping on, and 0.5 on a range of 0 to 10 becomes 5.000.
    boost::any_cast<std::function<void(int)>>(slot.mFunction)(1);
    EXPECT_EQ(Shown(), "5.000") << "the slot rebuilds the text through the mapping";

    gain.mMapping = Corvane::MappingTools::Mapping("linear", -1, 0.0f, 10000.0f);
    Make(R"(<textslider adapt-precision="1" display-unit="1"/>)");
    struct SCase
    {
        float mPlain;
        const char* mText;
    };
    // Four significant digits are kept: decimals fall from three to none as the whole part grows
    // from one digit to four. The range is 0 to 10000, so 51.234 is stored as 0.0051234 and shown
    // as 51.23.
    for (const SCase& c : {SCase{5.1234f, "5.123 dB"}, SCase{51.234f, "51.23 dB"}, SCase{512.34f, "512.3 dB"},
                           SCase{5123.4f, "5123 dB"}})
    {
        mShared.mTable.SetValueFromOutside(1, c.mPlain / 10000.0f);
        EXPECT_EQ(Shown(), c.mText);
    }

    // Id 1 is added again and the new parameter with its item list takes over; the next Make
    // builds a slider on it.
    mShared.AddParameter(1, "Mode", 0.0f, {"Low", "High"}).mUnit = "dB";
    Make(R"(<textslider display-unit="1"/>)");
    EXPECT_EQ(Shown(), "Low") << "item names without the unit";
}

TEST_F(TextFixture, AttributeErrors)
{
    mShared.AddParameter(1, "Gain", 0.0f);
    struct SCase
    {
        const char* mXml;
        const char* mError;
    };
    // The numbers 16 and -1 lie just outside the two ends of the accepted range. Each expected
    // text need only occur somewhere in the message, so the last case asks for no more than the
    // attribute's name.
    const SCase cases[] = {
        {R"(<textslider text-for-value="0 Off"/>)",
         "text-for-value attribute malformed in text. Should be 'value_in_float;text'."},
        {R"(<textslider precision-displayed="16"/>)", "Attribute (precision-displayed) of slider text must lie in 0..15"},
        {R"(<textslider precision-displayed="-1"/>)", "Attribute (precision-displayed) of slider text must lie in 0..15"},
        {R"(<textslider display-mapping="yes"/>)", "display-mapping"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        try
        {
            Make(c.mXml);
            ADD_FAILURE() << "no error";
        }
        catch (const std::exception& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
    // 15 is the highest precision accepted. This slider replaces the one left by the last failed
    // case, so the height below, 20 from the size set in Make, comes from a completed build.
    EXPECT_NO_THROW(Make(R"(<textslider precision-displayed="15"/>)"));
    EXPECT_EQ(mSlider->GetReferenceHeight(), 20) << "the text view records its reference height";
}

TEST_F(TextFixture, TypedValuesOnDiscreteItems)
{
    struct SCase
    {
        std::vector<std::string> mItems;
        const char* mTyped;
        float mValue; // -1: nothing applied, still editing
    };
    // Three items sit at 0, 0.5 and 1. In an ordered list the first item that reaches or passes
    // the typed number wins: 12 takes 20 when rising and 10 when falling, and 40 takes the last.
    // An unordered list accepts exact matches only, so 25 applies nothing. With items that are not
    // numbers the input is an index held within the list: 7 becomes 2 and -2 becomes 0.
    const SCase cases[] = {
        {{"10", "20", "30"}, "12", 0.5f},  {{"10", "20", "30"}, "40", 1.0f}, {{"30", "20", "10"}, "12", 1.0f},
        {{"10", "30", "20"}, "20", 1.0f},  {{"10", "30", "20"}, "25", -1.0f}, {{"a", "b", "c"}, "1", 0.5f},
        {{"a", "b", "c"}, "7", 1.0f},      {{"a", "b", "c"}, "-2", 0.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mTyped) + " on " + c.mItems.front());
        mShared.AddParameter(1, "Mode", 0.0f, c.mItems);
        Make("<textslider/>");
        Click();
        Type(c.mTyped);
        ASSERT_TRUE(mSlider->IsEditing());
        Return();
        // An unmatched number leaves the editor open and writes nothing. The next round's Make
        // replaces this slider while it is still editing.
        if (c.mValue < 0.0f)
        {
            EXPECT_TRUE(mSlider->IsEditing());
            EXPECT_TRUE(mShared.mTable.GetWrites().empty());
            continue;
        }
        EXPECT_FLOAT_EQ(Value(), c.mValue);
        EXPECT_FALSE(mSlider->IsEditing());
        EXPECT_FALSE(mSlider->IsArmed());
        // One begin and one end for parameter 1. This holds for -2 as well, where the value
        // applied equals the starting 0.
        EXPECT_EQ(EditLog(mShared.mTable), "b1 e1");
    }
}

TEST_F(TextFixture, EditingStates)
{
    auto& gain = mShared.AddParameter(1, "Gain", 0.25f);
    gain.mMapping = Corvane::MappingTools::Mapping("linear", -1, 0.0f, 100.0f);
    TextSlider& slider = Make("<textslider/>");

    // A letter disarms and is not consumed.
    Click();
    EXPECT_TRUE(slider.IsArmed());
    // The false result tells JUCE the key was not used, so it can be offered to other components.
    EXPECT_FALSE(slider.keyPressed(juce::KeyPress('x', juce::ModifierKeys(), 'x')));
    EXPECT_FALSE(slider.IsArmed());

    // Escape closes without a change.
    Click();
    Type("5");
    EXPECT_TRUE(slider.IsEditing());
    EXPECT_FALSE(slider.IsTextDisplayed());
    EXPECT_TRUE(slider.GetTextEditor()->isVisible());
    slider.textEditorEscapeKeyPressed(*slider.GetTextEditor());
    EXPECT_FALSE(slider.IsEditing());
    EXPECT_FALSE(slider.IsArmed());
    EXPECT_TRUE(slider.IsTextDisplayed());
    EXPECT_FALSE(slider.GetTextEditor()->isVisible());
    EXPECT_FLOAT_EQ(Value(), 0.25f);

    // A seventh character is refused by the editor.
    Click();
    Type("1234567");
    EXPECT_EQ(slider.GetTextEditor()->getText(), "123456");
    slider.textEditorFocusLost(*slider.GetTextEditor());
    EXPECT_FALSE(slider.IsEditing());

    // Return applies the number through the mapping; a click outside while armed closes.
    Click();
    Type("40");
    Return();
    // 40 on the range 0 to 100 is stored as 0.4, and the text goes back through the same mapping
    // to 40.000.
    EXPECT_FLOAT_EQ(Value(), 0.4f);
    EXPECT_EQ(slider.GetText(), "40.000");
    Click();
    // JUCE makes this call when the user tries to reach something outside the modal component;
    // here it is made directly because there is no window.
    slider.inputAttemptWhenModal();
    EXPECT_FALSE(slider.IsArmed());
}

TEST_F(TextFixture, ReverseShowsAndTakesTheParametersOwnValue)
{
    mShared.AddParameter(1, "Gain", 0.25f);
    TextSlider& slider = Make("<textslider/>", true);
    // Without regard to the reversal the text is the stored 0.25, not 0.750, and the typed 0.8
    // below is likewise stored unflipped.
    EXPECT_EQ(slider.GetText(), "0.250");
    Click();
    Type("0.8");
    Return();
    EXPECT_FLOAT_EQ(Value(), 0.8f);
    EXPECT_EQ(slider.GetText(), "0.800");

    // Dragging up on a reversed slider still lowers the parameter.
    Gesture(slider, {10, 10}, {{10, 0}});
    EXPECT_NEAR(Value(), 0.76f, 1e-5f);
}

TEST_F(TextFixture, TypedValueGoesToTheCurrentParameterNotThePaintedOne)
{
    struct SCase
    {
        const char* mSetUp;
        std::function<void(TextSlider&)> mSelect;
        std::uint32_t mWritten;
        std::uint32_t mKept;
        const char* mEdits;
    };
    // Both selectors take a position in the id list, so 1 means the parameter with id 2. Painting
    // it leaves typed values going to id 1, while selecting it sends them to id 2.
    const SCase cases[] = {
        {"second parameter painted", [](TextSlider& inSlider) { inSlider.SetParamIdxToPaint(1); }, 1, 2, "b1 e1"},
        {"second parameter current", [](TextSlider& inSlider) { inSlider.SelectParamIndex(1); }, 2, 1, "b2 e2"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mSetUp);
        mShared.AddParameter(1, "Gain", 0.25f);
        mShared.AddParameter(2, "Trim", 0.5f);
        TextSlider& slider = Make("<textslider/>", false, {1, 2});
        c.mSelect(slider);
        // Cleared again after the selection, so the log compared below comes from the typing
        // alone.
        mShared.mTable.ClearRecords();
        Click();
        Type("0.8");
        Return();
        EXPECT_FALSE(slider.IsEditing());
        EXPECT_FLOAT_EQ(mShared.mTable.FindParameter(c.mWritten)->mValue, 0.8f);
        // The other parameter must still have its own starting value, 0.25 for id 1 and 0.5 for id
        // 2.
        EXPECT_FLOAT_EQ(mShared.mTable.FindParameter(c.mKept)->mValue, c.mKept == 1 ? 0.25f : 0.5f);
        EXPECT_EQ(EditLog(mShared.mTable), c.mEdits);
    }
}

TEST_F(TextFixture, NumericItemAnalysis)
{
    struct SCase
    {
        std::vector<std::string> mItems;
        bool mNumeric;
        int mOrder;
    };
    // Order 1 means rising, 2 falling and 0 neither. A single number counts as rising, and one
    // item that is not a number makes the whole list non-numeric with order 0.
    const SCase cases[] = {{{"-1", "0.5", "2"}, true, 1}, {{"3", "2"}, true, 2}, {{"1", "3", "2"}, true, 0},
                           {{"5"}, true, 1},             {{"1", "x"}, false, 0}};
    for (const SCase& c : cases)
    {
        mShared.AddParameter(1, "Mode", 0.0f, c.mItems);
        Make("<textslider/>");
        EXPECT_EQ(mSlider->HasNumericItems(), c.mNumeric);
        EXPECT_EQ(mSlider->GetItemOrder(), c.mOrder);
    }
}

} // namespace TextSlider_test
} // namespace
