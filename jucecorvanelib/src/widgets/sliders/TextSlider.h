#pragma once

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <map>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

// The painted parameter's value as text. It drags like any slider; a click arms it, and typing a
// digit, a minus or a point opens an editor over it: Return applies the number, Escape, a click
// elsewhere, loss of focus or any other key close it. With "reverse" it still shows and takes
// the parameter's own value.
class TextSlider : public ISlider, public juce::TextEditor::Listener
{
public:
    static constexpr const char* kAcceptedCharacters = "-0.123456789";
    static constexpr int kMaxCharacters = 6;

    using ISlider::ISlider;
    ~TextSlider() override;

    bool keyPressed(const juce::KeyPress& inKey) override;
    void inputAttemptWhenModal() override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void SetParamIdxToPaint(std::size_t inIndex) override;
    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared) override;
    bool HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId) override;

    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;

    bool IsArmed() const { return mArmed; }
    bool IsEditing() const { return mEditing; }
    juce::TextEditor* GetTextEditor() const { return mTextEditor.get(); }
    bool HasNumericItems() const { return mNumericItems; }
    int GetItemOrder() const { return mItemOrder; }
    // The text shown for a parameter value (not mirrored).
    std::string TextFor(float inParamValue);

private:
    void AnalyseItems();
    void CloseEditing();

    bool mDisplayMapping = true;
    bool mDisplayUnit = false;
    bool mAdaptPrecision = false;
    std::int32_t mPrecisionDisplayed = 3;
    std::unique_ptr<juce::TextEditor> mTextEditor;
    bool mEditing = false;
    bool mArmed = false;
    bool mNumericItems = false;
    std::int32_t mItemOrder = 0;
    std::map<float, std::string> mTextForValue;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
