/*
 * Declares a keyboard widget and the plain struct of settings it is built from. The settings are
 * read from a description node, handed to the constructor with the parameter ids, and kept by
 * value in the widget. Two numberings tie the widget to its parameters: Role indexes the inherited
 * id list, and DragMode reuses the first Role numbers for the gesture in progress. Zone, root,
 * pressed and played notes are held as plain note numbers, which the small inline tests below
 * compare with the displayed range and the zone.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/controls/IViewControlledWithParamList.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
// A forward declaration is enough here, because SShared is only passed by reference; code that
// reads its members needs the full header.
struct SShared;
}

struct KeyboardSelectorAttributes
{
    // The default of 0 keys makes an empty keyboard: LastKey() then lies one below mFirstKey and
    // IsDisplayed() is false for each note.
    std::uint8_t mNbKeys = 0;
    std::uint8_t mFirstKey = 0;
    float mBlackHeight = 0.5f;
    float mBlackWidth = 0.7f;
    bool mFillBlackNotes = true;
    bool mBlackActiveContour = true;
    juce::Colour mWhiteInactive = juce::Colours::transparentBlack;
    juce::Colour mWhiteActive = juce::Colours::transparentBlack;
    juce::Colour mBlackInactive = juce::Colours::transparentBlack;
    juce::Colour mBlackActive = juce::Colours::transparentBlack;
    juce::Colour mWhitePressedActive = juce::Colours::transparentBlack;
    juce::Colour mWhitePressedInactive = juce::Colours::transparentBlack;
    juce::Colour mBlackPressedActive = juce::Colours::transparentBlack;
    juce::Colour mBlackPressedInactive = juce::Colours::transparentBlack;
    juce::Colour mRootInactive = juce::Colours::transparentBlack;
    juce::Colour mRootActive = juce::Colours::transparentBlack;
    bool mIsRealKbd = false;
    bool mDontDisplayIfAllRangeAvailable = false;
};

// A keyboard drawn from rectangles that shows and edits a zone of notes (first and last), a root
// note and the pressed keys, each bound by role; as a playable keyboard it presses the key under
// the mouse instead. The NotePressed ids of the displayed keys are consecutive.
class KeyboardSelector : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    // The values are indexes into mParamListIds, so their order is also the order in which the
    // parameter ids have to be listed. kRoleCount stays last to remain the number of roles.
    enum Role : std::size_t
    {
        kFirstNote,
        kLastNote,
        kRootNote,
        kNotePressed,
        kRoleCount
    };

    // FirstNote, LastNote and RootNote are the roles their gestures write.
    enum class DragMode : std::int32_t
    {
        // The first three values equal kFirstNote, kLastNote and kRootNote, so renumbering one
        // enum means renumbering the other. MoveZone comes out as 3, the same number as
        // kNotePressed, and so must not be converted to a Role.
        FirstNote = 0,
        LastNote = 1,
        RootNote = 2,
        MoveZone
    };

    // Lies outside the notes 0 to 127, so it cannot be mistaken for a real one;
    // IsPressed(kNoNote), for example, returns false.
    static constexpr std::uint8_t kNoNote = 255;

    static const std::vector<std::string>& SupportedNames();
    static KeyboardSelectorAttributes GetKeyboardSelectorAttributes(const rapidxml::xml_node<char>* inNode,
                                                                    const std::string& inTitle,
                                                                    const DeclarativeUI::SShared& inShared);

    KeyboardSelector(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<std::uint32_t>& inParamIds, const std::vector<std::string>& inParamTitles,
                     const KeyboardSelectorAttributes& inAttributes);

    // "keyboardselector".
    static KeyboardSelector* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                    DeclarativeUI::SShared& inShared);

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // Reads the bound parameters, so that an editor opened on a saved state shows it at once.
    void InitAfterBuild() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;

    // The four key helpers from here on are static: they work from their arguments alone and can
    // be used before a widget exists.
    static bool IsWhiteKey(int inNote);
    // White keys among start .. start + count - 1, in 8-bit note arithmetic.
    static int CountWhiteKeys(std::uint8_t inStart, int inCount);
    static std::uint8_t NextBlackKey(std::uint8_t inNote);
    // (note, centre x) of each displayed black key, white keys inWhiteWidth wide from x = 0.
    static std::vector<std::pair<int, float>> BlackKeyCentres(std::uint8_t inFirstKey, int inNbKeys,
                                                              float inWhiteWidth);

    // The displayed note under x (the next note past the last key, at most 127).
    int NoteAtX(int inX) const;
    void SetActiveZone(int inFirst, int inLast);

    const KeyboardSelectorAttributes& GetAttributes() const { return mAttributes; }
    std::uint8_t GetZoneFirst() const { return mZoneFirst; }
    std::uint8_t GetZoneLast() const { return mZoneLast; }
    std::uint8_t GetRootNote() const { return mRootNote; }
    std::uint8_t GetPlayedNote() const { return mPlayedNote; }
    DragMode GetDragMode() const { return mDragMode; }
    // The range test has to come first, because operator[] of a bitset does not check its index.
    // Notes below 0 or above 127 count as not pressed.
    bool IsPressed(int inNote) const { return inNote >= 0 && inNote < 128 && mPressedNotes[static_cast<std::size_t>(inNote)]; }
    juce::Rectangle<int> GetKeyRect(int inNote) const;
    juce::Rectangle<int> GetRootRect() const { return mRootRect; }

private:
    // A role without a parameter holds kNoParamId in its slot. The list needs an entry for each
    // role asked about, since the index is not checked.
    bool IsBound(Role inRole) const { return mParamListIds[inRole] != kNoParamId; }
    // The 8-bit fields are added as int, so nothing wraps: first key 36 with 25 keys gives 60, and
    // first key 0 with no keys gives -1.
    int LastKey() const { return mAttributes.mFirstKey + mAttributes.mNbKeys - 1; }
    bool IsDisplayed(int inNote) const { return inNote >= mAttributes.mFirstKey && inNote <= LastKey(); }
    // Both ends belong to the zone. A first note above the last one makes it empty, and the zone
    // may reach beyond the displayed keys.
    bool InZone(int inNote) const { return inNote >= mZoneFirst && inNote <= mZoneLast; }
    float WhiteWidth() const;
    void Write(std::uint32_t inParamId, float inValue) { SetValue(inParamId, true, inValue); }
    float ValueOf(Role inRole);
    void UpdateKeyRects();
    void UpdateRootRect();
    bool IsOverRootMarker(juce::Point<int> inAt) const;
    void UpdateFromMouse(const juce::MouseEvent& inEvent, bool inDragging);
    void MoveZone(int inNote, bool inDragging);
    void SetRoleFromNote(int inNote, bool inDragging);
    void PlayNoteAtMouse(const juce::MouseEvent& inEvent);
    void ReleasePlayedNote();
    void EmitZone(int inFirst, int inLast);
    void SetActiveColour(const std::string& inText, juce::Colour& outColour);

    void DrawRootMarker(juce::Graphics& inGraphics);
    void DrawBlackKeys(juce::Graphics& inGraphics);
    void DrawBlackKey(juce::Graphics& inGraphics, int inNote, bool inActive);
    void DrawBlackKeyContour(juce::Graphics& inGraphics, int inNote, bool inActive, bool inCutRight);
    void DrawWhiteKeys(juce::Graphics& inGraphics);

    KeyboardSelectorAttributes mAttributes;
    // Until other values are set, the zone spans the whole range 0 to 127, so InZone() accepts
    // each valid note.
    std::uint8_t mZoneFirst = 0;
    std::uint8_t mZoneLast = 127;
    std::uint8_t mRootNote = kNoNote;
    int mNbWhiteKeys = 0;
    DragMode mDragMode = DragMode::FirstNote;
    bool mZoneDragActive = false;
    std::uint8_t mZoneDragAnchor = 0;
    // Indexed by note number, not by position on the displayed keyboard: note 60 is bit 60
    // whatever mFirstKey is.
    std::bitset<128> mPressedNotes;
    std::uint8_t mPlayedNote = kNoNote;
    std::array<juce::Rectangle<int>, 128> mKeyRects;
    juce::Rectangle<int> mRootRect;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
