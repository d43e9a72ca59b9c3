#include "jucecorvanelib/src/widgets/general/TextBox.h"

#include "basictools/CException.h"
#include "basictools/HeaderConstants.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;

const std::string TextBox::kLimitedAllowed = valid_chars;

namespace {

constexpr const char* kUnit = "TextBox.cpp";
constexpr std::uint32_t kMaxNumber = 0xFFFFFFFFu;

bool ReadBool(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle, const char* inName,
              bool inDefault)
{
    const auto* attribute = ub::GetAttribute(inName, inNode, inStyle);
    return attribute ? xml_tools::StringToBool(attribute->value(), inNode->name(), inName) : inDefault;
}

juce::Colour ReadSetColour(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                           const char* inName, const DeclarativeUI::SShared& inShared)
{
    const auto* attribute = ub::GetAttribute(inName, inNode, inStyle);
    if (!attribute)
        return juce::Colours::transparentWhite;
    const juce::Colour colour = AColour::ColourFromAttribute(attribute, inShared);
    if (colour == juce::Colours::transparentWhite)
        throw CException(std::string("Cannot use transparentwhite colour for attribute ") + inName + " on component " +
                             inNode->name() + " as it is the default value",
                         kUnit, __LINE__);
    return colour;
}

// std::stoul's reading (leading space, "0x" in base 16, stops at the first other character),
// clamped to 32 bits. False without digits; outOverflow when beyond unsigned long.
bool ParseUnsigned(const std::string& inText, int inBase, std::uint32_t& outValue, bool& outOverflow)
{
    const char* begin = inText.c_str();
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(begin, &end, inBase);
    if (end == begin)
        return false;
    outOverflow = errno == ERANGE;
    outValue = outOverflow || value > kMaxNumber ? kMaxNumber : static_cast<std::uint32_t>(value);
    return true;
}

std::string FormatNumber(std::uint32_t inValue, bool inHex)
{
    char text[16];
    std::snprintf(text, sizeof(text), inHex ? "0x%x" : "%u", inValue);
    return text;
}

bool IsNumberForm(TextBox::EDataType inType)
{
    return inType == TextBox::kLimitedString || inType == TextBox::kDec || inType == TextBox::kHex;
}

} // namespace

// ---- GlobalMouseHandler

GlobalMouseHandler::GlobalMouseHandler(TextBox* inOwner) : mOwner(inOwner)
{
    juce::Desktop::getInstance().addGlobalMouseListener(this);
}

GlobalMouseHandler::~GlobalMouseHandler()
{
    mOwner = nullptr;
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
}

void GlobalMouseHandler::mouseDown(const juce::MouseEvent& inEvent)
{
    if (mOwner)
        mOwner->OnMouseDownAnywhere(inEvent);
}

// ---- RemoveCharactersFilter

juce::String RemoveCharactersFilter::filterNewText(juce::TextEditor& inEditor, const juce::String& inNewInput)
{
    juce::String result = inNewInput.removeCharacters(mForbidden);
    if (mMaxLength >= 1)
    {
        const int room = mMaxLength - (inEditor.getTotalNumChars() - inEditor.getHighlightedRegion().getLength());
        result = result.substring(0, std::max(0, room));
    }
    return result;
}

// ---- TextBox

TextBox::TextBox(const std::string& inName, const STextBoxAttribute& inAttributes)
    : SmartComponent(inName), mDataType(inAttributes.mDataType), mEditor(inName + " TextEditor"), mMouseHandler(this)
{
    SetTextDisplay(false);
    mNormalBackgroundColour = GetBackgroundColour();
    SetEditable(inAttributes.mEditable);
    addAndMakeVisible(mEditor);
    mEditor.addListener(this);
    mEditor.setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(true);
    RegisterSignal<void()>("ReturnKeyPressed");
    RegisterSignal<void()>("EscapeKeyPressed");
    RegisterSignal<void()>("SetEllipsized");
    RegisterSignal<void()>("SetNotEllipsized");
    RegisterSlot<void(const std::string&)>("SetTextBoxText", [this](const std::string& inText) {
        Guard("SetTextBoxText", [this, inText] { SetText(inText); });
    });
    RegisterSlot<void(int)>("SetEditable", [this](int inValue) { Guard("SetEditable", [this, inValue] { SetEditable(inValue != 0); }); });
    RegisterSlot<void(int)>("OpenEditor", [this](int inValue) { Guard("OpenEditor", [this, inValue] { SetFocusedLook(inValue != 0); }); });
    mShowScrollbar = inAttributes.mShowScrollbar;
    switch (mDataType)
    {
    case kFilename:
        mEditor.setInputFilter(new RemoveCharactersFilter(kFilenameForbidden, inAttributes.mMaxLength), true);
        break;
    case kLimitedString: mEditor.setInputRestrictions(inAttributes.mMaxLength, kLimitedAllowed); break;
    case kDec: mEditor.setInputRestrictions(inAttributes.mMaxLength, "0123456789"); break;
    case kHex: mEditor.setInputRestrictions(inAttributes.mMaxLength, "0123456789ABCDEFabcdefx"); break;
    case kString:
    default: mEditor.setInputRestrictions(inAttributes.mMaxLength, {}); break;
    }
    if (inAttributes.mPasswordChar != 0)
        mEditor.setPasswordCharacter(static_cast<juce::juce_wchar>(static_cast<unsigned char>(inAttributes.mPasswordChar)));
    for (int id : {juce::TextEditor::backgroundColourId, juce::TextEditor::focusedOutlineColourId,
                   juce::TextEditor::outlineColourId, juce::TextEditor::shadowColourId})
        mEditor.setColour(id, juce::Colours::transparentBlack);
    mEditor.setScrollbarsShown(mShowScrollbar);
    SetBackgroundColour(juce::Colours::black);
    SetTextColour(juce::Colours::white);
    SetBorderColour(juce::Colours::white);
    if (inAttributes.mHighlightColour != juce::Colours::transparentWhite)
        SetHighlightColour(inAttributes.mHighlightColour);
    if (inAttributes.mHighlightedTextColour != juce::Colours::transparentWhite)
        SetHighlightedTextColour(inAttributes.mHighlightedTextColour);
    if (inAttributes.mFocusedBorderColour != juce::Colours::transparentWhite)
        mFocusedBorderColour = inAttributes.mFocusedBorderColour;
    SetMultiline(inAttributes.mMultiline, inAttributes.mReturnStartsNewLine);
    SetBorderColour(mNormalBorderColour);
    repaint();
    if (mManageFocus)
        FocusStep();
    mImmediateTextUpdate = inAttributes.mImmediateTextUpdate;
    mDiscreteOffset = inAttributes.mDiscreteOffset;
    mEllipsize = inAttributes.mEllipsize;
    if (!inAttributes.mEmptyText.empty())
        SetEmptyText(inAttributes.mEmptyText);
}

TextBox::~TextBox()
{
    mEditor.removeListener(this);
}

void TextBox::Guard(const char* inWhat, const std::function<void()>& inBody)
{
    widgetlog::Guarded(getName().toStdString(), inWhat, inBody);
}

TextBox::STextBoxAttribute TextBox::GetTextBoxAttribute(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const std::string element = inNode->name();
    STextBoxAttribute attributes;
    if (const auto* type = ub::GetAttribute("data-type", inNode, style))
    {
        const std::string value = type->value();
        if (value == "string")
            attributes.mDataType = kString;
        else if (value == "filename")
            attributes.mDataType = kFilename;
        else if (value == "limited-string")
            attributes.mDataType = kLimitedString;
        else if (value == "dec")
            attributes.mDataType = kDec;
        else if (value == "hex")
            attributes.mDataType = kHex;
        else
            throw CException(element + ": unknown data type '" + value + "'", kUnit, __LINE__);
    }
    if (const auto* password = ub::GetAttribute("password-char", inNode, style))
    {
        if (password->value_size() != 1)
            throw CException(element + ": password-char: must be only one character.", kUnit, __LINE__);
        attributes.mPasswordChar = password->value()[0];
    }
    attributes.mEditable = ReadBool(inNode, style, "editable", false);
    attributes.mShowScrollbar = ReadBool(inNode, style, "show-scrollbar", false);
    attributes.mMaxLength =
        static_cast<std::int32_t>(widgetattributes::GetNumber("max-length", inNode, style, inShared, 0.0, ub::kMaxInt));
    if (ub::GetAttribute("multiline", inNode, style))
    {
        attributes.mMultiline = ReadBool(inNode, style, "multiline", false);
        attributes.mReturnStartsNewLine = ReadBool(inNode, style, "return-starts-new-line", false);
    }
    attributes.mImmediateTextUpdate = ReadBool(inNode, style, "immediate-text-update", true);
    attributes.mHighlightColour = ReadSetColour(inNode, style, "highlight-color", inShared);
    attributes.mHighlightedTextColour = ReadSetColour(inNode, style, "highlighted-text-color", inShared);
    attributes.mFocusedBorderColour = ReadSetColour(inNode, style, "focused-border-color", inShared);
    if (const auto* empty = ub::GetAttribute("empty-text", inNode, style))
        attributes.mEmptyText = xml_tools::ReplaceConstants(empty->value(), inShared.mStringConstants);
    // A negative offset wraps, as unsigned sums do.
    attributes.mDiscreteOffset = static_cast<std::uint32_t>(static_cast<std::int64_t>(ub::GetNumberAttribute(
        "discrete-offset", inNode, style, inShared.mConstants, 0.0, ub::kMaxInt, -ub::kMaxInt)));
    attributes.mEllipsize = ReadBool(inNode, style, "ellipsize", false);
    return attributes;
}

TextBox* TextBox::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    const STextBoxAttribute attributes = GetTextBoxAttribute(inNode, inShared);
    if (xml_tools::FindAttribute(inNode, "param"))
    {
        const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
        return new TextBoxControlled(inTitle, attributes, params.mParamId, inShared.mParamControllerGenerator);
    }
    return new TextBox(inTitle, attributes);
}

void TextBox::FocusStep()
{
    mEditor.setHighlightedRegion({0, 0});
    const bool wanted = getWantsKeyboardFocus();
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    setWantsKeyboardFocus(wanted);
}

void TextBox::SetEditingLook(bool inOn)
{
    if (inOn)
    {
        SetBorderColour(mFocusedBorderColour);
        mEditor.setColour(juce::CaretComponent::caretColourId,
                          mFocusedBorderColour != juce::Colours::transparentWhite ? mFocusedBorderColour : GetTextColour());
    }
    else
        SetBorderColour(mNormalBorderColour);
    repaint();
}

void TextBox::EndEditingLook()
{
    SetBorderColour(mNormalBorderColour);
    repaint();
    if (mManageFocus)
        FocusStep();
}

void TextBox::SetFocusedLook(bool inFocused)
{
    SetEditingLook(inFocused);
    if (!mManageFocus)
        return;
    if (inFocused)
        mEditor.grabKeyboardFocus();
    else
        FocusStep();
}

void TextBox::SetEditable(bool inEditable)
{
    if (!inEditable)
    {
        ApplyEditorText();
        EndEditingLook();
    }
    mEditor.setEnabled(inEditable);
    mEditable = inEditable;
    enablementChanged();
}

void TextBox::SetEmptyText(const std::string& inText)
{
    mEmptyText = inText;
    mEditor.setTextToShowWhenEmpty(inText, GetTextColour().withAlpha(0.7f));
}

void TextBox::SetInputRestrictions(int inMaxLength, const std::string& inAllowedCharacters)
{
    mEditor.setInputRestrictions(inMaxLength, inAllowedCharacters);
}

void TextBox::SetHighlightColour(juce::Colour inColour)
{
    mEditor.setColour(juce::TextEditor::highlightColourId, inColour);
}

void TextBox::SetHighlightedTextColour(juce::Colour inColour)
{
    mEditor.setColour(juce::TextEditor::highlightedTextColourId, inColour);
}

void TextBox::SetMultiline(bool inMultiline, bool inReturnStartsNewLine)
{
    mEditor.setMultiLine(inMultiline, true);
    mEditor.setReturnKeyStartsNewLine(inReturnStartsNewLine);
}

std::string TextBox::FilterInputText(const std::string& inText)
{
    if (inText.empty())
        return {};
    if (mDataType == kString || mDataType == kFilename || mDataType == kLimitedString)
    {
        juce::TextEditor::InputFilter* filter = mEditor.getInputFilter();
        if (!filter)
            return inText;
        juce::TextEditor fresh;
        return filter->filterNewText(fresh, ToJuceString(inText)).toStdString();
    }
    std::uint32_t value = 0;
    bool overflow = false;
    if (!ParseUnsigned(inText, mDataType == kHex ? 16 : 10, value, overflow))
    {
        WIDGET_LOG_AT("gui", kLogError, "FilterInputText", "the text entered in textbox is non ",
                      mDataType == kHex ? "hexa" : "", "decimal : ", inText);
        return {};
    }
    if (overflow)
        CLog::getInstance()->buildLog("gui", kLogWarning, "the integer entered in textbox is too big : ", inText, ".");
    return FormatNumber(value, mDataType == kHex);
}

void TextBox::ApplyText(const std::string& inText)
{
    const std::string old = GetCommittedText();
    const std::string committed = FilterInputText(inText);
    ADrawable::SetText(committed);
    mEditor.setText(ToJuceString(committed), false);
    if (committed != old)
    {
        NotifyTextChanged();
        Emit<void(const std::string&)>("TextChanged", committed);
    }
}

void TextBox::SetText(const std::string& inText)
{
    ApplyText(inText);
    mEditor.moveCaretToStartOfLine(false);
    if (mEllipsize)
    {
        SetTooltip(inText);
        UpdateEllipsizedState();
    }
}

bool TextBox::UpdateEllipsizedState()
{
    if (!mEllipsize)
        return false;
    const int textWidth = mEditor.getTextWidth();
    const int limit = mEditor.getWidth() + 5;
    if (textWidth > limit && !mIsEllipsized)
    {
        mIsEllipsized = true;
        Emit<void()>("SetEllipsized");
        return true;
    }
    if (textWidth <= limit && mIsEllipsized)
    {
        mIsEllipsized = false;
        Emit<void()>("SetNotEllipsized");
        return true;
    }
    return false;
}

void TextBox::NotifyTextChanged()
{
    // A copy: a listener may leave while it is told.
    const auto listeners = GetListeners();
    for (DeclarativeUI::ISmartComponentListener* listener : listeners)
        listener->onSmartComponentTextChanged(this);
}

void TextBox::NotifyTextValidated(bool inValidated)
{
    const auto listeners = GetListeners();
    for (DeclarativeUI::ISmartComponentListener* listener : listeners)
        listener->onSmartComponentTextValidated(this, inValidated);
}

void TextBox::OnMouseDownAnywhere(const juce::MouseEvent& inEvent)
{
    Guard("global mouseDown", [this, &inEvent] {
        // Over the box itself (the editor ignores clicks, so a press on it is a press on the box).
        const bool overBox = isShowing() && getScreenBounds().contains(inEvent.getScreenPosition());
        if (overBox || !mEditor.hasKeyboardFocus(true))
            return;
        EndEditingLook();
    });
}

void TextBox::textEditorTextChanged(juce::TextEditor&)
{
    Guard("textEditorTextChanged", [this] {
        if (mImmediateTextUpdate)
            ApplyEditorText();
    });
}

void TextBox::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    Guard("textEditorReturnKeyPressed", [this, &inEditor] {
        if (inEditor.getReturnKeyStartsNewLine())
            return;
        ApplyEditorText();
        EndEditingLook();
        Emit<void()>("ReturnKeyPressed");
        NotifyTextValidated(true);
    });
}

void TextBox::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    Guard("textEditorEscapeKeyPressed", [this] {
        mEditor.setText(ToJuceString(GetCommittedText()), false);
        EndEditingLook();
        NotifyTextChanged();
        Emit<void()>("EscapeKeyPressed");
        NotifyTextValidated(false);
    });
}

void TextBox::textEditorFocusLost(juce::TextEditor&)
{
    Guard("textEditorFocusLost", [this] { ApplyEditorText(); });
}

void TextBox::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    Guard("mouseDown", [this, &inEvent] {
        if (!mEditable || !isEnabled())
            return;
        mEditor.grabKeyboardFocus();
        SetEditingLook(true);
        mEditor.mouseDown(inEvent.getEventRelativeTo(&mEditor));
        repaint();
    });
}

void TextBox::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    Guard("mouseDrag", [this, &inEvent] {
        if (mEditable && isEnabled() && mEditor.isCaretVisible() && !mEditor.isReadOnly())
            mEditor.mouseDrag(inEvent.getEventRelativeTo(&mEditor));
    });
}

void TextBox::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDoubleClick(inEvent);
    Guard("mouseDoubleClick", [this] {
        if (!mEditable || !isEnabled())
            return;
        mEditor.moveCaretToStartOfLine(false);
        mEditor.moveCaretToEnd(true);
        repaint();
    });
}

void TextBox::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    if (mWheelGuard)
        return;
    Guard("mouseWheelMove", [this, &inEvent, &inWheel] {
        juce::Component::mouseWheelMove(inEvent, inWheel);
        mWheelGuard = true;
        if (mShowScrollbar)
            mEditor.mouseWheelMove(inEvent.getEventRelativeTo(&mEditor), inWheel);
    });
    mWheelGuard = false;
}

void TextBox::enablementChanged()
{
    SetBackgroundColour(mEditable && isEnabled() ? mNormalBackgroundColour : mDisabledColour);
    SmartComponent::enablementChanged();
}

void TextBox::focusGained(juce::Component::FocusChangeType inCause)
{
    Guard("focusGained", [this, inCause] {
        if (inCause == juce::Component::focusChangedByTabKey ||
            (inCause == juce::Component::focusChangedByMouseClick && isMouseOver(false)))
        {
            mEditor.grabKeyboardFocus();
            mEditor.moveCaretToEnd(false);
        }
    });
}

void TextBox::focusOfChildComponentChanged(juce::Component::FocusChangeType inCause)
{
    Guard("focusOfChildComponentChanged", [this] {
        const bool editing = mEditable && isEnabled() && mEditor.hasKeyboardFocus(true);
        setWantsKeyboardFocus(!editing);
        SetEditingLook(editing);
        if (!editing)
            mEditor.setHighlightedRegion({0, 0});
    });
    SmartComponent::focusOfChildComponentChanged(inCause);
}

void TextBox::UpdateAfterChildrenLoading()
{
    mEditor.setBounds(GetTextX(), GetTextY(), GetTextWidth(), GetTextHeight());
    mEditor.setColour(juce::TextEditor::textColourId, GetTextColour());
    if (!mEmptyText.empty())
        mEditor.setTextToShowWhenEmpty(mEmptyText, GetTextColour().withAlpha(0.7f));
    if (HasBorder())
        mNormalBorderColour = mBorderColour;
    else
    {
        mNormalBorderColour = juce::Colours::transparentWhite;
        SetBorderColour(juce::Colours::transparentWhite);
    }
    SetBorder(true);
    mNormalBackgroundColour = GetBackgroundColour();
    enablementChanged();
}

void TextBox::OnResized()
{
    SmartComponent::OnResized();
    mEditor.setBounds(GetTextX(), GetTextY(), GetTextWidth(), GetTextHeight());
    if (!mEditor.isMultiLine())
    {
        mEditor.setBorder(juce::BorderSize<int>(0));
        mEditor.setIndents(4, (mEditor.getHeight() - static_cast<int>(GetFont().getHeight())) / 2);
    }
    mEditor.applyFontToAllText(GetFont());
}

void TextBox::SetTextColour(juce::Colour inColour)
{
    SmartComponent::SetTextColour(inColour);
    mEditor.setColour(juce::TextEditor::textColourId, GetTextColour());
    if (!mEmptyText.empty())
        mEditor.setTextToShowWhenEmpty(mEmptyText, GetTextColour().withAlpha(0.7f));
    const juce::String text = mEditor.getText();
    mEditor.setText({}, false);
    mEditor.setText(text, false);
    repaint();
}

void TextBox::UpdateFontRatio(const juce::Font& inFont)
{
    SmartComponent::UpdateFontRatio(inFont);
    mEditor.applyFontToAllText(GetFont());
}

// ---- TextBoxControlled

TextBoxControlled::TextBoxControlled(const std::string& inName, const STextBoxAttribute& inAttributes,
                                     std::uint32_t inParamId, DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : TextBox(inName, inAttributes), IViewControlled(inGenerator, inParamId, this)
{
    IParameterController* controller = GetParameterController(inParamId);
    const bool discrete = controller->GetNbDiscreteValues() > 0;
    if (!controller->IsData() && !discrete)
        throw CException(inName + ": TextBox parameter must be data or discrete.", kUnit, __LINE__);
    if (!controller->IsData() && mDataType != kDec && mDataType != kHex)
        throw CException(inName + ": TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\".",
                         kUnit, __LINE__);
    ShowParameterText();
}

TextBoxControlled::~TextBoxControlled() = default;

std::string TextBoxControlled::EncodeText(const std::string& inText, EDataType inType)
{
    if (inType == kString || inType == kFilename)
        return inText;
    std::uint32_t value = 0;
    bool overflow = false;
    if (!ParseUnsigned(inText, inType == kHex ? 16 : 10, value, overflow))
    {
        WIDGET_LOG_AT("gui", kLogError, "EncodeText", "the text entered in textbox is non ", inType == kHex ? "hexa" : "",
                      "decimal : ", inText);
        return {};
    }
    if (overflow)
        CLog::getInstance()->buildLog("gui", kLogWarning, "the integer entered in textbox is too big : ", inText, ".");
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    return bytes;
}

std::string TextBoxControlled::DecodeText(const std::string& inData, EDataType inType)
{
    if (inType == kString || inType == kFilename)
        return inData;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && i < inData.size(); ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(inData[i])) << (8 * i);
    return FormatNumber(value, inType == kHex);
}

void TextBoxControlled::ShowParameterText()
{
    IParameterController* controller = GetParameterController(GetParamIdFromIdx(0));
    std::string text;
    if (controller->IsData())
    {
        if (mDataType == kString || mDataType == kFilename)
            text = DecodeText(controller->GetDataAsString(), mDataType);
        else
        {
            const auto data = controller->GetData();
            const auto* bytes = static_cast<const char*>(data.first);
            text = DecodeText(bytes ? std::string(bytes, data.second) : std::string(), mDataType);
        }
    }
    else
    {
        const int n = controller->GetNbDiscreteValues();
        int index = 0;
        if (n > 0)
            index = std::max(0, std::min(n - 1, static_cast<int>(controller->GetValue() * static_cast<float>(n))));
        text = FormatNumber(static_cast<std::uint32_t>(index) + mDiscreteOffset, mDataType == kHex);
    }
    if (text == GetCommittedText())
        return;
    SmartComponent::SetText(text);
    mEditor.setText(ToJuceString(text), false);
    repaint();
}

void TextBoxControlled::ParameterChanged(std::uint32_t)
{
    Guard("ParameterChanged", [this] { ShowParameterText(); });
}

void TextBoxControlled::NotifyTextChanged()
{
    TextBox::NotifyTextChanged();
    IParameterController* controller = GetParameterController(GetParamIdFromIdx(0));
    const std::string committed = GetCommittedText();
    if (controller->IsData())
    {
        std::string bytes = EncodeText(committed, mDataType);
        if (IsNumberForm(mDataType) && bytes.empty())
        {
            // Not a number: the stored bytes stay, the box shows them again.
            ShowParameterText();
            return;
        }
        const auto current = controller->GetData();
        bytes.resize(current.second, '\0');
        controller->SetData({bytes.data(), bytes.size()}, true);
        return;
    }
    if (committed.empty() || committed.size() >= 10)
    {
        ShowParameterText();
        return;
    }
    const long typed = std::strtol(committed.c_str(), nullptr, mDataType == kHex ? 16 : 10);
    long index = typed - static_cast<long>(mDiscreteOffset);
    const int count = controller->GetNbDiscreteValues();
    bool clamped = false;
    if (index >= count)
    {
        index = count - 1;
        clamped = true;
    }
    const float value = count == 1 ? 0.0f : static_cast<float>(index < 0 ? 0 : index) / static_cast<float>(count - 1);
    SetAllValues(clamped || index < 0, value);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
