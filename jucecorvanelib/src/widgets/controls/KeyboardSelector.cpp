/*
 * Draws a piano keyboard whose parameters can hold a note zone, a root note and a pressed state
 * for each displayed key. OnResized computes the key rectangles, on which hit testing, the root
 * marker and the drawing rely. In selector mode the mouse handlers go through UpdateFromMouse,
 * which picks a drag mode and writes the zone or root; in real keyboard mode they play and release
 * notes. ParameterChanged copies parameter values into the cached notes that Draw reads. Signals
 * report the zone or root during a drag, and mouseUp closes the report with an empty zone or a
 * number that is no note.
 */
#include "jucecorvanelib/src/widgets/controls/KeyboardSelector.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;

namespace {

// Pairs with ValueOfNote, which divides by 127 so that the top note reaches exactly 1. Note 60 is
// stored as 60 / 127 = 0.4724, and 0.4724 * 128 = 60.47 is cut back to 60. A value of 1 gives 128,
// which the clamp brings to 127.
int NoteOf(float inValue)
{
    return std::clamp(static_cast<int>(std::trunc(inValue * 128.0f)), 0, 127);
}

float ValueOfNote(int inNote)
{
    return static_cast<float>(inNote) / 127.0f;
}

// The centre's advance (in white-key widths) and the note's from one black key to the next,
// by the note modulo 12; from a white key, to the first black key above it.
struct SBlackStep
{
    float mWidths;
    int mNotes;
};
// The five steps from black key to black key in an octave add up to 7 widths (1.1 + 1.85 + 1.1 +
// 1.1 + 1.85), so the pattern repeats without drift; a changed entry has to keep that sum.
constexpr SBlackStep kBlackSteps[12] = {{0.95f, 1}, {1.1f, 2}, {1.05f, 1}, {1.85f, 3}, {1.9f, 2}, {0.9f, 1},
                                        {1.1f, 2},  {1.0f, 1}, {1.1f, 2},  {1.1f, 1},  {1.85f, 3}, {1.95f, 2}};

juce::MouseCursor CursorOf(KeyboardSelector::DragMode inMode)
{
    switch (inMode)
    {
    case KeyboardSelector::DragMode::FirstNote:
        return juce::MouseCursor::RightEdgeResizeCursor;
    case KeyboardSelector::DragMode::LastNote:
        return juce::MouseCursor::LeftEdgeResizeCursor;
    case KeyboardSelector::DragMode::RootNote:
        return juce::MouseCursor::DraggingHandCursor;
    case KeyboardSelector::DragMode::MoveZone:
        break;
    }
    return juce::MouseCursor::UpDownLeftRightResizeCursor;
}

} // namespace

const std::vector<std::string>& KeyboardSelector::SupportedNames()
{
    static const std::vector<std::string> kNames(std::begin(Names::kKeyboardSelectorRoles),
                                                 std::end(Names::kKeyboardSelectorRoles));
    return kNames;
}

// The double modulo brings negative notes into 0 to 11 as well: -1 gives 11, a white key.
bool KeyboardSelector::IsWhiteKey(int inNote)
{
    switch (((inNote % 12) + 12) % 12)
    {
    case 0:
    case 2:
    case 4:
    case 5:
    case 7:
    case 9:
    case 11:
        return true;
    default:
        return false;
    }
}

// Any twelve notes in a row hold seven white keys, so only the remainder is walked. For 61 keys
// from note 0, 7 * 5 = 35 plus the one white key left over makes 36.
int KeyboardSelector::CountWhiteKeys(std::uint8_t inStart, int inCount)
{
    int count = 7 * (inCount / 12);
    for (int k = 0; k < inCount % 12; ++k)
        count += IsWhiteKey(static_cast<std::uint8_t>(inStart + k)) ? 1 : 0;
    return count;
}

// The result is strictly above inNote, for black and white notes alike: 0 gives 1, 3 gives 6, 11
// gives 13. The loop in DrawBlackKeys relies on this to move forward.
std::uint8_t KeyboardSelector::NextBlackKey(std::uint8_t inNote)
{
    switch (inNote % 12)
    {
    case 3:
    case 10:
        return static_cast<std::uint8_t>(inNote + 3);
    case 1:
    case 4:
    case 6:
    case 8:
    case 11:
        return static_cast<std::uint8_t>(inNote + 2);
    default:
        return static_cast<std::uint8_t>(inNote + 1);
    }
}

// Measures from the left edge of inFirstKey, which has to be white for the first step to fit. From
// note 0 with a width of 10 the list begins (1, 9.5), (3, 20.5), (6, 39). The loop advances before
// its first test, so the first key itself is not listed.
std::vector<std::pair<int, float>> KeyboardSelector::BlackKeyCentres(std::uint8_t inFirstKey, int inNbKeys,
                                                                     float inWhiteWidth)
{
    std::vector<std::pair<int, float>> centres;
    float centre = 0.0f;
    int note = inFirstKey;
    const auto advance = [&] {
        const SBlackStep& step = kBlackSteps[note % 12];
        centre += step.mWidths * inWhiteWidth;
        note += step.mNotes;
    };
    for (advance(); note < inFirstKey + inNbKeys; advance())
        centres.emplace_back(note, centre);
    return centres;
}

KeyboardSelectorAttributes KeyboardSelector::GetKeyboardSelectorAttributes(const rapidxml::xml_node<char>* inNode,
                                                                          const std::string& inTitle,
                                                                          const DeclarativeUI::SShared& inShared)
{
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    KeyboardSelectorAttributes attributes;
    const double nbKeys =
        UIBuilderUtils::GetMandatoryNumberAttribute(Names::kNbKeys, inNode, style, inShared.mConstants, inTitle, 128);
    // Tested before the cast, which would turn 0.5 into 0 keys.
    if (nbKeys < 1.0)
        throw CException(std::string("Element ") + Names::kKeyboardSelectorElement + ", attribute " + Names::kNbKeys +
                             ": at least 1 expected instead of " + juce::String(nbKeys).toStdString(),
                         __FILE__, __LINE__);
    attributes.mNbKeys = static_cast<std::uint8_t>(static_cast<int>(nbKeys));
    attributes.mFirstKey = static_cast<std::uint8_t>(static_cast<int>(
        UIBuilderUtils::GetNumberAttribute(Names::kFirstKey, inNode, style, inShared.mConstants, 0, 127)));
    // Computed as int, so a range that runs too far isn't folded back: first key 120 with 20 keys
    // gives 139, which passes as white by its remainder 7 and is refused by the last test. The
    // geometry counts on a white key at both ends.
    const int lastKey = attributes.mFirstKey + attributes.mNbKeys - 1;
    if (!IsWhiteKey(attributes.mFirstKey))
        throw CException(inTitle + ": first key must be white", __FILE__, __LINE__);
    if (!IsWhiteKey(lastKey % 256))
        throw CException(inTitle + ": last key must be white", __FILE__, __LINE__);
    if (lastKey >= 128)
        throw CException(inTitle + ": keys must be in [0,127]", __FILE__, __LINE__);

    const auto required = [&](const char* inName) {
        return AColour::GetRequiredColourAttribute(inName, inNode, style, inShared, inTitle);
    };
    const auto optional = [&](const char* inName, juce::Colour inDefault) {
        return AColour::GetColourAttribute(inName, inNode, style, inDefault, inShared);
    };
    attributes.mWhiteInactive = required(Names::kWhiteInactive);
    attributes.mWhiteActive = required(Names::kWhiteActive);
    attributes.mBlackInactive = required(Names::kBlackInactive);
    attributes.mBlackActive = required(Names::kBlackActive);
    // The pressed colours default to mixes of the required ones: seven tenths of the way to active
    // inside the zone, three tenths outside.
    attributes.mWhitePressedActive =
        optional(Names::kWhitePressedActive, attributes.mWhiteInactive.interpolatedWith(attributes.mWhiteActive, 0.7f));
    attributes.mWhitePressedInactive =
        optional(Names::kWhitePressedInactive, attributes.mWhiteInactive.interpolatedWith(attributes.mWhiteActive, 0.3f));
    attributes.mBlackPressedActive =
        optional(Names::kBlackPressedActive, attributes.mBlackInactive.interpolatedWith(attributes.mBlackActive, 0.7f));
    attributes.mBlackPressedInactive =
        optional(Names::kBlackPressedInactive, attributes.mBlackInactive.interpolatedWith(attributes.mBlackActive, 0.3f));
    // Crossed on purpose: the marker over keys of the zone stands out in the inactive white.
    attributes.mRootInactive = optional(Names::kRootInactive, attributes.mWhiteActive);
    attributes.mRootActive = optional(Names::kRootActive, attributes.mWhiteInactive);
    attributes.mBlackHeight = static_cast<float>(
        UIBuilderUtils::GetNumberAttribute(Names::kBlackHeight, inNode, style, inShared.mConstants, 0.5, 1.0));
    attributes.mBlackWidth = static_cast<float>(
        UIBuilderUtils::GetNumberAttribute(Names::kBlackWidth, inNode, style, inShared.mConstants, 0.7, 1.0));
    const auto flag = [&](const char* inName, bool inDefault) {
        return UIBuilderUtils::GetBoolAttribute(inName, inNode, style, inDefault, inShared.mConstants);
    };
    attributes.mFillBlackNotes = flag(Names::kFillBlackNotes, true);
    attributes.mBlackActiveContour = flag(Names::kBlackActiveContour, true);
    attributes.mIsRealKbd = flag(Names::kIsRealKbd, false);
    // Takes mIsRealKbd as its default, so that flag has to be read first.
    attributes.mDontDisplayIfAllRangeAvailable = flag(Names::kDontDisplayIfAllRangeAvailable, attributes.mIsRealKbd);
    return attributes;
}

// mNbWhiteKeys is computed from the argument and not from mAttributes, so it doesn't depend on the
// order in which the members are declared.
KeyboardSelector::KeyboardSelector(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const std::vector<std::uint32_t>& inParamIds,
                                   const std::vector<std::string>& inParamTitles,
                                   const KeyboardSelectorAttributes& inAttributes)
    : SmartComponent(inTitle),
      IViewControlledWithParamList(inGenerator, this, kRoleCount, SupportedNames(), inParamIds, inParamTitles),
      mAttributes(inAttributes), mNbWhiteKeys(CountWhiteKeys(inAttributes.mFirstKey, inAttributes.mNbKeys))
{
    RegisterSignal<void(int, int)>(Names::kActiveZoneDraggedSignal);
    RegisterSignal<void(int)>(Names::kRootNoteDraggedSignal);
    RegisterSlot<void(int, int)>(Names::kSetActiveZoneSlot, [this](int inFirst, int inLast) {
        widgetlog::Guarded(getName().toStdString(), Names::kSetActiveZoneSlot, [&] { SetActiveZone(inFirst, inLast); });
    });
    RegisterSlot<void(int)>(Names::kSetActiveNoteSlot, [this](int inNote) {
        widgetlog::Guarded(getName().toStdString(), Names::kSetActiveNoteSlot, [&] { SetActiveZone(inNote, inNote); });
    });
    RegisterSlot<void(const std::string&)>(Names::kSetBlackActiveColorSlot, [this](const std::string& inText) {
        SetActiveColour(inText, mAttributes.mBlackActive);
    });
    RegisterSlot<void(const std::string&)>(Names::kSetWhiteActiveColorSlot, [this](const std::string& inText) {
        SetActiveColour(inText, mAttributes.mWhiteActive);
    });
    if (mAttributes.mIsRealKbd && !IsBound(kNotePressed))
        throw CException(inTitle + ": Can't be real kbd if no note linked", __FILE__, __LINE__);
    if (IsBound(kNotePressed))
    {
        // The keys take consecutive ids from the NotePressed id upwards, which is why no parameter
        // may be listed after it. With 61 keys and a base id of 10 the keys use 10 to 70; the base
        // is in the list already, so the followers are 11 to 70.
        if (inParamIds.back() != mParamListIds[kNotePressed])
            throw CException(inTitle + ": NotePressed must be the last parameter.", __FILE__, __LINE__);
        std::vector<std::uint32_t> followers;
        for (std::uint32_t k = 1; k < mAttributes.mNbKeys; ++k)
            followers.push_back(mParamListIds[kNotePressed] + k);
        Init(followers);
    }
}

KeyboardSelector* KeyboardSelector::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    auto selector = std::make_unique<KeyboardSelector>(inTitle, inShared.mParamControllerGenerator, params.mParamIds,
                                                       params.mParamNames,
                                                       GetKeyboardSelectorAttributes(inNode, inTitle, inShared));
    // ParameterChanged and MoveZone treat the two ends as a pair, so one alone is refused. The
    // unique_ptr frees the selector on that throw.
    if (selector->IsBound(kFirstNote) != selector->IsBound(kLastNote))
        throw CException(inTitle + ": KeyboardSelector require both FirstNote and LastNote parameters, or none of them.",
                         __FILE__, __LINE__);
    return selector.release();
}

// ---- Parameters

float KeyboardSelector::ValueOf(Role inRole)
{
    return GetParameterController(mParamListIds[inRole])->GetValue();
}

// Feeds the current values through ParameterChanged as if each had just changed, which fills the
// cached zone, root and pressed notes by the usual path. NotePressed covers a run of ids, hence
// its own loop.
void KeyboardSelector::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    for (Role role : {kFirstNote, kLastNote, kRootNote})
        if (IsBound(role))
            ParameterChanged(mParamListIds[role]);
    if (IsBound(kNotePressed))
        for (std::uint32_t k = 0; k < mAttributes.mNbKeys; ++k)
            ParameterChanged(mParamListIds[kNotePressed] + k);
}

// Keeps the zone's ends in order by pushing: with a zone of 40 to 50, a first note of 60 writes
// the same value to the last parameter, and a last note of 30 writes its value to the first one.
// An end that isn't bound is not pushed.
void KeyboardSelector::ParameterChanged(std::uint32_t inParamId)
{
    const float value = GetParameterController(inParamId)->GetValue();
    if (inParamId == mParamListIds[kFirstNote])
    {
        mZoneFirst = static_cast<std::uint8_t>(NoteOf(value));
        if (mZoneFirst > mZoneLast && IsBound(kLastNote))
            Write(mParamListIds[kLastNote], value);
    }
    else if (inParamId == mParamListIds[kLastNote])
    {
        mZoneLast = static_cast<std::uint8_t>(NoteOf(value));
        if (mZoneLast < mZoneFirst && IsBound(kFirstNote))
            Write(mParamListIds[kFirstNote], value);
    }
    else if (inParamId == mParamListIds[kRootNote])
    {
        mRootNote = static_cast<std::uint8_t>(NoteOf(value));
        UpdateRootRect();
    }
    else if (IsBound(kNotePressed))
    {
        // Only the ids of the displayed keys: another id has no key.
        const std::uint32_t key = inParamId - mParamListIds[kNotePressed];
        // The subtraction is unsigned: an id below the base wraps to a huge number and fails this
        // test too, which keeps the array index within the displayed keys.
        if (key < mAttributes.mNbKeys)
            mPressedNotes[mAttributes.mFirstKey + key] = value > 0.0f;
    }
    repaint();
}

// Only the low byte counts. A byte above 127 becomes 127 for the first note and 0 for the last, so
// (255, 255) caches first above last, an empty zone; -1 has the low byte 255 and acts alike. The
// cache is set directly, so a zone can be shown even with no parameters bound.
void KeyboardSelector::SetActiveZone(int inFirst, int inLast)
{
    const int first = inFirst & 0xFF;
    const int last = inLast & 0xFF;
    mZoneFirst = static_cast<std::uint8_t>(first > 127 ? 127 : first);
    mZoneLast = static_cast<std::uint8_t>(last > 127 ? 0 : last);
    if (IsBound(kFirstNote))
        Write(mParamListIds[kFirstNote], ValueOfNote(mZoneFirst));
    if (IsBound(kLastNote))
        Write(mParamListIds[kLastNote], ValueOfNote(mZoneLast));
    repaint();
}

void KeyboardSelector::SetActiveColour(const std::string& inText, juce::Colour& outColour)
{
    widgetlog::Guarded(getName().toStdString(), "SetActiveColor", [&] {
        outColour = ADrawable::ColourFromHex(inText);
        repaint();
    });
}

// ---- Geometry

float KeyboardSelector::WhiteWidth() const
{
    return mNbWhiteKeys > 0 ? static_cast<float>(getWidth()) / static_cast<float>(mNbWhiteKeys) : 0.0f;
}

// A note outside 0 to 127 gives an empty rectangle.
juce::Rectangle<int> KeyboardSelector::GetKeyRect(int inNote) const
{
    return inNote >= 0 && inNote < 128 ? mKeyRects[static_cast<std::size_t>(inNote)] : juce::Rectangle<int>();
}

// The root marker is placed from the key rectangles, so they have to be computed first.
void KeyboardSelector::OnResized()
{
    UpdateKeyRects();
    UpdateRootRect();
}

// Walks the white keys from the first key, which must be white: a step of 1 after remainders 4 and
// 11, where no black key follows, and of 2 otherwise. x adds up unrounded widths, so the rounding
// to pixels doesn't pile up across the keyboard.
void KeyboardSelector::UpdateKeyRects()
{
    const float w = WhiteWidth();
    const float height = static_cast<float>(getHeight());
    float x = 0.0f;
    int previousRight = -1;
    for (int note = mAttributes.mFirstKey; note <= LastKey(); note += (note % 12 == 4 || note % 12 == 11) ? 1 : 2)
    {
        juce::Rectangle<int> key(static_cast<int>(std::floor(x)), 0,
                                 static_cast<int>(std::ceil(x + w - 1.0f) - std::floor(x)),
                                 static_cast<int>(std::ceil(height)));
        // Rounding can leave a gap, which is closed by stretching the key to the left. With a
        // width of 10.5 the third key starts at 21 while the second ends at 20, so it becomes 11
        // wide from 20. The width has to change before x, because it is worked out from the old x.
        if (previousRight >= 0 && key.getX() > previousRight)
        {
            key.setWidth(key.getWidth() + key.getX() - previousRight);
            key.setX(previousRight);
        }
        mKeyRects[static_cast<std::size_t>(note)] = key;
        previousRight = key.getRight();
        x += w;
    }
    const float blackWidth = std::trunc(mAttributes.mBlackWidth * w);
    const int blackHeight = static_cast<int>(std::ceil(height * mAttributes.mBlackHeight));
    for (const auto& [note, centre] : BlackKeyCentres(mAttributes.mFirstKey, mAttributes.mNbKeys, w))
    {
        // Rounds outwards to whole pixels: a centre of 9.5 with a black width of 7 gives 6 to 13.
        // The rectangle overlaps the white keys on both sides, which keep their full size.
        const float left = std::floor(centre - blackWidth / 2.0f);
        mKeyRects[static_cast<std::size_t>(note)] = juce::Rectangle<int>(
            static_cast<int>(left), 0, static_cast<int>(std::ceil(centre - blackWidth / 2.0f + blackWidth) - left),
            blackHeight);
    }
}

void KeyboardSelector::UpdateRootRect()
{
    if (!IsBound(kRootNote) || !IsDisplayed(mRootNote))
    {
        mRootRect = {};
        return;
    }
    const float height = static_cast<float>(getHeight());
    const float size = 0.7f * WhiteWidth();
    const float markerHeight = 0.15f * height;
    const juce::Rectangle<int> root = GetKeyRect(mRootNote);
    int centre = root.getX() + root.getWidth() / 2;
    float y = 0.0f;
    // Short black keys leave room below them, and the marker is centred there: with height 100 and
    // ratio 0.5, y is 50 + (50 - 15) / 2 = 67.5. Otherwise it is centred within the black keys'
    // height: ratio 0.8 gives (80 - 15) / 2 = 32.5.
    if (mAttributes.mBlackHeight <= 0.5f)
        y = height * mAttributes.mBlackHeight + ((1.0f - mAttributes.mBlackHeight) * height - markerHeight) / 2.0f;
    else
    {
        y = (height * mAttributes.mBlackHeight - markerHeight) / 2.0f;
        // In the black keys' height a white root shows between its black neighbours.
        if (IsWhiteKey(mRootNote))
        {
            // At either end of the keyboard there is no neighbour, so the component's edge takes
            // its place.
            const int left = mRootNote == mAttributes.mFirstKey ? 0 : GetKeyRect(mRootNote - 1).getRight();
            const int right = mRootNote == LastKey() ? getWidth() : GetKeyRect(mRootNote + 1).getX();
            centre = (left + right) / 2;
        }
    }
    const float x = static_cast<float>(centre) - size / 2.0f;
    mRootRect = juce::Rectangle<int>(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                                     static_cast<int>(std::ceil(x + size) - std::floor(x)),
                                     static_cast<int>(std::ceil(y + markerHeight) - std::floor(y)));
}

// Only x decides, so a point below a black key still gives that black key, and a point left of the
// keyboard gives the first key. The binary search needs right edges that rise with the note
// number.
int KeyboardSelector::NoteAtX(int inX) const
{
    const int first = mAttributes.mFirstKey;
    const int end = LastKey() + 1;
    int low = first;
    int high = end;
    // Lower bound: the first note whose rectangle reaches past x (a key's right edge is outside
    // it: the pixel there belongs to the next key).
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if (GetKeyRect(middle).getRight() <= inX)
            low = middle + 1;
        else
            high = middle;
    }
    // Past the last key the result is LastKey() + 1, which is not displayed, except that a
    // keyboard ending at 127 answers 127, so the result stays a valid note.
    if (low == end)
        return end == 128 ? 127 : end;
    // The search stops at the white key because its right edge lies past x, but the black key
    // above it covers its right part and wins there: a white key from 0 to 9 and a black one from
    // 6 give the black key at x = 7.
    if (IsWhiteKey(low) && low != LastKey() && GetKeyRect(low + 1).getX() <= inX)
        return low + 1;
    return low;
}

// ---- Mouse

bool KeyboardSelector::IsOverRootMarker(juce::Point<int> inAt) const
{
    // The marker can be grabbed from 5 pixels around it, with right and bottom exclusive: 14 wide
    // at x = 20, it reacts from 15 to 38.
    return inAt.x >= mRootRect.getX() - 5 && inAt.x < mRootRect.getX() - 5 + std::max(mRootRect.getWidth() + 10, 0) &&
           inAt.y >= mRootRect.getY() - 5 && inAt.y < mRootRect.getY() - 5 + std::max(mRootRect.getHeight() + 10, 0);
}

// Hovering and pressing pass inDragging as false and choose the mode afresh, the root marker
// first. During a drag the root and move modes stay, while the end modes can swap: pulling the
// first note above the last one turns the drag into one of the last note.
void KeyboardSelector::UpdateFromMouse(const juce::MouseEvent& inEvent, bool inDragging)
{
    const int note = NoteAtX(inEvent.x);
    if (!inDragging && IsBound(kRootNote) && IsOverRootMarker(inEvent.getPosition()))
        mDragMode = DragMode::RootNote;
    else if (inDragging && (mDragMode == DragMode::RootNote || mDragMode == DragMode::MoveZone))
    {
    }
    else if (note < mZoneFirst)
        mDragMode = DragMode::FirstNote;
    else if (note > mZoneLast)
        mDragMode = DragMode::LastNote;
    else if (!inDragging)
    {
        // Six notes or fewer from just one end takes that end; seven or more from both moves the
        // zone. In a short zone the thirds decide: for 40 to 46 a third is 2, so 41 takes the
        // first note, 45 the last, and 43 moves the zone.
        const int fromFirst = note - mZoneFirst;
        const int toLast = mZoneLast - note;
        const int third = (mZoneLast - mZoneFirst) / 3;
        if (fromFirst <= 6 && toLast >= 7)
            mDragMode = DragMode::FirstNote;
        else if (fromFirst >= 7 && toLast <= 6)
            mDragMode = DragMode::LastNote;
        else if (fromFirst >= 7 && toLast >= 7)
            mDragMode = DragMode::MoveZone;
        else
            mDragMode = fromFirst <= third ? DragMode::FirstNote : toLast <= third ? DragMode::LastNote : DragMode::MoveZone;
    }
    setMouseCursor(CursorOf(mDragMode));
    // The event's buttons, not the desktop's: synthetic events carry their own.
    if (!inEvent.mods.isAnyMouseButtonDown())
        return;
    if (mDragMode == DragMode::MoveZone)
        MoveZone(note, inDragging);
    else
        SetRoleFromNote(note, inDragging);
}

void KeyboardSelector::EmitZone(int inFirst, int inLast)
{
    Emit<void(int, int)>(Names::kActiveZoneDraggedSignal, inFirst, inLast);
}

// The first call, from mouseDown, only stores the anchor, because mouseDown sets mZoneDragActive
// after it. Later steps move the zone by the distance from the anchor.
void KeyboardSelector::MoveZone(int inNote, bool inDragging)
{
    if (!mZoneDragActive)
    {
        mZoneDragAnchor = static_cast<std::uint8_t>(inNote);
        return;
    }
    int delta = inNote - mZoneDragAnchor;
    if (delta == 0 || !IsBound(kFirstNote) || !IsBound(kLastNote))
        return;
    // The shift is cut at 0 and 127 so that the zone keeps its length: 5 to 20 moved by -8 becomes
    // 0 to 15.
    delta = delta < 0 ? std::max(delta, -static_cast<int>(mZoneFirst)) : std::min(delta, 127 - mZoneLast);
    // Both ends move from the zone as it was before this step.
    const int first = mZoneFirst;
    const int last = mZoneLast;
    // The last note comes from the saved copy, so a push by ParameterChanged after the first write
    // can't distort it: 40 to 42 moved by 5 is written as 45 and 47.
    for (auto [role, note] : {std::pair{kFirstNote, first}, std::pair{kLastNote, last}})
    {
        const float value = ValueOfNote(static_cast<std::uint8_t>(note + delta));
        if (value != ValueOf(role))
        {
            Write(mParamListIds[role], value);
            EmitZone(mZoneFirst, mZoneLast);
        }
        else if (!inDragging)
            EmitZone(mZoneFirst, mZoneLast);
    }
    // The anchor follows the mouse even when the shift was cut, so turning back at the edge moves
    // the zone at once.
    mZoneDragAnchor = static_cast<std::uint8_t>(inNote);
}

void KeyboardSelector::SetRoleFromNote(int inNote, bool inDragging)
{
    // Needs DragMode and Role to number the first, last and root notes alike. The move mode
    // doesn't get here, as UpdateFromMouse sends it to MoveZone.
    const Role role = static_cast<Role>(mDragMode);
    if (!IsBound(role))
        return;
    const float value = ValueOfNote(inNote);
    // A press reports the zone or root even if the value is already right, while a drag that stays
    // on one key reports nothing.
    if (value != ValueOf(role))
        Write(mParamListIds[role], value);
    else if (inDragging)
        return;
    if (role == kRootNote)
        Emit<void(int)>(Names::kRootNoteDraggedSignal, static_cast<int>(mRootNote));
    else
        EmitZone(mZoneFirst, mZoneLast);
}

// Sliding to another key releases the old note before the new one starts, and staying on a key
// doesn't strike it again. Past the last key the current note is held.
void KeyboardSelector::PlayNoteAtMouse(const juce::MouseEvent& inEvent)
{
    const int note = NoteAtX(inEvent.x);
    // Past the last key no NotePressed parameter belongs to the note.
    if (!IsDisplayed(note) || note == mPlayedNote)
        return;
    ReleasePlayedNote();
    mPlayedNote = static_cast<std::uint8_t>(note);
    Write(mParamListIds[kNotePressed] + static_cast<std::uint32_t>(note - mAttributes.mFirstKey), 1.0f);
}

void KeyboardSelector::ReleasePlayedNote()
{
    if (mPlayedNote == kNoNote)
        return;
    const std::uint32_t key = static_cast<std::uint32_t>(mPlayedNote - mAttributes.mFirstKey);
    // Cleared before the write, so a call that comes back in during it finds no note left to
    // release.
    mPlayedNote = kNoNote;
    Write(mParamListIds[kNotePressed] + key, 0.0f);
}

void KeyboardSelector::mouseMove(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseMove", [&] {
        if (!mAttributes.mIsRealKbd)
            UpdateFromMouse(inEvent, false);
    });
    SmartComponent::mouseMove(inEvent);
}

void KeyboardSelector::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        if (mAttributes.mIsRealKbd)
            PlayNoteAtMouse(inEvent);
        else
        {
            UpdateFromMouse(inEvent, false);
            mZoneDragActive = mDragMode == DragMode::MoveZone;
        }
    });
    SmartComponent::mouseDown(inEvent);
}

void KeyboardSelector::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        if (mAttributes.mIsRealKbd)
            PlayNoteAtMouse(inEvent);
        else
            UpdateFromMouse(inEvent, true);
    });
    SmartComponent::mouseDrag(inEvent);
}

void KeyboardSelector::mouseUp(const juce::MouseEvent&)
{
    // No SmartComponent mouse-up: the widget gives its listeners no click.
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        if (mAttributes.mIsRealKbd)
        {
            ReleasePlayedNote();
            return;
        }
        switch (mDragMode)
        {
        case DragMode::FirstNote:
        case DragMode::LastNote:
            // First above last is an empty zone, which tells listeners that the drag is over.
            EmitZone(127, 0);
            break;
        case DragMode::RootNote:
            // 255 lies outside the notes; passed to the set active note slot, it makes
            // SetActiveZone cache an empty zone.
            Emit<void(int)>(Names::kRootNoteDraggedSignal, 255);
            break;
        case DragMode::MoveZone:
            mZoneDragActive = false;
            EmitZone(127, 0);
            break;
        }
    });
}

void KeyboardSelector::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    SmartComponent::InitAfterAllGUILoaded(inRoot);
    // Sends the same empty zone as the end of a drag, so listeners begin without one.
    EmitZone(127, 0);
}

// ---- Drawing

void KeyboardSelector::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    if (mAttributes.mDontDisplayIfAllRangeAvailable && mZoneFirst <= mAttributes.mFirstKey && mZoneLast >= LastKey() + 1)
        return;
    // Painting goes from front to back: each step takes what it has painted out of the clip
    // region, so the root marker covers the black keys and those cover the white ones. Changing
    // the order changes what lies on top. The saved state restores the clip at the end.
    juce::Graphics::ScopedSaveState state(inGraphics);
    DrawRootMarker(inGraphics);
    DrawBlackKeys(inGraphics);
    DrawWhiteKeys(inGraphics);
}

void KeyboardSelector::DrawRootMarker(juce::Graphics& inGraphics)
{
    if (!IsBound(kRootNote) || !IsDisplayed(mRootNote))
        return;
    const int lowest = std::max(0, mRootNote - 1);
    const int highest = std::min(LastKey(), mRootNote + 1);
    // The marker in one colour wherever the key under it is of one kind: the other keys' parts
    // are clipped out, the black neighbours of the kind painted over them left in.
    const auto paint = [&](juce::Colour inColour, bool inOfZone) {
        juce::Graphics::ScopedSaveState state(inGraphics);
        juce::RectangleList<int> hidden;
        juce::RectangleList<int> blackShown;
        for (int note = lowest; note <= highest; ++note)
        {
            if (InZone(note) != inOfZone)
                hidden.add(GetKeyRect(note));
            else if (!IsWhiteKey(note))
                blackShown.add(GetKeyRect(note));
        }
        // A white key's rectangle runs on under its black neighbour, so hiding the white key would
        // also hide the black one's part. With root 60 and a zone starting at 61, the zone pass
        // hides 60 but leaves the part over 61.
        hidden.subtract(blackShown);
        for (const juce::Rectangle<int>& area : hidden)
            inGraphics.excludeClipRegion(area);
        inGraphics.setColour(inColour);
        inGraphics.fillRect(mRootRect);
    };
    paint(mAttributes.mRootActive, true);
    paint(mAttributes.mRootInactive, false);
    inGraphics.excludeClipRegion(mRootRect);
}

void KeyboardSelector::DrawBlackKeys(juce::Graphics& inGraphics)
{
    const bool empty = mZoneLast < mZoneFirst;
    for (int note = NextBlackKey(mAttributes.mFirstKey); note <= LastKey(); note = NextBlackKey(static_cast<std::uint8_t>(note)))
    {
        if (empty)
        {
            DrawBlackKey(inGraphics, note, false);
            continue;
        }
        const bool active = InZone(note);
        DrawBlackKey(inGraphics, note, active);
        // The contour marks a black key at the zone's edge, on the side of the neighbour across
        // that edge. A zone of one black note meets both of the last two tests and gets both
        // halves.
        if (note == mZoneFirst - 1)
            DrawBlackKeyContour(inGraphics, note, false, false);
        else if (note == mZoneLast + 1)
            DrawBlackKeyContour(inGraphics, note, false, true);
        if (note == mZoneFirst)
            DrawBlackKeyContour(inGraphics, note, true, true);
        if (note == mZoneLast)
            DrawBlackKeyContour(inGraphics, note, true, false);
    }
}

void KeyboardSelector::DrawBlackKey(juce::Graphics& inGraphics, int inNote, bool inActive)
{
    const juce::Rectangle<int> key = GetKeyRect(inNote);
    const bool pressed = IsPressed(inNote);
    const juce::Colour pressedColour = inActive ? mAttributes.mBlackPressedActive : mAttributes.mBlackPressedInactive;
    const juce::Colour colour = inActive ? mAttributes.mBlackActive : mAttributes.mBlackInactive;
    // Without the fill the key is a one-pixel frame in its black colour, with the matching white
    // colour or the pressed one inside; the max calls keep the inside from going negative on tiny
    // keys.
    if (mAttributes.mFillBlackNotes)
    {
        inGraphics.setColour(pressed ? pressedColour : colour);
        inGraphics.fillRect(key);
    }
    else
    {
        inGraphics.setColour(colour);
        inGraphics.drawRect(key, 1);
        inGraphics.setColour(pressed ? pressedColour : inActive ? mAttributes.mWhiteActive : mAttributes.mWhiteInactive);
        inGraphics.fillRect(key.getX() + 1, key.getY() + 1, std::max(0, key.getWidth() - 2),
                            std::max(0, key.getHeight() - 2));
    }
    inGraphics.excludeClipRegion(key);
}

void KeyboardSelector::DrawBlackKeyContour(juce::Graphics& inGraphics, int inNote, bool inActive, bool inCutRight)
{
    if (!mAttributes.mBlackActiveContour)
        return;
    const juce::Rectangle<int> key = GetKeyRect(inNote);
    juce::RectangleList<int> ring(key.expanded(1));
    ring.subtract(key);
    // The neighbour is shifted by one pixel so that the column at its left edge stays in the ring.
    // DrawWhiteKeys puts the dividing line in that column, and the other cut leaves it in as well.
    if (inCutRight && inNote != LastKey())
        ring.subtract(GetKeyRect(inNote + 1).translated(1, 0));
    if (!inCutRight && inNote > mAttributes.mFirstKey)
        ring.subtract(GetKeyRect(inNote - 1));
    inGraphics.setColour(inActive ? mAttributes.mWhiteActive : mAttributes.mWhiteInactive);
    inGraphics.fillRectList(ring);
    // Taken out of the clip, or DrawWhiteKeys would paint over the ring.
    for (const juce::Rectangle<int>& area : ring)
        inGraphics.excludeClipRegion(area);
}

void KeyboardSelector::DrawWhiteKeys(juce::Graphics& inGraphics)
{
    const float w = WhiteWidth();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const int first = mAttributes.mFirstKey;
    if (mZoneFirst >= first && mZoneLast >= first)
    {
        // i and j number the zone's first and last white keys from 0. With first key 0 and a zone
        // of 1 to 5, i = 1 + 1 - 1 = 1, the white key above the black start, and j = 4 - 1 = 3. A
        // zone of one black note gives j below i and so no lines.
        const int i = CountWhiteKeys(mAttributes.mFirstKey, mZoneFirst - first + 1) + (IsWhiteKey(mZoneFirst) ? 0 : 1) - 1;
        const int j = CountWhiteKeys(mAttributes.mFirstKey, mZoneLast - first + 1) - 1;
        if (j >= i)
        {
            const float left = std::floor(static_cast<float>(i) * w);
            const int lineWidth = static_cast<int>(std::ceil(static_cast<float>(i) * w + static_cast<float>(j + 1 - i) * w) - left);
            const juce::Rectangle<int> top(static_cast<int>(left), 0, lineWidth, 1);
            const juce::Rectangle<int> bottom(static_cast<int>(left), static_cast<int>(std::floor(height - 1.0f)), lineWidth,
                                              static_cast<int>(std::ceil(height) - std::floor(height - 1.0f)));
            inGraphics.setColour(mAttributes.mBlackActive);
            for (const juce::Rectangle<int>& line : {top, bottom})
            {
                inGraphics.fillRect(line);
                // Keeps these lines from being covered by the inactive border drawn last.
                inGraphics.excludeClipRegion(line);
            }
        }
    }
    bool previousInZone = false;
    int lastWhite = first;
    for (int note = first; note <= LastKey(); ++note)
    {
        if (!IsWhiteKey(note))
            continue;
        const juce::Rectangle<int> key = GetKeyRect(note);
        const bool inZone = InZone(note);
        const bool pressed = IsPressed(note);
        inGraphics.setColour(pressed ? (inZone ? mAttributes.mWhitePressedActive : mAttributes.mWhitePressedInactive)
                                     : (inZone ? mAttributes.mWhiteActive : mAttributes.mWhiteInactive));
        inGraphics.fillRect(key.getX() + 1, key.getY(), std::max(0, key.getWidth() - 1), key.getHeight());
        // A dividing line takes the zone's colour if the white key on either side is in the zone,
        // so the zone is closed on its right by the next key's line.
        inGraphics.setColour(inZone || (note != first && previousInZone) ? mAttributes.mBlackActive
                                                                          : mAttributes.mBlackInactive);
        inGraphics.fillRect(key.getX(), key.getY(), 1, key.getHeight());
        previousInZone = inZone;
        lastWhite = note;
    }
    // No key follows the last white one to draw its right line, so it is drawn at the component's
    // edge.
    inGraphics.setColour(InZone(lastWhite) ? mAttributes.mBlackActive : mAttributes.mBlackInactive);
    inGraphics.fillRect(juce::Rectangle<float>(width - 1.0f, 0.0f, 1.0f, height));
    inGraphics.setColour(mAttributes.mBlackInactive);
    inGraphics.fillRect(juce::Rectangle<float>(0.0f, 0.0f, width, 1.0f));
    inGraphics.fillRect(juce::Rectangle<float>(0.0f, height - 1.0f, width, 1.0f));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
