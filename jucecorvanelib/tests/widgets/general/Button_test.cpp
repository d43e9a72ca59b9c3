/*
 * Checks the plain and the icon button: the order of signals and listener calls for each click
 * behaviour, the texts, images and colours of each state, hit testing, icon layout and error
 * messages. Most behaviour tests build a button with MakeButton, attach a ButtonProbe that writes
 * everything it hears into one journal, and send mouse events with Press. Tests of layout, images
 * and errors call Create themselves, because size, background or the moment of loading matter
 * there. Pictures are read from a temporary folder that has to be set as the resource folder
 * first.
 */
#include "jucecorvanelib/src/widgets/general/Button.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/tests/widgets/WidgetTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace Button_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using testsupport::TempDir;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;
using widgettest::JournalListener;

// Records the five toggle signals and the listener calls in one journal.
struct ButtonProbe
{
    explicit ButtonProbe(Button& inButton) : mListener(mJournal)
    {
        inButton.AddListener(&mListener);
        for (const char* name : {"ToggleStateChanged", "ToggleStateChangedInverted", "ToggleStatus"})
        {
            auto* signal = inButton.GetSignal<void(int)>(name);
            // The slot copies the pointer and not the loop variable; it points at a string literal
            // and so stays valid after the loop.
            mConnections.emplace_back(
                signal->connect([this, name](int inValue) { mJournal.push_back(std::string(name) + " " + std::to_string(inValue)); }));
        }
        for (const char* name : {"ToggleOn", "ToggleOff"})
        {
            auto* signal = inButton.GetSignal<void()>(name);
            mConnections.emplace_back(signal->connect([this, name] { mJournal.push_back(name); }));
        }
    }

    // Comes before mListener, which is built on it. The connections are declared last and so are
    // cut first, before the journal their slots write to is gone.
    std::vector<std::string> mJournal;
    JournalListener mListener;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

// The element is read at creation only.
std::unique_ptr<Button> MakeButton(const std::string& inXml, MinimalShared& ioShared)
{
    XmlSnippet snippet(inXml);
    std::unique_ptr<Button> button(Button::Create(snippet.Root(), "b", ioShared.mShared));
    button->setSize(40, 20);
    button->SetBackgroundColour(juce::Colours::grey); // hit by the alpha test
    // Loading is finished before a probe is attached, so nothing sent at this stage gets into a
    // journal.
    button->UpdateAfterChildrenLoading();
    return button;
}

// Sends a whole click through the handlers. With inReleaseOver false the pointer first leaves, and
// the release then falls at (100, 100), outside the 40 by 20 that MakeButton sets, like a drag off
// the button.
void Press(Button& inButton, bool inReleaseOver, juce::ModifierKeys inMods = juce::ModifierKeys::leftButtonModifier)
{
    inButton.mouseEnter(MakeMouseEvent(inButton, {5, 5}, inMods));
    inButton.mouseDown(MakeMouseEvent(inButton, {5, 5}, inMods));
    if (!inReleaseOver)
        inButton.mouseExit(MakeMouseEvent(inButton, {100, 100}, inMods));
    inButton.mouseUp(MakeMouseEvent(inButton, inReleaseOver ? juce::Point<float>{5, 5} : juce::Point<float>{100, 100}, inMods));
}

TEST(Button, BehaviourTableGivesTheSignalAndListenerOrder)
{
    struct Case
    {
        const char* mXml;
        bool mReleaseOver;
        std::vector<std::string> mExpected;
    };
    // A plain button toggles only when released over itself. A monostable one goes on at the
    // press, together with its click, and off at the release wherever that happens, without a
    // second click. With istrigonmousedown="0" the monostable button does not change state: the
    // release reports status 0, and the click only if it falls over the button. On a change of
    // state the listener hears StateChanged after the toggle signals and before ToggleStatus.
    const std::vector<Case> cases = {
        {"<button/>", true,
         {"ToggleStateChanged 1", "ToggleStateChangedInverted 0", "ToggleOn", "StateChanged b", "ToggleStatus 1",
          "Clicked b"}},
        {"<button/>", false, {}},
        {"<button istrigonmousedown=\"1\"/>", true,
         {"ToggleStateChanged 1", "ToggleStateChangedInverted 0", "ToggleOn", "StateChanged b", "ToggleStatus 1",
          "Clicked b"}},
        {"<button monostable=\"1\"/>", true,
         {"ToggleStateChanged 1", "ToggleStateChangedInverted 0", "ToggleOn", "StateChanged b", "ToggleStatus 1",
          "Clicked b", "ToggleStateChanged 0", "ToggleStateChangedInverted 1", "ToggleOff", "StateChanged b",
          "ToggleStatus 0"}},
        {"<button monostable=\"1\"/>", false,
         {"ToggleStateChanged 1", "ToggleStateChangedInverted 0", "ToggleOn", "StateChanged b", "ToggleStatus 1",
          "Clicked b", "ToggleStateChanged 0", "ToggleStateChangedInverted 1", "ToggleOff", "StateChanged b",
          "ToggleStatus 0"}},
        {"<button monostable=\"1\" istrigonmousedown=\"0\"/>", true, {"ToggleStatus 0", "Clicked b"}},
        {"<button monostable=\"1\" istrigonmousedown=\"0\"/>", false, {"ToggleStatus 0"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.mXml) + (test.mReleaseOver ? " over" : " elsewhere"));
        // Each case needs a new button that is off; one left on by the case before would start
        // with the signals for switching off.
        MinimalShared shared;
        auto button = MakeButton(test.mXml, shared);
        ButtonProbe probe(*button);
        Press(*button, test.mReleaseOver);
        EXPECT_EQ(probe.mJournal, test.mExpected);
    }
}

TEST(Button, RightClickOnlyReportsLeftClicksWithoutToggling)
{
    MinimalShared shared;
    auto button = MakeButton("<button right-click-only=\"1\"/>", shared);
    ButtonProbe probe(*button);
    Press(*button, true);
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_EQ(probe.mJournal, std::vector<std::string>{"Clicked b"});
    // The journal is compared before this click, since toggling adds its own signals.
    Press(*button, true, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE(button->GetToggleState());
}

TEST(Button, DisabledButtonIgnoresPressAndRelease)
{
    MinimalShared shared;
    auto button = MakeButton("<button/>", shared);
    ButtonProbe probe(*button);
    button->setEnabled(false);
    // The handlers are called directly, so the button itself has to refuse them. The empty journal
    // also shows that disabling sends nothing.
    Press(*button, true);
    EXPECT_TRUE(probe.mJournal.empty());
}

TEST(Button, SlotsAndRepeatedStateOnlyEmitStatus)
{
    MinimalShared shared;
    auto button = MakeButton("<button/>", shared);
    ButtonProbe probe(*button);
    EXPECT_TRUE(button->CallSlot<void()>("SwitchOn"));
    // Drops the signals of the real switch to on, so that the comparison below sees the repeated
    // call alone.
    probe.mJournal.clear();
    // 7 counts as on, and the status reports 1 rather than the number passed in.
    EXPECT_TRUE(button->CallSlot<void(int)>("ChangeToggleState", 7));
    EXPECT_EQ(probe.mJournal, std::vector<std::string>{"ToggleStatus 1"});
    EXPECT_TRUE(button->CallSlot<void()>("InverseToggleState"));
    EXPECT_FALSE(button->GetToggleState());
    button->InitAfterAllGUILoaded(nullptr);
    EXPECT_EQ(probe.mJournal.back(), "ToggleStatus 0");
}

TEST(Button, TextActiveSwapsTheTextOrTheIconText)
{
    MinimalShared shared;
    auto button = MakeButton("<button text-active=\"Stop\"/>", shared);
    // The text set while the button is off is the one that comes back when it goes off again.
    button->SetText("Play");
    button->SetToggleState(true);
    EXPECT_EQ(button->GetText(), "Stop");
    button->SetToggleState(false);
    EXPECT_EQ(button->GetText(), "Play");

    auto icon = MakeButton("<icon-button text-active=\"B\" icon-text=\"A\"/>", shared);
    icon->SetText("Label");
    icon->SetToggleState(true);
    // On an icon-button text-active replaces the icon text, and the label has to stay as it is.
    EXPECT_EQ(icon->GetIconText(), "B");
    EXPECT_EQ(icon->GetText(), "Label");
    icon->SetToggleState(false);
    EXPECT_EQ(icon->GetIconText(), "A");
}

TEST(Button, ImagePathNamesTheFourImages)
{
    MinimalShared shared;
    struct Case
    {
        const char* mXml;
        const char* mOn;
        const char* mOff;
        const char* mHoverOn;
        const char* mHoverOff;
    };
    // The path is a stem to which the state and .png are added. An explicit img-on also takes the
    // place of the hover image of the on state, x.png instead of btn/playHoverOn.png, unless
    // img-hover-on names another one. The images of the off state still come from the path.
    const Case cases[] = {
        {"<button img-path=\"btn/play\"/>", "btn/playOn.png", "btn/playOff.png", "btn/playHoverOn.png",
         "btn/playHoverOff.png"},
        {"<button img-path=\"btn/play\" no-hover-img=\"1\"/>", "btn/playOn.png", "btn/playOff.png", "btn/playOn.png",
         "btn/playOff.png"},
        {"<button img-path=\"btn/play\" img-on=\"x.png\"/>", "x.png", "btn/playOff.png", "x.png",
         "btn/playHoverOff.png"},
        {"<button img-path=\"btn/play\" img-on=\"x.png\" img-hover-on=\"y.png\"/>", "x.png", "btn/playOff.png",
         "y.png", "btn/playHoverOff.png"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml);
        XmlSnippet snippet(test.mXml);
        // Only the names are worked out here and no button is built, so none of the files has to
        // exist.
        const ButtonToggleAttributes attributes = Button::GetToggleAttribute(snippet.Root(), shared.mShared);
        EXPECT_EQ(attributes.mImgOn, test.mOn);
        EXPECT_EQ(attributes.mImgOff, test.mOff);
        EXPECT_EQ(attributes.mImgHoverOn, test.mHoverOn);
        EXPECT_EQ(attributes.mImgHoverOff, test.mHoverOff);
    }
}

TEST(Button, ErrorTexts)
{
    MinimalShared shared;
    struct Case
    {
        const char* mXml;
        const char* mText;
    };
    // 00FFFFFF is transparent white, the value of an unset attribute, so it is refused when given
    // explicitly. The plain icon-margin serves both sides and therefore excludes the single ones.
    const Case cases[] = {
        {"<button text-color-active=\"00FFFFFF\"/>",
         "Cannot use transparentwhite colour for attribute text-color-active on component buttonas it is the default value"},
        {"<icon-button icon-margin=\"2\" icon-margin-after=\"3\"/>",
         "icon-button: Can't set icon-margin if icon-margin-before or icon-margin-after is set."},
        {"<button img-on=\"missing.png\"/>", "Can't find image for button b"},
        {"<button monostable=\"yes\"/>", "monostable"},
        {"<icon-button icon-margin=\"abc\"/>", "icon-margin"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml);
        XmlSnippet snippet(test.mXml);
        try
        {
            std::unique_ptr<Button> button(Button::Create(snippet.Root(), "b", shared.mShared));
            ADD_FAILURE() << "no exception";
        }
        catch (const CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(test.mText), std::string::npos) << inError.what();
        }
    }
}

TEST(Button, SizeFromImageAndAlphaHitTest)
{
    TempDir folder;
    // The folder is held by a singleton and outlasts the test, so it has to be set before any
    // button that needs an image file is created.
    Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
    // Left half opaque, right half transparent.
    juce::Image image(juce::Image::ARGB, 20, 10, true);
    image.clear({0, 0, 10, 10}, juce::Colours::red);
    // A JUCE FileOutputStream appends to an existing file, so an old picture has to go first. The
    // block below closes the stream, so that the data is on disk before the button reads it.
    juce::File(folder / "half.png").deleteFile();
    {
        juce::FileOutputStream stream(juce::File(folder / "half.png"));
        juce::PNGImageFormat().writeImageToStream(image, stream);
    }
    MinimalShared shared;
    XmlSnippet snippet("<button img-on=\"half.png\" img-off=\"half.png\"/>");
    std::unique_ptr<Button> button(Button::Create(snippet.Root(), "b", shared.mShared));
    // No size was set; the button takes it from the picture.
    EXPECT_EQ(button->getWidth(), 20);
    EXPECT_EQ(button->getHeight(), 10);
    EXPECT_TRUE(button->hitTest(2, 5));
    EXPECT_FALSE(button->hitTest(15, 5));
    button->SetIgnoreAlphaOnHitTest(true);
    EXPECT_TRUE(button->hitTest(15, 5));

    // Without image: the background decides.
    Button plain("p", true);
    plain.setSize(10, 10);
    EXPECT_FALSE(plain.hitTest(5, 5));
    plain.SetIgnoreAlphaOnHitTest(true);
    EXPECT_TRUE(plain.hitTest(5, 5));
}

TEST(Button, IconLayoutExamples)
{
    MinimalShared shared;
    struct Case
    {
        const char* mXml;
        const char* mText;
        juce::Rectangle<int> mIconBox;
    };
    // The icon text's width in the icon font decides the boxes: measure it, then check the rules.
    const Case cases[] = {
        {"<icon-button icon-text=\"AB\"/>", "Label", {}},
        {"<icon-button icon-text=\"AB\" text-before-icon=\"1\"/>", "Label", {}},
        {"<icon-button icon-text=\"AB\"/>", "", {}},
        {"<icon-button icon-text=\"AB\" vertical-icon=\"1\" text-before-icon=\"1\"/>", "Label", {}},
    };
    // Ties the rows to the case labels by position, so a row inserted in the middle shifts the
    // checks of all rows after it.
    int index = 0;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml);
        XmlSnippet snippet(test.mXml);
        std::unique_ptr<Button> button(Button::Create(snippet.Root(), "b", shared.mShared));
        button->SetText(test.mText);
        button->setSize(100, 60);
        button->UpdateAfterChildrenLoading();
        // The width depends on the font in use, so the expected boxes are computed from it. With w
        // = 20 the first box is min(40, 8) + 20 = 28 wide, the second starts at 100 - 20 - 8 = 72,
        // and the two centred ones start at (100 - 20) / 2 = 40.
        const int w = button->GetIconFont().getStringWidth("AB");
        const auto box = button->GetIconBox();
        switch (index++)
        {
        case 0: // icon first, no margins: box reaches min((W - w) / 2, 8) + w
            EXPECT_EQ(box, juce::Rectangle<int>(0, 0, std::min((100 - w) / 2, 8) + w, 60));
            break;
        case 1:
            EXPECT_EQ(box, juce::Rectangle<int>(100 - w - 8, 0, w, 60));
            break;
        case 2:
            EXPECT_EQ(box, juce::Rectangle<int>((100 - w) / 2, 0, w, 60));
            break;
        case 3:
            // In the vertical layout the box gets half the height of 60 and ends at 27 + 30 = 57,
            // 3 above the lower edge.
            EXPECT_EQ(box, juce::Rectangle<int>((100 - w) / 2, 27, w, 30));
            break;
        }
    }
}

TEST(Button, RelativeMarginsFollowTheWidth)
{
    MinimalShared shared;
    XmlSnippet snippet("<icon-button icon-text=\"AB\" icon-margin=\"10\" text-before-icon=\"1\"/>");
    std::unique_ptr<Button> button(Button::Create(snippet.Root(), "b", shared.mShared));
    button->SetText("Label");
    // The first size turns the margin of 10 pixels into a share of the width, 10 / 100 = 0.1, for
    // both sides. At a width of 200 that share is 20 pixels, where a fixed margin would still be
    // 10.
    button->setSize(100, 20);
    EXPECT_FLOAT_EQ(button->GetMarginBefore(), 0.1f);
    EXPECT_FLOAT_EQ(button->GetMarginAfter(), 0.1f);
    button->setSize(200, 20);
    const int w = button->GetIconFont().getStringWidth("AB");
    EXPECT_EQ(button->GetIconBox().getX(), 200 - w - 20);
}

TEST(Button, DisablingRestoresTheForegroundOfTheBuild)
{
    MinimalShared shared;
    XmlSnippet snippet("<button/>");
    std::unique_ptr<Button> button(Button::Create(snippet.Root(), "b", shared.mShared));
    button->setSize(10, 10);
    button->SetForegroundColour(juce::Colours::transparentBlack);
    button->SetDisabledColour(juce::Colours::blue);
    // The foreground in force at this step, transparent black, is the one that comes back. The
    // yellow set afterwards is not kept: once enabled again, the button shows alpha 0 at its
    // centre.
    button->UpdateAfterChildrenLoading();
    button->SetForegroundColour(juce::Colours::yellow); // changed after the build
    button->setEnabled(false);
    EXPECT_EQ(PixelAt(RenderComponent(*button), 5, 5), juce::Colours::blue);
    button->setEnabled(true);
    EXPECT_EQ(PixelAt(RenderComponent(*button), 5, 5).getAlpha(), 0);
}

TEST(Button, DisabledImagesAndHoverOverTheImageShape)
{
    TempDir folder;
    Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
    // Each state has its own opaque colour, so a single pixel tells which picture was painted.
    testsupport::gui::WriteImageFile(folder / "on.png", 10, 10, juce::Colours::red);
    testsupport::gui::WriteImageFile(folder / "off.png", 10, 10, juce::Colours::green);
    testsupport::gui::WriteImageFile(folder / "dis.png", 10, 10, juce::Colours::blue);
    MinimalShared shared;
    {
        XmlSnippet snippet("<button img-on=\"on.png\" img-off=\"off.png\" img-disable=\"dis.png\"/>");
        std::unique_ptr<Button> button(Button::Create(snippet.Root(), "b", shared.mShared));
        EXPECT_EQ(PixelAt(RenderComponent(*button), 5, 5), juce::Colours::green);
        button->SetToggleState(true);
        EXPECT_EQ(PixelAt(RenderComponent(*button), 5, 5), juce::Colours::red);
        // The smart component dims every disabled component with its disable colour: none here,
        // so that the picture of the disabled state shows as it is.
        button->SetDisabledColour(juce::Colours::transparentWhite);
        button->setEnabled(false);
        EXPECT_EQ(PixelAt(RenderComponent(*button), 5, 5), juce::Colours::blue);
    }
    // Without a disabled image the state image is covered by the disable colour.
    XmlSnippet snippet("<button img-on=\"on.png\" img-off=\"off.png\"/>");
    std::unique_ptr<Button> button(Button::Create(snippet.Root(), "b", shared.mShared));
    // Opaque white hides the green state image completely, so the pixel can be compared exactly
    // and not as a mix.
    button->SetDisabledColour(juce::Colours::white);
    button->setEnabled(false);
    EXPECT_EQ(PixelAt(RenderComponent(*button), 5, 5), juce::Colours::white);
    // Hovered and enabled: the hover colour over the image.
    button->setEnabled(true);
    button->SetHoverColour(juce::Colours::yellow);
    button->mouseEnter(MakeMouseEvent(*button, {5, 5}));
    EXPECT_EQ(PixelAt(RenderComponent(*button), 5, 5), juce::Colours::yellow);
}

TEST(Button, ColourSlotsChangeColoursNotState)
{
    MinimalShared shared;
    auto button = MakeButton("<button bg-active-color=\"FF00FF00\"/>", shared);
    // The button is off, so the new inactive colour replaces the grey from MakeButton at once,
    // while the active colour from the attribute waits for the on state. Colours are written as
    // hex ARGB: FF0000FF is opaque blue.
    EXPECT_TRUE(button->CallSlot<void(const std::string&)>("SetBackgroundColorInactive", "FF0000FF"));
    EXPECT_EQ(button->GetBackgroundColour(), juce::Colour(0xFF0000FF));
    button->SetToggleState(true);
    EXPECT_EQ(button->GetBackgroundColour(), juce::Colour(0xFF00FF00));
    button->SetToggleState(false);
    EXPECT_EQ(button->GetBackgroundColour(), juce::Colour(0xFF0000FF));
    // A colour of the on state can be set while the button is off, and must not switch it on.
    EXPECT_TRUE(button->CallSlot<void(const std::string&)>("SetTextColorActive", "FFFF0000"));
    EXPECT_FALSE(button->GetToggleState());
}

} // namespace

} // namespace Button_test
} // namespace
