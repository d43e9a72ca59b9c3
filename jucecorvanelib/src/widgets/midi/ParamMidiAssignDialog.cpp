/*
 * Builds, places and paints the bubble that shows one parameter's MIDI assignment, and passes the
 * user's edits on to the assignment manager. The view sets the parameter id, has UpdateContent
 * fill the widgets and calls PlaceNextToComponent, which also picks the corner that carries the
 * pointer. UpdateContent rereads mController and mChannel from the manager; the slider and button
 * handlers depend on these two fields, where -1 means no assignment. Announcements arrive through
 * ParameterChanged and lead either to another UpdateContent or to closing the dialog.
 */
#include "jucecorvanelib/src/widgets/midi/ParamMidiAssignDialog.h"

#include "basictools/MidiUtils.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// Doubles as the component's name and as the name handed to widgetlog::Guarded by the callbacks at
// the end.
constexpr const char* kName = "Midi_Assignment_Dialog";
constexpr const char* kUnit = "ParamMidiAssignDialog";
// The body is inset by this much on all four sides, which leaves room for the pointer's tip in a
// corner of the component.
constexpr int kMargin = 10;
// The dialog stands this far from the element it belongs to; one pixel more must be free.
constexpr int kGap = 20;
// Caption colour while the parameter has no controller; the assigned state goes back to the
// look-and-feel's label colour.
const juce::Colour kGrey(0xFF808080);

// JUCE takes the component name first and the text second; the name stays empty.
std::unique_ptr<juce::Label> MakeLabel(const char* inText)
{
    return std::make_unique<juce::Label>(juce::String(), inText);
}

// Looked up at each call rather than stored, so a changed default look-and-feel shows at the next
// UpdateContent.
juce::Colour LabelTextColour()
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::Label::textColourId);
}

// Text heights of the dialog: captions and values, the title, the buttons.
constexpr float kTextHeight = 14.0f;
constexpr float kTitleHeight = 15.0f;
// A long parameter name is narrowed this far before it is cut.
constexpr float kNameMinimumScale = 0.6f;

} // namespace

// The dialog's texts in the editor's font (the look-and-feel's menu font) and colours; JUCE's
// own look draws its buttons' texts in the system font.
class ParamMidiAssignDialog::Look : public ALookAndFeel
{
public:
    // Changes just the height of the popup menu font, so typeface and style stay those of the
    // editor's menus.
    juce::Font TextFont(float inHeight) const { return GetBasePopupMenuFont().withHeight(inHeight); }

    // Ignores the button's height, which keeps UNASSIGN at the size of the labels around it.
    juce::Font getTextButtonFont(juce::TextButton&, int) override { return TextFont(kTextHeight); }

    void drawToggleButton(juce::Graphics& inGraphics, juce::ToggleButton& inButton, bool inHighlighted,
                          bool inDown) override
    {
        // The box is 15.4 pixels wide and centred vertically: in a toggle 20 pixels high it starts
        // at 2.3.
        const float tick = kTextHeight * 1.1f;
        drawTickBox(inGraphics, inButton, 4.0f, (static_cast<float>(inButton.getHeight()) - tick) * 0.5f, tick, tick,
                    inButton.getToggleState(), inButton.isEnabled(), inHighlighted, inDown);
        // The colour has to be set before the opacity below, because setOpacity changes the alpha
        // of the current colour and a later setColour would discard it.
        inGraphics.setColour(inButton.findColour(juce::ToggleButton::textColourId));
        inGraphics.setFont(TextFont(kTextHeight));
        if (!inButton.isEnabled())
            inGraphics.setOpacity(0.5f);
        // The text starts 5 pixels after the rounded box width, at 15 + 5 = 20, and ends 2 pixels
        // before the right edge.
        inGraphics.drawFittedText(inButton.getButtonText(),
                                  inButton.getLocalBounds().withTrimmedLeft(juce::roundToInt(tick) + 5).withTrimmedRight(2),
                                  juce::Justification::centredLeft, 1);
    }
};

// Node and name are ignored. The two ids subscribed here, assignment changed and learn mode, are
// the two that OnParamChanged tells apart. The caller takes ownership of the returned pointer.
ParamMidiAssignDialog* ParamMidiAssignDialog::Create(rapidxml::xml_node<char>*, const std::string&,
                                                     IMidiAssignmentManager& inManager,
                                                     DeclarativeUI::SShared& inShared)
{
    return new ParamMidiAssignDialog(
        inManager, inShared.mParamControllerGenerator,
        {inManager.GetMidiAssignmentChangedParamId(), inManager.GetMidiAssignParamId()});
}

ParamMidiAssignDialog::ParamMidiAssignDialog(IMidiAssignmentManager& inManager,
                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                             const std::vector<std::uint32_t>& inParamIds)
    : OpenGLRenderedSmartComponent(kName),
      DeclarativeUI::ISmartComponentListener("Midi_Assignment_Dialog_Listener"),
      DeclarativeUI::IViewControlled(inGenerator, inParamIds, this),
      mLook(std::make_unique<Look>()), mManager(inManager)
{
    setLookAndFeel(mLook.get());
    setAlwaysOnTop(true);
    // The dialog itself takes no clicks but its children do, so the transparent strip around the
    // body does not block the controls beneath it.
    setInterceptsMouseClicks(false, true);
    SetAlphaHitTestThreshold(0.1f);

    mTitleLabel = MakeLabel("MIDI Control Setup");
    mCloseButton = std::make_unique<Button>("MidiAssignDialog_Quit", false);
    CorvaneImageManager& images = *CorvaneImageManager::getInstance();
    ButtonToggleAttributes closeImages;
    closeImages.mIsToggle = false;
    // Hover uses the same picture as the normal state, so the close button does not change under
    // the pointer.
    closeImages.mImgOn = closeImages.mImgHoverOn = images.PredefinedImagePath(0);
    closeImages.mImgOff = closeImages.mImgHoverOff = images.PredefinedImagePath(2);
    mCloseButton->setSize(18, 18);
    mCloseButton->SetToggleAttributes(closeImages);
    mParamNameLabel = MakeLabel("");
    mLearningLabel = MakeLabel("Learning...");
    mStatusLabel = MakeLabel("");
    mAssignmentLabel = MakeLabel("");
    mMinLabel = MakeLabel("MIN");
    mMaxLabel = MakeLabel("MAX");
    mUnassignButton = std::make_unique<juce::TextButton>("UNASSIGN");
    mMinSlider = std::make_unique<juce::Slider>(juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    mMaxSlider = std::make_unique<juce::Slider>(juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    mRelativeToggle = std::make_unique<juce::ToggleButton>("Is Relative");

    // Added first, so it lies behind the other children. Being a plain component it accepts
    // clicks, and so catches those that land on the body between the widgets.
    addAndMakeVisible(mPanel);
    juce::Component* const children[] = {mTitleLabel.get(),      mCloseButton.get(),    mParamNameLabel.get(),
                                         mLearningLabel.get(),   mStatusLabel.get(),    mAssignmentLabel.get(),
                                         mMinLabel.get(),        mMaxLabel.get(),       mUnassignButton.get(),
                                         mMinSlider.get(),       mMaxSlider.get(),      mRelativeToggle.get()};
    for (juce::Component* child : children)
        addAndMakeVisible(child);
    // The fonts are set label by label, since Look overrides the text of buttons and toggles but
    // not that of labels.
    for (juce::Label* label : {mTitleLabel.get(), mParamNameLabel.get(), mLearningLabel.get(), mStatusLabel.get(),
                               mAssignmentLabel.get(), mMinLabel.get(), mMaxLabel.get()})
        label->setFont(mLook->TextFont(label == mTitleLabel.get() ? kTitleHeight : kTextHeight));
    mParamNameLabel->setMinimumHorizontalScale(kNameMinimumScale);

    // JUCE flips the state before it calls the listener, so OnButtonClicked already reads the new
    // value.
    mRelativeToggle->setClickingTogglesState(true);
    mRelativeToggle->setColour(juce::ToggleButton::textColourId, LabelTextColour());
    for (juce::Slider* slider : {mMinSlider.get(), mMaxSlider.get()})
    {
        // An interval of 0 makes the sliders continuous. Both work in 0..1, the normalized form of
        // the stored MIDI values.
        slider->setRange(0.0, 1.0, 0.0);
        slider->addListener(this);
    }
    mCloseButton->AddListener(this);
    mUnassignButton->addListener(this);
    mRelativeToggle->addListener(this);
    // Stays off until UpdateContent finds a controller, as there is no slot yet that could hold
    // the flag.
    mRelativeToggle->setEnabled(false);

    // Added without being made visible; showAt in OnSliderValueChanged brings it up.
    addChildComponent(mValueBubble);
    mValueBubble.setAlwaysOnTop(true);
    // Comes last because the size change leads to OnResized, which dereferences the widgets
    // created above.
    setSize(kWidth, kHeight);
}

ParamMidiAssignDialog::~ParamMidiAssignDialog()
{
    mCloseButton->RemoveListener(this);
    // mLook is declared after the widgets and is therefore destroyed before them. Without this
    // reset the dialog and its children would still refer to a look that is gone.
    setLookAndFeel(nullptr);
}

juce::Font ParamMidiAssignDialog::GetTextFont() const
{
    return mLook->TextFont(kTextHeight);
}

// Recolours the status and the MIN and MAX captions together, which is how the dialog greys out
// when nothing is assigned.
void ParamMidiAssignDialog::SetCaptionColours(juce::Colour inColour)
{
    for (juce::Label* label : {mStatusLabel.get(), mMinLabel.get(), mMaxLabel.get()})
        label->setColour(juce::Label::textColourId, inColour);
}

// Rebuilds the display from the manager and refreshes mController and mChannel on the way, so it
// must run after SetParamId and after any change of the assignment. Texts, slider values and
// toggle state are set without notification; otherwise the listeners would write the values just
// read back into the manager.
void ParamMidiAssignDialog::UpdateContent()
{
    mParamNameLabel->setText(mManager.GetParamName(mParamId), juce::dontSendNotification);
    mManager.GetMIDICCAssigned(static_cast<std::int32_t>(mParamId), mController, mChannel);
    // Learning goes on only while the parameter has no controller.
    mLearningLabel->setVisible(mController == -1);
    if (mController != -1)
    {
        mStatusLabel->setText("ASSIGNED TO:", juce::dontSendNotification);
        // Controllers 0..127 are ordinary CC numbers; aftertouch and pitch-bend have numbers
        // outside that range and are recognised by the manager. Channels are stored from 0 and
        // shown from 1: controller 7 on channel 0 reads "CC# 7, Ch 1".
        if (mController >= 0 && mController <= 127)
            mAssignmentLabel->setText("CC# " + juce::String(mController) + ", Ch " + juce::String(mChannel + 1),
                                      juce::dontSendNotification);
        else if (mManager.IsAfterTouchController(mController))
            mAssignmentLabel->setText("Aftertouch", juce::dontSendNotification);
        else if (mManager.IsPitchBendController(mController))
            mAssignmentLabel->setText("Pitch-bend", juce::dontSendNotification);
        else
            CLog::getInstance()->buildAssertLog(false, "false", __LINE__, kUnit, "gui", "UpdateContent");
        mUnassignButton->setEnabled(true);
        SetCaptionColours(LabelTextColour());
        // The configuration holds its slots in one array, and GetIndex turns controller and
        // channel into the position. This lookup belongs in the assigned branch, since -1 names no
        // slot.
        const MidiCCAssignment& slot =
            mManager.GetCurrentConfig().assignments[MidiAssignmentConfig::GetIndex(mController, mChannel)];
        mMinSlider->setValue(MidiUtils::MidiValueToNormalized(slot.min), juce::dontSendNotification);
        mMaxSlider->setValue(MidiUtils::MidiValueToNormalized(slot.max), juce::dontSendNotification);
        mMinSlider->setEnabled(true);
        mMaxSlider->setEnabled(true);
        mRelativeToggle->setEnabled(true);
        mRelativeToggle->setToggleState(slot.isRelative == 1, juce::dontSendNotification);
    }
    else
    {
        mStatusLabel->setText("UNASSIGNED", juce::dontSendNotification);
        mAssignmentLabel->setText("", juce::dontSendNotification);
        SetCaptionColours(kGrey);
        mUnassignButton->setEnabled(false);
        // With nothing assigned the sliders show the full range, 0 to 1, and are locked.
        mMinSlider->setValue(0.0, juce::dontSendNotification);
        mMaxSlider->setValue(1.0, juce::dontSendNotification);
        mMinSlider->setEnabled(false);
        mMaxSlider->setEnabled(false);
        mRelativeToggle->setEnabled(false);
        // A new assignment starts absolute, as the slot it will take.
        mRelativeToggle->setToggleState(false, juce::dontSendNotification);
    }
    repaint();
}

// Works in coordinates relative to the top-level window, then converts to those of the parent. The
// flags mArrowRight and mArrowBottom record the side of the dialog that faces the element, and
// BubblePath draws the pointer there. Horizontal and vertical placement are decided independently,
// so the dialog ends up diagonal to the element.
void ParamMidiAssignDialog::PlaceNextToComponent(juce::Component& inElement)
{
    juce::Component* top = inElement.getTopLevelComponent();
    const juce::Rectangle<int> topArea = top->getScreenBounds();
    const juce::Rectangle<int> element = inElement.getScreenBounds();
    const int relX = element.getX() - topArea.getX();
    const int relY = element.getY() - topArea.getY();
    const int roomRight = topArea.getRight() - element.getRight();
    const int roomBelow = topArea.getBottom() - element.getBottom();
    // 310 + 20 + 1 = 331 pixels are needed beside the element, and 120 + 20 + 1 = 141 above or
    // below it.
    const int needX = kWidth + kGap + 1;
    const int needY = kHeight + kGap + 1;

    int x = 0;
    // An element at relX 400 has room on its left: x becomes 400 - 310 - 20 = 70, so the dialog
    // ends at 380, 20 pixels before the element.
    if (relX >= needX)
    {
        x = relX - kWidth - kGap;
        mArrowRight = true;
    }
    else if (roomRight >= needX)
    {
        x = relX + element.getWidth() + kGap;
        mArrowRight = false;
    }
    else
        WIDGET_LOG_AT("gui", kLogError, "PlaceNextToComponent", "");
    // Same choice vertically: relY 200 gives 200 - 120 - 20 = 60. When neither side has room, the
    // coordinate stays 0, the arrow flag keeps its earlier value and an error is logged.
    int y = 0;
    if (relY >= needY)
    {
        y = relY - kHeight - kGap;
        mArrowBottom = true;
    }
    else if (roomBelow >= needY)
    {
        y = relY + element.getHeight() + kGap;
        mArrowBottom = false;
    }
    else
        WIDGET_LOG_AT("gui", kLogError, "PlaceNextToComponent", "");

    // setTopLeftPosition expects parent coordinates. With the window at screen x 100 and the
    // parent at 150, x is shifted by -50.
    if (juce::Component* parent = getParentComponent())
    {
        const juce::Point<int> parentOrigin = parent->getScreenPosition();
        x += topArea.getX() - parentOrigin.x;
        y += topArea.getY() - parentOrigin.y;
    }
    setTopLeftPosition(x, y);
    // Needed even if the position stays the same, because the pointer may have moved to another
    // corner.
    repaint();
}

// Runs clockwise from (155, 10) around the rectangle 10..300 by 10..110. The two flags select
// exactly one corner, whose plain point is replaced by three that reach out to the component's own
// corner: bottom right goes (300, 100), (310, 120), (290, 110).
juce::Path ParamMidiAssignDialog::BubblePath(bool inWithBody) const
{
    const float w = static_cast<float>(kWidth);
    const float h = static_cast<float>(kHeight);
    const float m = static_cast<float>(kMargin);
    juce::Path path;
    path.startNewSubPath(w / 2.0f, m);
    // Top edge, the pointer top-right.
    if (mArrowRight && !mArrowBottom)
    {
        path.lineTo(w - 2 * m, m);
        path.lineTo(w, 0.0f);
        path.lineTo(w - m, 2 * m);
    }
    else
        path.lineTo(w - m, m);
    if (inWithBody)
    {
        // Right edge, the pointer bottom-right.
        if (mArrowRight && mArrowBottom)
        {
            path.lineTo(w - m, h - 2 * m);
            path.lineTo(w, h);
            path.lineTo(w - 2 * m, h - m);
        }
        else
            path.lineTo(w - m, h - m);
        // Bottom edge, the pointer bottom-left.
        if (mArrowBottom && !mArrowRight)
        {
            path.lineTo(2 * m, h - m);
            path.lineTo(0.0f, h);
            path.lineTo(m, h - 2 * m);
        }
        else
            path.lineTo(m, h - m);
    }
    else
    {
        // The header band closes at y 29 and has no bottom corners, so a pointer at the bottom
        // belongs to the body alone, while one at the top is part of both shapes.
        path.lineTo(w - m, 29.0f);
        path.lineTo(m, 29.0f);
    }
    // Left edge, the pointer top-left.
    if (!mArrowRight && !mArrowBottom)
    {
        path.lineTo(m, 2 * m);
        path.lineTo(0.0f, 0.0f);
        path.lineTo(2 * m, m);
    }
    else
        path.lineTo(m, m);
    path.closeSubPath();
    return path;
}

void ParamMidiAssignDialog::Draw(juce::Graphics& inGraphics)
{
    // Kept for two uses: filled first as the background and stroked last, so that the outline
    // stays on top of the header band and the separator.
    const juce::Path body = BubblePath(true);
    // Opaque: the controls under the dialog must not show through its texts.
    inGraphics.setGradientFill(juce::ColourGradient(juce::Colour(0xFF323232), 0.0f, 10.0f, juce::Colour(0xFF252525),
                                                    0.0f, 100.0f, false));
    inGraphics.fillPath(body);
    inGraphics.setColour(juce::Colour(0xFF2A2F39));
    inGraphics.fillPath(BubblePath(false));
    inGraphics.setColour(juce::Colour(0xFF000000));
    // Lies on the header's lower edge and spans the body from its left side, 10, to its right
    // side, 300.
    inGraphics.drawLine(10.0f, 29.0f, 300.0f, 29.0f);
    inGraphics.setColour(juce::Colour(0xFF323232));
    inGraphics.strokePath(body, juce::PathStrokeType(1.0f));
}

// Fixed positions for a dialog of 310 by 120; they do not follow another size, so a change of
// kWidth, kHeight or kMargin has to be carried over here and into Draw.
void ParamMidiAssignDialog::OnResized()
{
    // Exactly the body without its pointer: 310 - 2 * 10 = 290 by 120 - 2 * 10 = 100.
    mPanel.setBounds(10, 10, 290, 100);
    mCloseButton->setBounds(279, 11, 18, 18);
    mTitleLabel->setBounds(12, 10, 286, 16);
    mLearningLabel->setBounds(12, 32, 94, 20);
    // The name runs up to the MIN column.
    mParamNameLabel->setBounds(110, 32, 118, 20);
    mMinLabel->setBounds(230, 32, 45, 20);
    mMaxLabel->setBounds(262, 32, 45, 20);
    mStatusLabel->setBounds(12, 55, 114, 20);
    mAssignmentLabel->setBounds(110, 55, 114, 20);
    mUnassignButton->setBounds(110, 75, 80, 20);
    mMinSlider->setBounds(223, 58, 45, 50);
    mMaxSlider->setBounds(256, 58, 45, 50);
    mRelativeToggle->setBounds(12, 80, 100, 20);
}

// Serves both sliders. The bubble shows the one that moved, with two decimals, but both ends go to
// the manager together, since SetMIDICCMinMax takes the pair.
void ParamMidiAssignDialog::OnSliderValueChanged(juce::Slider* inSlider)
{
    if (mParamId == kNoParamId)
        return;
    const float min = static_cast<float>(mMinSlider->getValue());
    const float max = static_cast<float>(mMaxSlider->getValue());
    const double value = inSlider->getValue();
    juce::AttributedString text;
    text.append(juce::String(value, 2), GetTextFont(), LabelTextColour());
    // Shown for 1000 ms or until a click. The last argument must remain false: it would let the
    // bubble delete itself, and it is a member of the dialog.
    mValueBubble.showAt(inSlider, text, 1000, true, false);
    mValueBubble.setAlpha(1.0f);
    // Each end is stored as it stands: the minimum may lie above the maximum.
    if (mController != -1 && mChannel != -1)
        mManager.SetMIDICCMinMax(mController, mChannel, min, max);
}

void ParamMidiAssignDialog::OnButtonClicked(juce::Button* inButton)
{
    if (inButton == mUnassignButton.get())
    {
        // The manager's owner announces the change; the dialog shows it at once.
        mController = -1;
        mChannel = -1;
        // Passing -1 for controller and channel removes the assignment. UpdateContent then reads
        // the manager again, so the dialog shows what the manager really holds.
        mManager.SetMIDICCAssigned(static_cast<std::int32_t>(mParamId), -1, -1);
        UpdateContent();
    }
    else if (inButton == mRelativeToggle.get() && mController != -1 && mChannel != -1)
        mManager.SetMIDICCRelative(mRelativeToggle->getToggleState(), mController, mChannel);
}

// The close button is a SmartComponent and reports here, not through the JUCE button callback that
// serves the other two.
void ParamMidiAssignDialog::OnComponentClicked(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == mCloseButton.get())
        CloseComponent({});
}

void ParamMidiAssignDialog::OnParamChanged(std::uint32_t inParamId)
{
    if (inParamId == mManager.GetMidiAssignmentChangedParamId())
    {
        // Before SetParamId has been called there is no parameter whose display could be
        // refreshed.
        if (mParamId == kNoParamId)
            return;
        IParameterController* controller = GetParameterController(inParamId);
        if (!controller)
            return;
        // A record of another size is not read: it stands for a change of everything.
        const auto [bytes, size] = controller->GetData();
        MidiAssignmentChangedInfo record;
        if (!MidiAssignmentChangedInfo::Read(bytes, size, record))
            WIDGET_LOG_AT("gui", kLogError, "OnParamChanged", "assignment record of ", size, " bytes refused");
        // A paramId of -1 concerns all parameters. It is tested before the cast, which would turn
        // it into a large unsigned id.
        if (record.paramId == -1 || static_cast<std::uint32_t>(record.paramId) == mParamId)
            UpdateContent();
    }
    else if (inParamId == mManager.GetMidiAssignParamId())
    {
        IParameterController* controller = GetParameterController(inParamId);
        // Value 0 means that learn mode is off. A change to another value does nothing here, as
        // opening the dialog is left to the view.
        if (controller && controller->GetValue() == 0.0f && isVisible())
            CloseComponent({});
    }
}

// This and the three callbacks below merely forward to the virtual On... methods inside
// widgetlog::Guarded; a derived class changes behaviour by overriding those and keeps the wrapper.
void ParamMidiAssignDialog::sliderValueChanged(juce::Slider* inSlider)
{
    widgetlog::Guarded(kName, "slider", [&] { OnSliderValueChanged(inSlider); });
}

void ParamMidiAssignDialog::buttonClicked(juce::Button* inButton)
{
    widgetlog::Guarded(kName, "button", [&] { OnButtonClicked(inButton); });
}

void ParamMidiAssignDialog::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                    const juce::MouseEvent&)
{
    widgetlog::Guarded(kName, "click", [&] { OnComponentClicked(inComponent); });
}

void ParamMidiAssignDialog::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::Guarded(kName, "parameter change", [&] { OnParamChanged(inParamId); });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
