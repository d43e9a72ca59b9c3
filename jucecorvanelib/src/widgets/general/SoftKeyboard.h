/*
 * Declares the keyboard widget and the state that its layout, drawing and input share. Key index i
 * ties everything together: note mFirstNote + i, parameter mParamIds[i], mPressed[i] and
 * mKeySpans[i]. The layout fills the spans, the mouse handlers move mCurrentKey and write
 * parameters, and ParameterChanged alone updates mPressed. Spans have their real values after
 * UpdateAfterChildrenLoading or OnResized; before that they are all zero.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"
#include "jucecorvanelib/src/widgets/general/IKeyboard.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "soft-keyboard": a piano keyboard drawn from four key pictures stretched over key rectangles
// computed from its size. Key i plays parameter ids[i] (velocity / 127 while held, 0 after);
// keys below the first active note are not played and their white keys are darkened.
class SoftKeyboard : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public IKeyboard
{
public:
    // Horizontal extent of a key in component pixels. Hit tests include mEnd, while drawing takes
    // mEnd - mStart as the width.
    struct SKeySpan
    {
        int mStart = 0;
        int mEnd = 0; // inclusive
    };

    // Names under which the constructor loads the pictures and GetKeyImage finds them. The two
    // released pictures also set the proportions of the layout.
    static constexpr const char* kWhitePressed = "WhitePressed";
    static constexpr const char* kWhiteReleased = "WhiteReleased";
    static constexpr const char* kBlackPressed = "BlackPressed";
    static constexpr const char* kBlackReleased = "BlackReleased";

    SoftKeyboard(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<std::uint32_t>& inParamIds, const std::string& inWhitePressed,
                 const std::string& inWhiteReleased, const std::string& inBlackPressed, const std::string& inBlackReleased,
                 int inFirstNote, int inFirstActiveNote, int inKeyCount, int inWhiteMargin);
    ~SoftKeyboard() override;

    static SoftKeyboard* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                DeclarativeUI::SShared& inShared);

    // Returns a key index, not a note number, and -1 when no key is hit.
    int GetKeyAtPosition(juce::Point<int> inPosition) const;
    bool IsKeyActive(int inIndex) const;
    const juce::Image* GetKeyImage(int inIndex);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void visibilityChanged() override;
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    int ComputeVelocity(bool inIsBlackKey, bool inNoBlackKeyRule, const int& inY, const int& inKeyHeight) override;

    const std::vector<SKeySpan>& GetKeySpans() const { return mKeySpans; }
    int GetBlackKeyHeight() const { return mBlackKeyHeight; }
    // Shows the parameter's state, not the mouse's. The index is not checked.
    bool IsPressed(int inIndex) const { return mPressed[static_cast<std::size_t>(inIndex)]; }

private:
    void ComputeKeySpans();
    bool IsBlackIndex(int inIndex) const { return !IsWhiteKey(mFirstNote + inIndex); }
    int KeyCount() const { return static_cast<int>(mPressed.size()); }
    void DrawKeys(juce::Graphics& inGraphics, bool inWhite, int inHeight);
    void PressKey(int inIndex, int inVelocity);
    void ReleaseCurrentKey();
    void WriteKey(int inIndex, float inValue);

    float mInverseBuiltWidth = 0.0f; // 0: the margin is not scaled
    // Consecutive when built by Create; front() belongs to key 0.
    std::vector<std::uint32_t> mParamIds;
    int mFirstNote;
    int mFirstActiveNote;
    int mWhiteMargin;
    // Divisor of the width in ComputeKeySpans, which places no key when it is 0.
    int mWhiteCount = 0;
    int mBlackCount = 0;
    std::vector<bool> mPressed;
    std::vector<SKeySpan> mKeySpans;
    int mBlackKeyHeight = 0;
    // Key held by the mouse as an index into mParamIds, or -1 for none.
    int mCurrentKey = -1;
    // Finds controllers through this object, so the destructor ends open edits while the object is
    // still whole.
    EditBrackets mEdits{[this](std::uint32_t inParamId) { return GetParameterController(inParamId); }};
};

} // namespace JuceCorvaneLib
} // namespace Corvane
