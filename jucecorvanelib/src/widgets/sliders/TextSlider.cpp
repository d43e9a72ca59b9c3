/*
 * Shows the painted parameter as text and runs a small state machine for typing a new value. A
 * mouse press arms the slider, which takes the focus and becomes modal; the first accepted key is
 * passed to a hidden editor, whose change callback makes it visible and starts editing. Return
 * turns the text into a normalised value and sends it as one edit gesture, and CloseEditing brings
 * mArmed, mEditing, focus and modal state back to rest. SetSpecificAttributes creates the editor,
 * so it has to run before InitAfterBuild can style it.
 */
#include "jucecorvanelib/src/widgets/sliders/TextSlider.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ExpressionEvaluator.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/sliders/SliderNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
namespace names = SliderNames;

namespace {

// Tests the characters and does not parse: "-12.5" passes, "12 dB" does not.
bool IsNumberText(const std::string& inText)
{
    return juce::String(inText).containsOnly(TextSlider::kAcceptedCharacters);
}

} // namespace

TextSlider::~TextSlider()
{
    // The editor is still alive here, since members are destroyed after this body. It is null if
    // SetSpecificAttributes did not get as far as creating it.
    if (mTextEditor)
        mTextEditor->removeListener(this);
}

void TextSlider::SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const std::string name = getName().toStdString();
    const auto& constants = inShared.mConstants;
    mDisplayMapping = ub::GetBoolAttribute(names::kDisplayMapping, inNode, style, mDisplayMapping, constants);
    // Unit and adaptive precision affect mapped text alone, so they are not read when mapping is
    // off. If the slot below turns mapping on later, both still have their earlier values.
    if (mDisplayMapping)
    {
        mDisplayUnit = ub::GetBoolAttribute(names::kDisplayUnit, inNode, style, mDisplayUnit, constants);
        mAdaptPrecision = ub::GetBoolAttribute(names::kAdaptPrecision, inNode, style, mAdaptPrecision, constants);
    }
    const double precision =
        widgetattributes::GetNumber(names::kPrecisionDisplayed, inNode, style, inShared, mPrecisionDisplayed, ub::kMaxInt);
    // The decimals feed a fixed-size text.
    if (precision < 0.0 || precision > 15.0)
        throw CException(std::string("Attribute (") + names::kPrecisionDisplayed + ") of slider " + name +
                             " must lie in 0..15: " + juce::String(precision).toStdString(),
                         __FILE__, __LINE__);
    // A fraction is dropped: 2.9 displays 2 decimals.
    mPrecisionDisplayed = static_cast<std::int32_t>(precision);

    // The attribute may occur several times, one value per entry. If two entries give the same
    // value, the later text replaces the earlier one.
    for (auto* entry = xml_tools::FindAttribute(inNode, names::kTextForValue); entry;
         entry = xml_tools::NextAttribute(entry))
    {
        const std::string text = entry->value();
        // Splits at the first semicolon, so the text may contain others: "0.5;a;b" maps 0.5 to
        // "a;b".
        const std::size_t separator = text.find(';');
        if (separator == std::string::npos)
            throw CException("text-for-value attribute malformed in " + name + ". Should be 'value_in_float;text'.",
                             __FILE__, __LINE__);
        // The key may be an expression over the constants. It is clamped before the cast because
        // converting a double beyond the float range is undefined.
        const double key = DeclarativeUI::ExpressionEvaluator(text.substr(0, separator)).evaluate(constants);
        mTextForValue[static_cast<float>(std::clamp(key, -3.4e38, 3.4e38))] = text.substr(separator + 1);
    }

    // Passing the painted id gets through the filter in ParameterChanged, so the text is rebuilt
    // at once in the new form.
    RegisterSlot<void(int)>(names::kDisplayMappingSlot, [this](int inArgument) {
        mDisplayMapping = inArgument > 0;
        ParameterChanged(GetParamIdToPaint());
    });
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    mTextEditor = std::make_unique<juce::TextEditor>("", 0);
    mTextEditor->addListener(this);
    // Added without being made visible; the editor appears when typing starts.
    addChildComponent(mTextEditor.get());
    // Puts the new editor and the flags into the resting state, so it must follow the editor's
    // creation.
    CloseEditing();
    // Produces the first text, and so comes after the precision and the value texts have been
    // read.
    ParameterChanged(GetParamIdToPaint());
}

void TextSlider::InitAfterBuild()
{
    ISlider::InitAfterBuild();
    if (mTextEditor)
    {
        // Limits what can be entered to the same character set that keyPressed lets through.
        mTextEditor->setInputRestrictions(kMaxCharacters, kAcceptedCharacters);
        mTextEditor->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        // The ids come from two different enum types, so the list type is spelled out as int.
        for (const int id : std::initializer_list<int>{juce::TextEditor::textColourId, juce::TextEditor::highlightColourId,
                             juce::TextEditor::outlineColourId, juce::CaretComponent::caretColourId})
            mTextEditor->setColour(id, GetTextColour());
        // Selected text uses the background colour on a highlight in the text colour, which
        // inverts it.
        mTextEditor->setColour(juce::TextEditor::highlightedTextColourId, GetBackgroundColour());
        mTextEditor->setFont(GetFont());
    }
    AnalyseItems();
}

// Works out how a typed number can be matched to the parameter's items. mItemOrder becomes 1 for
// strictly rising numbers, 2 for strictly falling ones and 0 otherwise: "1", "2", "4" gives 1,
// "8", "4" gives 2, and "1", "1", "2" gives 0. It has to run again whenever the painted parameter
// changes.
void TextSlider::AnalyseItems()
{
    mItemOrder = 0;
    mNumericItems = false;
    IParameterController* controller = ControllerOf(GetParamIdToPaint());
    const std::vector<std::string> items = controller->IsDiscrete() ? controller->GetItemNames() : std::vector<std::string>();
    // all_of is true for an empty list, so without this return a continuous parameter would count
    // as having numeric items.
    if (items.empty())
        return;
    mNumericItems = std::all_of(items.begin(), items.end(), IsNumberText);
    if (!mNumericItems)
        return;
    if (items.size() < 2)
    {
        mItemOrder = 1;
        return;
    }
    bool increasing = true;
    bool decreasing = true;
    for (std::size_t i = 1; i < items.size(); ++i)
    {
        const float before = juce::String(items[i - 1]).getFloatValue();
        const float here = juce::String(items[i]).getFloatValue();
        increasing = increasing && here > before;
        decreasing = decreasing && here < before;
    }
    mItemOrder = increasing ? 1 : decreasing ? 2 : 0;
}

void TextSlider::SetParamIdxToPaint(std::size_t inIndex)
{
    // The base goes first, because AnalyseItems looks up the parameter through GetParamIdToPaint.
    ISlider::SetParamIdxToPaint(inIndex);
    AnalyseItems();
}

// Sources are tried in order: the plain number if mapping is off, a text-for-value entry, the item
// name of a discrete parameter, then the mapped number with its optional unit.
std::string TextSlider::TextFor(float inParamValue)
{
    IParameterController* controller = ControllerOf(GetParamIdToPaint());
    if (!mDisplayMapping)
        return numbertext::FixedText(inParamValue, mPrecisionDisplayed);
    // An exact float match: an entry for 0.5 is not used for 0.5001.
    if (const auto found = mTextForValue.find(inParamValue); found != mTextForValue.end())
        return found->second;
    if (controller->IsDiscrete())
    {
        const std::vector<std::string> items = controller->GetItemNames();
        // The item follows the controller's current index, not inParamValue.
        const int index = controller->GetDiscreteIndex();
        if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        {
            // A parameter whose items do not cover its values: nothing to show.
            CLog::getInstance()->buildLog("gui", kLogError, "TextSlider ", getName().toStdString(), ": item index ",
                                          index, " outside the ", items.size(), " items of its parameter");
            return {};
        }
        return items[static_cast<std::size_t>(index)];
    }
    const float plain = controller->GetMapping().NormalizedToValue(std::clamp(inParamValue, 0.0f, 1.0f));
    int decimals = mPrecisionDisplayed;
    if (mAdaptPrecision)
    {
        const float magnitude = std::fabs(plain);
        // Drops a decimal for each further digit before the point. With a precision of 3, 5.25
        // keeps 3 decimals, 52.5 keeps 2, 525 keeps 1 and 5250 none. The max below stops a small
        // precision from going negative.
        decimals = magnitude < 10.0f ? decimals : magnitude < 100.0f ? decimals - 1 : magnitude < 1000.0f ? decimals - 2 : 0;
        decimals = std::max(0, decimals);
    }
    std::string text = numbertext::FixedText(plain, decimals);
    if (mDisplayUnit)
        text += " " + controller->GetUnitText();
    return text;
}

void TextSlider::ParameterChanged(std::uint32_t inParamId)
{
    if (inParamId != GetParamIdToPaint())
        return;
    // mPaintedValue is in slider space, whereas the text is made from the controller's own value,
    // so a reversed slider still reads as the parameter does.
    mPaintedValue = GetSliderValue(inParamId);
    SetText(TextFor(ControllerOf(inParamId)->GetValue()));
    repaint();
}

void TextSlider::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    // Corner marks show that the slider is armed and waiting for a key. They are left out once the
    // editor is open and when the component has corners set.
    if (mArmed && !mEditing && GetCorners() == 0)
    {
        const float w = static_cast<float>(getWidth());
        const float h = static_cast<float>(getHeight());
        const float c = 0.15f * h;
        inGraphics.setColour(GetTextColour());
        // Two strokes per corner as x1, y1, x2, y2, each 15% of the height long: 3 pixels at a
        // height of 20.
        const float lines[][4] = {{0, 0, c, 0},     {0, 0, 0, c},     {w, 0, w - c, 0}, {w, 0, w, c},
                                  {0, h, c, h},     {0, h, 0, h - c}, {w, h, w - c, h}, {w, h, w, h - c}};
        for (const auto& line : lines)
            inGraphics.drawLine(line[0], line[1], line[2], line[3], 1.0f);
    }
    // No colour is set here: the fill relies on the one in place when PaintAssignOverlay returns
    // true.
    if (auto* midi = GetMidiAssignable(GetParamIdToPaint()); midi && midi->PaintAssignOverlay(inGraphics))
        inGraphics.fillRect(getLocalBounds());
    // The disabled colour is laid over by the smart component's paint.
}

// Arms the slider on a press. It returns false on each path, so the press is not claimed and can
// still begin a drag.
bool TextSlider::HandleMouseEvent(int inKind, const juce::MouseEvent&, std::uint32_t&)
{
    if (inKind != kMouseDown || !mTextEditor)
        return false;
    // A press while armed and focused must not wipe what has been typed. The editor is asked
    // separately because hasKeyboardFocus(false) ignores children.
    if (mArmed && (hasKeyboardFocus(false) || mTextEditor->hasKeyboardFocus(false)))
        return false;
    mTextEditor->clear();
    // textEditorTextChanged turns this off and CloseEditing does not turn it back on, so it must
    // be set again before the focus is requested.
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    mArmed = true;
    // Being modal is what makes a click elsewhere arrive in inputAttemptWhenModal. The check
    // avoids entering the state a second time.
    if (!isCurrentlyModal(false))
        enterModalState(false);
    repaint();
    return false;
}

bool TextSlider::keyPressed(const juce::KeyPress& inKey)
{
    // The returns below leave the lambda, not the method, so the result is carried out through
    // this variable.
    bool consumed = false;
    widgetlog::Guarded(getName().toStdString(), "keyPressed", [&] {
        // Once editing has begun the editor holds the focus and handles its own keys.
        if (!mArmed || mEditing || !mTextEditor)
            return;
        const juce::juce_wchar character = inKey.getTextCharacter();
        // Keys without a text character, such as the arrows, report 0 and are not accepted.
        const bool accepted = character != 0 && juce::String(kAcceptedCharacters).containsChar(character);
        const bool escapeOrReturn = inKey == juce::KeyPress::escapeKey || inKey == juce::KeyPress::returnKey;
        if (!accepted && !escapeOrReturn)
        {
            CloseEditing();
            return;
        }
        // The hidden editor takes the key. A digit changes its text and so leads to
        // textEditorTextChanged; Return before any digit reaches a handler that does nothing while
        // mEditing is false.
        consumed = mTextEditor->keyPressed(inKey);
    });
    return consumed;
}

void TextSlider::inputAttemptWhenModal()
{
    widgetlog::Guarded(getName().toStdString(), "inputAttemptWhenModal", [&] { CloseEditing(); });
}

void TextSlider::textEditorTextChanged(juce::TextEditor&)
{
    widgetlog::Guarded(getName().toStdString(), "textEditorTextChanged", [&] {
        // Opens the editor on the first change; mEditing stops later keystrokes from repeating the
        // work.
        if (!mArmed || mEditing)
            return;
        mTextEditor->setBounds(getLocalBounds());
        const juce::Font font = GetFont();
        // Caps the font at the editor's height plus 2: a 24 point-high font in an 18 pixel editor
        // becomes 20.
        mTextEditor->applyFontToAllText(
            font.withHeight(std::min(static_cast<float>(mTextEditor->getHeight()) + 2.0f, font.getHeight())));
        mEditing = true;
        // The editor's background is transparent, so the slider's own text would show through.
        SetTextDisplay(false);
        mTextEditor->setVisible(true);
        mTextEditor->setInterceptsMouseClicks(true, true);
        mTextEditor->setWantsKeyboardFocus(true);
        mTextEditor->setCaretVisible(true);
        setWantsKeyboardFocus(false);
        // The editor must already be visible and want the focus, or it could not take it.
        mTextEditor->grabKeyboardFocus();
        repaint();
    });
}

void TextSlider::textEditorReturnKeyPressed(juce::TextEditor&)
{
    widgetlog::Guarded(getName().toStdString(), "textEditorReturnKeyPressed", [&] {
        if (!mEditing)
            return;
        // Text that does not start with a number, such as a lone "-", reads as 0.
        const float typed = mTextEditor->getText().getFloatValue();
        // The typed number is read against the painted parameter, whose text was shown.
        IParameterController* controller = ControllerOf(GetParamIdToPaint());
        float value = 0.0f; // the parameter's own value
        const int n = controller->GetNbDiscreteValues();
        if (controller->IsDiscrete() && n > 0)
        {
            int index = 0;
            if (mNumericItems)
            {
                const std::vector<std::string> items = controller->GetItemNames();
                const int count = static_cast<int>(items.size());
                index = -1;
                // Stops at the first match. For rising items 1, 2, 4, 8 a typed 3 selects 4; for
                // falling items 8, 4, 2, 1 it selects 2.
                for (int i = 0; i < count && index < 0; ++i)
                {
                    const float number = juce::String(items[static_cast<std::size_t>(i)]).getFloatValue();
                    if ((mItemOrder == 1 && number >= typed) || (mItemOrder == 2 && number <= typed) ||
                        (mItemOrder == 0 && number == typed))
                        index = i;
                }
                if (index < 0 && mItemOrder == 0)
                    return; // no item has that number: the editor stays open
                // The typed number lies past the end of an ordered list, so the last item is
                // taken: 20 selects 8 in 1, 2, 4, 8.
                if (index < 0)
                    index = count - 1;
            }
            else
                index = std::max(0, static_cast<int>(std::clamp(typed, -1.0f, 2147483520.0f)));
            // Spreads the indices evenly over 0..1: index 2 of 5 values gives 0.5. A single value
            // would divide by zero, so it gives 0.
            value = n == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(n - 1);
        }
        else
            value = std::clamp(mMapping.ValueToNormalized(typed), 0.0f, 1.0f);
        try
        {
            // Typing a value is a gesture of its own, on the current parameter. SetValue takes a
            // slider-space value: mirrored back, the typed value stays the parameter's own.
            BeginEditOf(GetCurrentParamId());
            // Each way out of this block that is shown ends the gesture. In the two catch branches
            // the return also skips CloseEditing, so the editor stays open.
            SetValue(ApplyReverse(value));
            EndAllEdits();
        }
        catch (const std::invalid_argument&)
        {
            EndAllEdits();
            std::cout << "std::invalid_argument" << std::endl;
            return;
        }
        catch (const std::out_of_range&)
        {
            EndAllEdits();
            std::cout << "std::out_of_range" << std::endl;
            return;
        }
        CloseEditing();
    });
}

void TextSlider::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    widgetlog::Guarded(getName().toStdString(), "textEditorEscapeKeyPressed", [&] { CloseEditing(); });
}

// CloseEditing gives the focus away itself and can lead back here, so closing must remain
// repeatable.
void TextSlider::textEditorFocusLost(juce::TextEditor&)
{
    widgetlog::Guarded(getName().toStdString(), "textEditorFocusLost", [&] { CloseEditing(); });
}

// The common way back to rest, also used for the initial state. It drops the typed text, so the
// Return handler has to read it first.
void TextSlider::CloseEditing()
{
    mEditing = false;
    SetTextDisplay(true);
    if (mTextEditor)
    {
        mTextEditor->giveAwayKeyboardFocus();
        mTextEditor->setVisible(false);
        mTextEditor->setInterceptsMouseClicks(false, false);
        mTextEditor->setCaretVisible(false);
        mTextEditor->clear();
    }
    // Called when not armed too, so modal state is left only if it was entered.
    if (isCurrentlyModal(false))
        exitModalState(0);
    mArmed = false;
    repaint();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
