// The editor's tooltip window as JUCE's mouse routing drives it: which tip a component gets while
// a button is down, and which press takes the value a gesture showed away.
#include "jucecorvanelib/src/widgets/general/EditorTooltipWindow.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace EditorTooltipWindow_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;

class BoundWidget : public SmartComponent, public IViewControlled
{
public:
    BoundWidget(MinimalShared& inShared, std::uint32_t inParam, const std::string& inTip)
        : SmartComponent("knob"), IViewControlled(&inShared.mTable, inParam, this)
    {
        SetTooltip(inTip);
    }
};

// The left button as JUCE's peer reports it while it is held.
class ScopedButtonDown
{
public:
    ScopedButtonDown() : mBefore(juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    }
    ~ScopedButtonDown() { juce::ModifierKeys::currentModifiers = mBefore; }

private:
    const juce::ModifierKeys mBefore;
};

// An editor with two knobs showing their values, a clip light that shows a text only and a plain
// background; a component outside it.
class EditorTooltipWindowTest : public ::testing::Test
{
protected:
    EditorTooltipWindowTest()
    {
        mEditor.setSize(400, 200);
        mGain.setBounds(10, 10, 60, 60);
        mTrim.setBounds(80, 10, 60, 60);
        mClip.setBounds(150, 10, 20, 20);
        mClip.SetShowParamTooltip(false);
        mBackground.setBounds(0, 100, 400, 100);
        for (juce::Component* child : {static_cast<juce::Component*>(&mGain), static_cast<juce::Component*>(&mTrim),
                                       static_cast<juce::Component*>(&mClip), &mBackground})
            mEditor.addAndMakeVisible(child);
        mOutside.setSize(50, 50);
    }

    static std::string Text(const juce::String& inText) { return inText.toStdString(); }
    std::string ValueTip(BoundWidget& inKnob) { return EditorTooltipWindow::TipOf(inKnob); }

    struct SParameters : MinimalShared
    {
        SParameters()
        {
            AddParameter(1, "Gain", 0.25f);
            AddParameter(2, "Trim", 0.75f);
            AddParameter(3, "Clip", 0.0f);
        }
    };

    SParameters mShared;
    juce::Component mEditor;
    BoundWidget mGain{mShared, 1, "Input gain"};
    BoundWidget mTrim{mShared, 2, "Output trim"};
    BoundWidget mClip{mShared, 3, "Clip: the output reached full scale"};
    juce::Component mBackground;
    juce::Component mOutside;
    EditorTooltipWindow mTips{mEditor};
};

TEST_F(EditorTooltipWindowTest, WhileAButtonIsDownOnlyThePressedControlHasATip)
{
    ASSERT_NE(ValueTip(mGain).find("Input gain\nGain: "), std::string::npos) << ValueTip(mGain);
    {
        const ScopedButtonDown down;
        mTips.mouseDown(MakeMouseEvent(mGain, {5.0f, 5.0f}));
        EXPECT_EQ(Text(mTips.getTipFor(mGain)), ValueTip(mGain));
        // The pointer dragged on over other elements of the editor.
        EXPECT_EQ(Text(mTips.getTipFor(mTrim)), "") << "another control";
        EXPECT_EQ(Text(mTips.getTipFor(mClip)), "") << "an element with a text of its own";
        mTips.mouseUp(MakeMouseEvent(mTrim, {5.0f, 5.0f}));
    }
    {
        // A press on what is no control gives nothing under the pointer a tip.
        const ScopedButtonDown down;
        mTips.mouseDown(MakeMouseEvent(mClip, {5.0f, 5.0f}));
        EXPECT_EQ(Text(mTips.getTipFor(mClip)), "");
        EXPECT_EQ(Text(mTips.getTipFor(mTrim)), "");
        mTips.mouseUp(MakeMouseEvent(mClip, {5.0f, 5.0f}));
    }
    // Released, each shows its own.
    EXPECT_EQ(Text(mTips.getTipFor(mTrim)), ValueTip(mTrim));
    EXPECT_EQ(Text(mTips.getTipFor(mClip)), "Clip: the output reached full scale");
}

TEST_F(EditorTooltipWindowTest, APressOnWhatIsNoControlTakesTheValueAway)
{
    const std::pair<const char*, juce::Component*> presses[] = {
        {"a light with a text of its own", &mClip},
        {"the editor's background", &mBackground},
        {"outside the editor", &mOutside},
    };
    for (const auto& [where, component] : presses)
    {
        SCOPED_TRACE(where);
        mTips.mouseWheelMove(MakeMouseEvent(mGain, {5.0f, 5.0f}, {}), juce::MouseWheelDetails{});
        ASSERT_EQ(Text(mTips.GetShownText()), ValueTip(mGain));
        const ScopedButtonDown down;
        mTips.mouseDown(MakeMouseEvent(*component, {5.0f, 5.0f}));
        EXPECT_EQ(Text(mTips.GetShownText()), "");
        mTips.mouseUp(MakeMouseEvent(*component, {5.0f, 5.0f}));
    }
    // A press on a control shows that control's value instead.
    mTips.mouseWheelMove(MakeMouseEvent(mGain, {5.0f, 5.0f}, {}), juce::MouseWheelDetails{});
    const ScopedButtonDown down;
    mTips.mouseDown(MakeMouseEvent(mTrim, {5.0f, 5.0f}));
    EXPECT_EQ(Text(mTips.GetShownText()), ValueTip(mTrim));
    mTips.mouseUp(MakeMouseEvent(mTrim, {5.0f, 5.0f}));
}

} // namespace

} // namespace EditorTooltipWindow_test
} // namespace
