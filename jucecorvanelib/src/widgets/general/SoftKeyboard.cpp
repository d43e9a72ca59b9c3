/*
 * Draws a piano keyboard and turns mouse presses into parameter writes. Create reads and checks
 * the XML, and the constructor loads the pictures and sizes the key tables. ComputeKeySpans places
 * the keys once the children are loaded and again on each resize; drawing and hit testing both
 * read the spans it leaves. A mouse press writes the key's parameter inside an edit that stays
 * open until the release. The mouse code does not set the pressed look: that follows
 * ParameterChanged, so a key played from elsewhere is drawn pressed in the same way.
 */
#include "jucecorvanelib/src/widgets/general/SoftKeyboard.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"

#include <algorithm>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// Where a black key starts, in black-key widths left of the white key after it.
float BlackKeyShift(int inNextWhiteNote)
{
    // The second modulo keeps the pitch class in 0 to 11 for negative notes too: -1 gives -1, then
    // 11, where a single % would stay negative and miss the cases.
    switch (((inNextWhiteNote % 12) + 12) % 12)
    {
    // With black keys 20 wide, the one before a note of class 2 starts 12 left of it and leans
    // left; before class 4 it starts 8 left and leans right; before class 9 it starts 10 left,
    // centred on the edge.
    case 2:
    case 7:
        return 0.6f;
    case 4:
    case 11:
        return 0.4f;
    default:
        return 0.5f;
    }
}

// True for white keys with a black key one semitone below. Classes 0 and 5 are left out because
// the note below them is white as well.
bool FollowsBlackKey(int inNote)
{
    const int pitchClass = ((inNote % 12) + 12) % 12;
    return pitchClass == 2 || pitchClass == 4 || pitchClass == 7 || pitchClass == 9 || pitchClass == 11;
}

} // namespace

// The size of mPressed fixes the key count for the object's life, and mKeySpans has the same size,
// so one index serves both. A negative count gives an empty keyboard. Spans stay zero until
// ComputeKeySpans runs.
SoftKeyboard::SoftKeyboard(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<std::uint32_t>& inParamIds, const std::string& inWhitePressed,
                           const std::string& inWhiteReleased, const std::string& inBlackPressed,
                           const std::string& inBlackReleased, int inFirstNote, int inFirstActiveNote, int inKeyCount,
                           int inWhiteMargin)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mParamIds(inParamIds),
      mFirstNote(inFirstNote), mFirstActiveNote(inFirstActiveNote), mWhiteMargin(inWhiteMargin),
      mPressed(static_cast<std::size_t>(std::max(0, inKeyCount)), false),
      mKeySpans(static_cast<std::size_t>(std::max(0, inKeyCount)))
{
    LoadImage(kWhitePressed, inWhitePressed, true);
    LoadImage(kWhiteReleased, inWhiteReleased, true);
    LoadImage(kBlackPressed, inBlackPressed, true);
    LoadImage(kBlackReleased, inBlackReleased, true);
    // The white count has to be known before the layout, which divides the width by it.
    for (int index = 0; index < KeyCount(); ++index)
        ++(IsBlackIndex(index) ? mBlackCount : mWhiteCount);
}

SoftKeyboard::~SoftKeyboard()
{
    // Closes the edit of a key that is still held when the keyboard is destroyed.
    widgetlog::Guarded(getName().toStdString(), "~SoftKeyboard", [&] { mEdits.EndAll(); });
}

SoftKeyboard* SoftKeyboard::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    auto wholeNumber = [&](const char* inName) {
        const auto* attribute = xml_tools::FindAttribute(inNode, inName);
        xml_tools::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, "soft-keyboard " + inTitle);
        return widgetattributes::GetWholeNumber(attribute, "soft-keyboard " + inTitle + " " + inName);
    };
    const int keyCount = wholeNumber("nb-keys");
    // Drawing and the layout start from key 0.
    if (keyCount < 1)
        throw CException("soft-keyboard " + inTitle + " nb-keys must be at least 1: " + std::to_string(keyCount),
                         __FILE__, __LINE__);
    const int firstNote = wholeNumber("first-midi-note");
    int firstActiveNote = firstNote;
    // Raised to the first note if lower: with a first note of 48, a value of 36 becomes 48 and no
    // key is inactive.
    if (xml_tools::FindAttribute(inNode, "first-active-midi-note"))
        firstActiveNote = std::max(firstNote, wholeNumber("first-active-midi-note"));
    // The image loaded here is a check and is dropped again; the constructor gets the path and
    // loads the picture itself.
    auto picture = [&](const char* inName) {
        const std::string path = xml_tools::ReplaceConstants(xml_tools::GetRequiredAttributeValue(inNode, inName),
                                                             inShared.mStringConstants);
        juce::Image image;
        if (!CorvaneImageManager::getInstance()->LoadImage(path, image, false, true))
            throw CException("Can't find image " + path + " for soft-keyboard " + inTitle, __FILE__, __LINE__);
        return path;
    };
    const std::string whitePressed = picture("white-pressed");
    const std::string whiteReleased = picture("white-released");
    const std::string blackPressed = picture("black-pressed");
    const std::string blackReleased = picture("black-released");
    const int whiteMargin = wholeNumber("white-margin");
    // Keys take consecutive ids: starting from 100, three keys get 100, 101 and 102.
    // ParameterChanged relies on this to get from an id back to its key.
    std::vector<std::uint32_t> ids;
    for (int index = 0; index < keyCount; ++index)
        ids.push_back(params.mParamId + static_cast<std::uint32_t>(index));
    return new SoftKeyboard(inTitle, inShared.mParamControllerGenerator, ids, whitePressed, whiteReleased, blackPressed,
                            blackReleased, firstNote, firstActiveNote, keyCount, whiteMargin);
}

// Refuses -1, the "no key" result of GetKeyAtPosition, so the mouse handlers can pass that result
// straight in. With first note 36 and first active note 48, key 11 (note 47) is refused and key 12
// plays.
bool SoftKeyboard::IsKeyActive(int inIndex) const
{
    return inIndex >= 0 && inIndex < static_cast<int>(mParamIds.size()) &&
           (mFirstActiveNote <= mFirstNote || mFirstNote + inIndex >= mFirstActiveNote);
}

// The index must lie in 0 to KeyCount() - 1, since mPressed is read without a check. Callers test
// the result for null and for an invalid image before using it.
const juce::Image* SoftKeyboard::GetKeyImage(int inIndex)
{
    const bool pressed = mPressed[static_cast<std::size_t>(inIndex)];
    if (IsBlackIndex(inIndex))
        return FindImage(pressed ? kBlackPressed : kBlackReleased);
    return FindImage(pressed ? kWhitePressed : kWhiteReleased);
}

// Takes the width at this moment as the one the margin was given for; later layouts scale the
// margin against it.
void SoftKeyboard::UpdateAfterChildrenLoading()
{
    // A keyboard built without width keeps its margin unscaled.
    mInverseBuiltWidth = getWidth() > 0 ? 1.0f / static_cast<float>(getWidth()) : 0.0f;
    ComputeKeySpans();
}

void SoftKeyboard::OnResized()
{
    SmartComponent::OnResized();
    ComputeKeySpans();
}

// White keys share the width equally. A black key is placed when the loop reaches the white key
// after it, because its position is measured from that key's start.
void SoftKeyboard::ComputeKeySpans()
{
    int whiteWidth = 0;
    int whiteHeight = 0;
    int blackWidth = 0;
    int blackHeight = 0;
    GetImageSize(kWhiteReleased, whiteWidth, whiteHeight);
    GetImageSize(kBlackReleased, blackWidth, blackHeight);
    const float width = static_cast<float>(getWidth());
    // Keeps the proportion of the two released pictures: in a component 200 high, with pictures
    // 100 and 60 high, black keys reach down to 120.
    mBlackKeyHeight = whiteHeight > 0 ? static_cast<int>(static_cast<float>(getHeight()) * static_cast<float>(blackHeight) /
                                                          static_cast<float>(whiteHeight))
                                      : 0;
    if (KeyCount() < 1 || mWhiteCount < 1)
        return;
    // Built 512 wide with a margin of 2, a keyboard now 1024 wide gets a margin of 4.
    const int margin = mInverseBuiltWidth > 0.0f
                           ? static_cast<int>(static_cast<float>(mWhiteMargin) * mInverseBuiltWidth * width)
                           : mWhiteMargin;
    const float whiteKeyWidth = width / static_cast<float>(mWhiteCount);
    const int blackKeyWidth =
        whiteWidth > 0 ? static_cast<int>(static_cast<float>(blackWidth) * whiteKeyWidth / static_cast<float>(whiteWidth)) : 0;
    int placed = 0;
    for (int index = 0; index < KeyCount(); ++index)
    {
        const int note = mFirstNote + index;
        if (!IsWhiteKey(note))
            continue;
        SKeySpan& span = mKeySpans[static_cast<std::size_t>(index)];
        // Edges come from a product, not from adding up rounded widths, so the rounding error does
        // not grow: 7 white keys in 100 pixels start at 0, 14, 28, 42, 57, 71 and 85.
        span.mStart = static_cast<int>(static_cast<float>(placed) * whiteKeyWidth);
        ++placed;
        // With a margin of 0 this end equals the next key's start; the shared pixel goes to the
        // left key, since GetKeyAtPosition takes the first match.
        span.mEnd = std::min(static_cast<int>(static_cast<float>(placed) * whiteKeyWidth) - margin, getWidth());
        // The test on index protects the write to index - 1: a keyboard starting on such a white
        // key has no black key before it.
        if (index >= 1 && FollowsBlackKey(note))
        {
            const int start = span.mStart - static_cast<int>(BlackKeyShift(note) * static_cast<float>(blackKeyWidth));
            mKeySpans[static_cast<std::size_t>(index - 1)] = {start, start + blackKeyWidth};
        }
    }
}

int SoftKeyboard::GetKeyAtPosition(juce::Point<int> inPosition) const
{
    if (inPosition.x < 0 || inPosition.x > getWidth() || inPosition.y < 0 || inPosition.y > getHeight() ||
        KeyCount() == 0)
        return -1;
    auto holds = [&](int inIndex) {
        const SKeySpan& span = mKeySpans[static_cast<std::size_t>(inIndex)];
        return inPosition.x >= span.mStart && inPosition.x <= span.mEnd;
    };
    // Black keys are tried first because they lie over the white ones. Below mBlackKeyHeight the
    // same x falls through: with a black height of 120, y = 150 picks the white key underneath.
    for (int index = 0; index < KeyCount(); ++index)
        if (IsBlackIndex(index) && holds(index) && inPosition.y <= mBlackKeyHeight)
            return index;
    for (int index = 0; index < KeyCount(); ++index)
        if (!IsBlackIndex(index) && holds(index))
            return index;
    // Reached in the gap that a margin leaves between two white keys.
    return -1;
}

void SoftKeyboard::DrawKeys(juce::Graphics& inGraphics, bool inWhite, int inHeight)
{
    for (int index = 0; index < KeyCount(); ++index)
    {
        // Skips the colour not asked for, so one loop serves both passes of Draw.
        if (IsBlackIndex(index) == inWhite)
            continue;
        const juce::Image* image = GetKeyImage(index);
        if (!image || !image->isValid())
            continue;
        const SKeySpan& span = mKeySpans[static_cast<std::size_t>(index)];
        if (!inGraphics.getClipBounds().intersects(juce::Rectangle<int>(span.mStart, 0, image->getWidth(), image->getHeight())))
            continue;
        inGraphics.drawImage(*image, span.mStart, 0, span.mEnd - span.mStart, inHeight, 0, 0, image->getWidth(),
                             image->getHeight(), false);
    }
}

// The order matters: white keys, then the dark overlay, then black keys, which therefore cover
// both and are not darkened.
void SoftKeyboard::Draw(juce::Graphics& inGraphics)
{
    PaintBackground(inGraphics, 0, 0, juce::Colours::transparentWhite, mBackgroundGradient);
    if (KeyCount() < 1)
        return;
    DrawKeys(inGraphics, true, getHeight());
    if (mFirstActiveNote > mFirstNote)
    {
        // Ends as the right edge of the last inactive white key, or stays -1 if there is none.
        // With first note 36 and first active note 41, keys 0, 2 and 4 match and the overlay ends
        // with key 4.
        int inactiveEnd = -1;
        for (int index = 0; index < KeyCount(); ++index)
            if (!IsBlackIndex(index) &&
                (mFirstNote + index < mFirstActiveNote || index >= static_cast<int>(mParamIds.size())))
                inactiveEnd = mKeySpans[static_cast<std::size_t>(index)].mEnd;
        const int start = mKeySpans.front().mStart;
        const juce::Rectangle<int> overlay(start, 0, inactiveEnd - start, getHeight());
        if (inactiveEnd >= 0 && overlay.getWidth() > 0 && inGraphics.getClipBounds().intersects(overlay))
        {
            juce::Graphics::ScopedSaveState state(inGraphics);
            inGraphics.setColour(juce::Colours::black.withAlpha(0.5f));
            inGraphics.fillRect(overlay);
        }
    }
    DrawKeys(inGraphics, false, mBlackKeyHeight);
}

// A black key is measured against its own shorter height, so its lower edge counts like that of a
// white key. inNoBlackKeyRule measures it against inKeyHeight instead.
int SoftKeyboard::ComputeVelocity(bool inIsBlackKey, bool inNoBlackKeyRule, const int& inY, const int& inKeyHeight)
{
    if (inIsBlackKey && !inNoBlackKeyRule)
        return VelocityOfRatio(HeightRatio(inY, mBlackKeyHeight));
    return VelocityOfRatio(HeightRatio(inY, inKeyHeight));
}

// Opens the edit before setting the value and leaves it open; ReleaseCurrentKey closes it. Callers
// must have checked the index against mParamIds.
void SoftKeyboard::WriteKey(int inIndex, float inValue)
{
    const std::uint32_t id = mParamIds[static_cast<std::size_t>(inIndex)];
    mEdits.Begin(id);
    SetValue(id, true, inValue);
}

// Velocity 127 writes 1.0 and 64 about 0.504. A velocity of 0 would look like a release to
// ParameterChanged.
void SoftKeyboard::PressKey(int inIndex, int inVelocity)
{
    mCurrentKey = inIndex;
    WriteKey(inIndex, static_cast<float>(inVelocity) / 127.0f);
}

// Does nothing when no key is held. The 0 is written before EndAll, so it falls inside the edit.
void SoftKeyboard::ReleaseCurrentKey()
{
    if (mCurrentKey < 0 || mCurrentKey >= static_cast<int>(mParamIds.size()))
        return;
    WriteKey(mCurrentKey, 0.0f);
    mEdits.EndAll();
    mCurrentKey = -1;
}

void SoftKeyboard::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        const int index = GetKeyAtPosition(inEvent.getPosition());
        if (!IsKeyActive(index))
            return;
        PressKey(index, ComputeVelocity(IsBlackIndex(index), false, inEvent.y, getHeight()));
    });
}

void SoftKeyboard::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        const int index = GetKeyAtPosition(inEvent.getPosition());
        // Leaving the keys gives -1, which releases the held key too. Movement within one key
        // changes nothing, so its velocity stays as it was on entry.
        if (index != mCurrentKey)
            ReleaseCurrentKey();
        // An inactive key under the pointer is not pressed, though the previous one has been
        // released. Keys entered by dragging take their velocity from the full height, whatever
        // their colour.
        if (index >= 0 && index != mCurrentKey && IsKeyActive(index))
            PressKey(index, ComputeVelocity(false, true, inEvent.y, getHeight()));
    });
}

void SoftKeyboard::mouseUp(const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] { ReleaseCurrentKey(); });
}

// Hiding closes the open edit but keeps mCurrentKey, so a later ReleaseCurrentKey still writes the
// 0.
void SoftKeyboard::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (!isVisible())
        widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [&] { mEdits.EndAll(); });
}

void SoftKeyboard::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        if (std::find(mParamIds.begin(), mParamIds.end(), inParamId) == mParamIds.end())
            return;
        // Widened to 64 bits before subtracting, so an id below the first one gives a negative
        // index, not a wrapped unsigned number.
        const std::int64_t index = static_cast<std::int64_t>(inParamId) - static_cast<std::int64_t>(mParamIds.front());
        if (index < 0 || index >= KeyCount())
            return;
        const auto key = static_cast<std::size_t>(index);
        // Anything above 0 counts as pressed, so even velocity 1 (about 0.008) shows the pressed
        // picture.
        const bool pressed = std::clamp(GetParameterController(inParamId)->GetValue(), 0.0f, 1.0f) > 0.0f;
        // A change of velocity while the key stays down needs no repaint.
        if (mPressed[key] == pressed)
            return;
        mPressed[key] = pressed;
        if (const juce::Image* image = GetKeyImage(static_cast<int>(index)); image && image->isValid())
            repaint(mKeySpans[key].mStart, 0, image->getWidth() + 1, getHeight());
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
