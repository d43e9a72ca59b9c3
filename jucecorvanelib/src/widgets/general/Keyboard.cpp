/*
 * Builds a piano keyboard from a folder of key pictures and turns mouse gestures into velocities
 * on one parameter per key. The constructor parses the file names into mKeys, which is ordered by
 * MIDI note; InitAsynchronouslyAtTheEnd later makes the child keys from it, and LayoutKeys fits
 * them to the height, then and on each resize. Clicks, drags and releases of the children come
 * back through the listener methods and end in NoteOnMouse and NoteOffMouse, which share
 * mCurrentKey: the note the mouse holds, or -1. A key's state change only switches its bounds
 * between the sizes of its two pictures.
 */
#include "jucecorvanelib/src/widgets/general/Keyboard.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/Resources.h"
#include "basictools/StlUtils.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// Used only in the error text. The parser needs the five fields up to POSXSTART; POSXEND may be
// absent and is not read.
constexpr const char* kNameFormat = "key_up_MIDI_bounds_POSXSTART_POSXEND";

// The distance from a white key down to the white key before it, by pitch class (0: black key).
constexpr int kPreviousWhiteKey[12] = {1, 0, 2, 0, 2, 1, 0, 2, 0, 2, 0, 2};

} // namespace

// ---- KeyboardKey

KeyboardKey::KeyboardKey(const std::string& inName, unsigned inMidiNote,
                         DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId,
                         const char* inKeyboardKind)
    : ButtonControlled(inName, true, inGenerator, inParamId), mMidiNote(inMidiNote), mKeyboardKind(inKeyboardKind)
{
    SetHoverColour(juce::Colours::transparentWhite);
    SetClickOnMouseDown(true);
    if (GetParameterController(inParamId)->IsDiscrete())
        throw CException(std::string("Do not use a discrete parameter for ") + inKeyboardKind +
                             " keys - it makes the top part of the keys inactive due to a velocity < 0.5",
                         "KeyboardKey", __LINE__);
}

void KeyboardKey::SendVelocity(int inVelocity)
{
    IParameterController* controller = GetParameterController(GetParamIdFromIdx(0));
    // Velocity 127 becomes 1.0, 64 about 0.504, and the 0 of a release becomes 0.0.
    const float value = static_cast<float>(inVelocity) / 127.0f;
    CLog::getInstance()->buildLog("gui_event", kLogNotice, mKeyboardKind, " key clicked, param:", controller->GetName(),
                                  " velocity:", value);
    controller->BeginEdit();
    SetAllValues(true, value);
    controller->EndEdit();
}

// ---- Keyboard

Keyboard::Keyboard(const std::string& inName, const std::string& inImageFolder, std::uint32_t inFirstParamId,
                   unsigned inFirstNote, int inKeyCount, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   bool inTransparency, bool inAdjustSpacing, float inScaleX)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mGenerator(inGenerator),
      mFirstParamId(inFirstParamId), mFirstNote(inFirstNote), mTransparency(inTransparency),
      mAdjustSpacing(inAdjustSpacing), mScaleX(inScaleX)
{
    // The marker's content is not read here: it only locates the folder, whose pictures are then
    // scanned.
    const std::string marker = inImageFolder + "/info.txt";
    std::string searchFolder;
    if (!Resources::getInstance()->FindFile(marker, searchFolder, true))
        throw CException("Keyboard " + inName + ": key folder marker not found: " + marker, __FILE__, __LINE__);
    const juce::File markerFile = juce::File(searchFolder).getChildFile(marker);
    ReadKeysFolder(markerFile.getParentDirectory(), inKeyCount, inFirstNote);
    // Counts notes, not files, since the up and down pictures of a note share one entry. Notes out
    // of range were skipped, so a match means that the notes run from the first one without a
    // hole, which the parameter numbering in LoadKeysImages relies on.
    if (static_cast<int>(mKeys.size()) != inKeyCount)
        throw CException("Nb keys in xml (" + std::to_string(inKeyCount) + ") is different of nb resources files (" +
                             std::to_string(mKeys.size()) + ")",
                         __FILE__, __LINE__);
}

Keyboard* Keyboard::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    // Constants are replaced before the size macro, so a constant may itself contain the macro.
    const std::string folder =
        ToJuceString(xml_tools::ReplaceConstants(xml_tools::GetRequiredAttributeValue(inNode, "img-path"),
                                                 inShared.mStringConstants))
            .replace(CorvaneImageManager::kSizeMacro, ToJuceString(CorvaneImageManager::getInstance()->GetSize()))
            .toStdString();
    const int firstNote = xml_tools::LeadingInt(xml_tools::GetRequiredAttribute(inNode, "midi-first"));
    const std::string keyCountText = xml_tools::GetRequiredAttributeValue(inNode, "nb-keys");
    // Text that is no number gives 0 here and is refused below.
    const int keyCount = std::atoi(keyCountText.c_str());
    // Without keys the build hook would have no lowest key to lay the others out from.
    if (keyCount < 1)
        throw CException("keyboard " + inTitle + ": nb-keys must be at least 1: " + keyCountText, __FILE__, __LINE__);
    // An absent attribute counts as off, as does a value of 0 or less.
    auto flag = [&](const char* inName) {
        const auto* attribute = xml_tools::FindAttribute(inNode, inName);
        return attribute && xml_tools::LeadingInt(attribute) > 0;
    };
    float scaleX = 1.0f;
    if (const auto* scale = xml_tools::FindAttribute(inNode, "scale-keys-pos-x"))
        scaleX = xml_tools::LeadingFloat(scale);
    // "fit" is accepted and has no effect.
    return new Keyboard(inTitle, folder, params.mParamId, static_cast<unsigned>(std::max(0, firstNote)), keyCount,
                        inShared.mParamControllerGenerator, flag("transparency"), flag("adjust-spacing"), scaleX);
}

// Fills mKeys from the file names. With first note 48, 25 keys and scale 1,
// "key_up_60_bounds_23_46.png" is in the range 48..72 and sets the up picture and mUpX = 23 of
// note 60.
void Keyboard::ReadKeysFolder(const juce::File& inFolder, int inKeyCount, unsigned inFirstNote)
{
    mKeys.clear();
    for (const juce::File& entry : inFolder.findChildFiles(juce::File::findFiles, false, "*"))
    {
        const std::string path = entry.getFullPathName().toStdString();
        // Editors and file managers leave dot-files next to the pictures.
        if (entry.getFileName().startsWithChar('.'))
            continue;
        std::vector<std::string> fields;
        stlutils::tokenize(entry.getFileNameWithoutExtension().toStdString(), fields, "_", false);
        // The marker file lies in this same folder and would otherwise be refused as a malformed
        // picture name.
        if (!fields.empty() && fields[0] == "info")
            continue;
        if (fields.size() < 5 || fields[0] != "key" || (fields[1] != "up" && fields[1] != "down") || fields[3] != "bounds")
        {
            mKeys.clear();
            throw CException(std::string("Keyboard bitmap name not well formed : ") + kNameFormat + " " + path, __FILE__,
                             __LINE__);
        }
        const int note = widgetattributes::GetWholeNumber(fields[2], "MIDI field of keyboard bitmap " + path);
        const int start = widgetattributes::GetWholeNumber(fields[4], "POSXSTART field of keyboard bitmap " + path);
        // Pictures of other notes are ignored, so a folder may hold more keys than this keyboard
        // shows.
        if (note < static_cast<int>(inFirstNote) || note >= static_cast<int>(inFirstNote) + inKeyCount)
            continue;
        // Truncates toward zero: 23 at scale 1.5 gives 34. The scale moves the keys but does not
        // widen them.
        const int x = static_cast<int>(static_cast<float>(start) * mScaleX);
        // The first picture of a note creates the entry and the other one completes it, in
        // whichever order the files come.
        SKeyInfo& info = mKeys[static_cast<unsigned>(note)];
        if (fields[1] == "up")
        {
            info.mUpImagePath = path;
            info.mUpX = x;
        }
        else
        {
            info.mDownImagePath = path;
            info.mDownX = x;
        }
    }
}

std::vector<std::unique_ptr<KeyboardKey>> Keyboard::LoadKeysImages()
{
    std::vector<std::unique_ptr<KeyboardKey>> keys;
    const std::string name = getName().toStdString();
    // The map iterates in ascending note order, so the ids follow the notes: with first id 200 and
    // first note 48, note 50 gets 202.
    std::uint32_t paramId = mFirstParamId;
    for (auto& [note, info] : mKeys)
    {
        auto key = std::make_unique<KeyboardKey>(name + "_" + std::to_string(note), note, mGenerator, paramId++);
        auto load = [&](const char* inKey, const std::string& inPath, bool inRequired) {
            if (!key->LoadImage(inKey, inPath, true) && inRequired)
                throw CException("Can't find image " + inPath + " for keyboard " + name, "LoadKeysImages", __LINE__);
        };
        // The hover states reuse the up and down pictures. Only the plain states must load; a
        // failed hover picture is tolerated.
        load(Button::kImgOn, info.mDownImagePath, true);
        load(Button::kImgHoverOn, info.mDownImagePath, false);
        load(Button::kImgOff, info.mUpImagePath, true);
        load(Button::kImgHoverOff, info.mUpImagePath, false);
        keys.push_back(std::move(key));
    }
    // Recorded once every key is made: a key that throws deletes the ones made before it.
    auto key = keys.begin();
    for (auto& entry : mKeys)
        entry.second.mKey = (key++)->get();
    return keys;
}

void Keyboard::InitAsynchronouslyAtTheEnd()
{
    // The child records own the keys, so the raw pointers in mKeys are reset along with them. This
    // comes before LoadKeysImages, which can throw: the layout and note methods skip a null key
    // but could not detect a stale one.
    ClearChildRecords();
    for (auto& entry : mKeys)
        entry.second.mKey = nullptr;
    std::vector<std::unique_ptr<KeyboardKey>> keys = LoadKeysImages();
    // Needs at least one entry in mKeys, which the key count check in Create provides.
    const SKeyInfo& lowest = mKeys.begin()->second;
    // The left edge of the lowest key, up or down, becomes x = 0. If it has up at 120 and down at
    // 118, the origin is 118 and they move to 2 and 0. Running the hook again then finds an origin
    // of 0 and shifts nothing.
    mOriginX = std::min(lowest.mUpX, lowest.mDownX);
    const std::size_t frontHalf = keys.size() / 2;
    std::size_t index = 0;
    for (auto& [note, info] : mKeys)
    {
        std::unique_ptr<KeyboardKey>& key = keys[index];
        info.mDownX -= mOriginX;
        info.mUpX -= mOriginX;
        key->AddListener(this);
        // With transparency the lower half lies in front, so the keys next to the middle are on top.
        addAndMakeVisible(key.get(), mTransparency && index < frontHalf ? -1 : 0);
        int width = 0;
        int height = 0;
        key->GetImageSize(Button::kImgOff, width, height);
        // Must precede LayoutKeys, which skips keys without a width and takes each key's x from
        // the bounds set here.
        key->setBounds(info.mUpX, 0, width, height);
        // Ownership passes to the child records here; until then the vector frees the key if
        // something throws.
        AddSmartChild(key.release());
        ++index;
    }
    LayoutKeys();
}

void Keyboard::OnResized()
{
    SmartComponent::OnResized();
    // Before the build hook has run, the key pointers are null and this changes no bounds.
    LayoutKeys();
}

// Scales each key's two pictures to the keyboard's height and keeps its x. A 20 x 100 picture in a
// keyboard 50 high gets the scale 0.5 and becomes 10 x 50. The widths are computed afresh from the
// pictures, so the widening in EvenWhiteKeyGaps does not add up over several resizes.
void Keyboard::LayoutKeys()
{
    const float height = static_cast<float>(getHeight());
    for (auto& [note, info] : mKeys)
    {
        KeyboardKey* key = info.mKey;
        if (!key || key->getWidth() <= 0)
            continue;
        info.mOnX = info.mOffX = key->getX();
        auto fitToHeight = [&](const char* inImage, int& outWidth, int& outHeight) {
            int width = 0;
            int pictureHeight = 0;
            key->GetImageSize(inImage, width, pictureHeight);
            // A picture without height gets the scale 0 instead of a division by zero.
            const float scale = pictureHeight > 0 ? height / static_cast<float>(pictureHeight) : 0.0f;
            outWidth = static_cast<int>(static_cast<float>(width) * scale);
            outHeight = static_cast<int>(scale * static_cast<float>(pictureHeight));
        };
        fitToHeight(Button::kImgOn, info.mOnWidth, info.mOnHeight);
        fitToHeight(Button::kImgOff, info.mOffWidth, info.mOffHeight);
        ApplyKeyBounds(note, false);
    }
    if (mAdjustSpacing)
        EvenWhiteKeyGaps();
}

// Makes the gaps between neighbouring white keys equal by widening the left key of each wider
// pair; no key moves. With gaps of 1, 3 and 1, the left key of the second pair grows by 2 and its
// gap becomes 1. All gaps are measured before any width changes.
void Keyboard::EvenWhiteKeyGaps()
{
    struct SPair
    {
        unsigned mPrevious;
        int mGap;
    };
    std::vector<SPair> pairs;
    for (const auto& [note, info] : mKeys)
    {
        const int distance = kPreviousWhiteKey[note % 12];
        // Leaves out black keys, and a white key whose predecessor would lie below note 0.
        if (distance == 0 || note < static_cast<unsigned>(distance))
            continue;
        const auto previous = mKeys.find(note - static_cast<unsigned>(distance));
        if (previous == mKeys.end())
            continue;
        // Negative when the two keys overlap.
        pairs.push_back({previous->first, info.mOnX - previous->second.mOnX - previous->second.mOnWidth});
    }
    int smallestGap = 1000;
    for (const SPair& pair : pairs)
        smallestGap = std::min(smallestGap, pair.mGap);
    for (const SPair& pair : pairs)
    {
        const int delta = pair.mGap - smallestGap;
        if (delta == 0 || pair.mGap < smallestGap)
            continue;
        SKeyInfo& previous = mKeys[pair.mPrevious];
        previous.mOnWidth += delta;
        previous.mOffWidth += delta;
        ApplyKeyBounds(pair.mPrevious, false);
    }
}

void Keyboard::ApplyKeyBounds(unsigned inNote, bool inOn)
{
    const auto found = mKeys.find(inNote);
    if (found == mKeys.end() || !found->second.mKey)
        return;
    const SKeyInfo& info = found->second;
    if (inOn)
        info.mKey->setBounds(info.mOnX, 0, info.mOnWidth, info.mOnHeight);
    else
        info.mKey->setBounds(info.mOffX, 0, info.mOffWidth, info.mOffHeight);
}

void Keyboard::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // Ignores children that are not keys.
    auto* key = dynamic_cast<KeyboardKey*>(inComponent);
    if (!key)
        return;
    const bool black = !IsWhiteKey(static_cast<int>(key->GetMidiNote()));
    NoteOnMouse(key->GetMidiNote(), ComputeVelocity(black, false, inEvent.y, key->getHeight()));
}

void Keyboard::onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    // Releases the note that is held now, not the sender's: after a drag the two differ, as JUCE
    // reports the release to the component where the press began.
    NoteOffMouse();
}

void Keyboard::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* sender = dynamic_cast<KeyboardKey*>(inComponent);
    if (!sender)
        return;
    // JUCE keeps sending drag events to the key that was pressed, with positions relative to it,
    // so adding its position gives keyboard coordinates. Outside the keys the cast yields null and
    // the held note goes on; on the held key itself nothing is sent again.
    auto* target = dynamic_cast<KeyboardKey*>(getComponentAt(sender->getPosition() + inEvent.getPosition()));
    if (!target || static_cast<int>(target->GetMidiNote()) == mCurrentKey)
        return;
    CLog::getInstance()->buildLog("gui_event", kLogNotice, "Drag kbd - release note ", mCurrentKey);
    // Must come before NoteOnMouse, which overwrites mCurrentKey: the old note could then no
    // longer be found to release it.
    NoteOffMouse();
    // The y is relative to the sender but fits the target too, because all keys are placed at y =
    // 0.
    const int velocity = ComputeVelocity(false, true, inEvent.y, target->getHeight());
    CLog::getInstance()->buildLog("gui_event", kLogNotice, "Drag event from ", sender->GetMidiNote(), " to ",
                                  target->GetMidiNote(), "(velo:", velocity, ")");
    NoteOnMouse(target->GetMidiNote(), velocity);
}

void Keyboard::onSmartComponentStateChanged(DeclarativeUI::SmartComponent* inComponent)
{
    // The down picture may differ in size from the up one, so the bounds follow the toggle state.
    if (auto* key = dynamic_cast<KeyboardKey*>(inComponent))
        ApplyKeyBounds(key->GetMidiNote(), key->GetToggleState());
}

int Keyboard::ComputeVelocity(bool inIsBlackKey, bool inNoBlackKeyRule, const int& inY, const int& inKeyHeight)
{
    // At y = 40 of a key 100 high the ratio is 0.4: a white key gives 50, a black one doubles it
    // to 0.8 and gives 101. A black key thus reaches 127 from half its height.
    const float ratio = HeightRatio(inY, inKeyHeight);
    return VelocityOfRatio(inIsBlackKey && !inNoBlackKeyRule ? 2.0f * ratio : ratio);
}

void Keyboard::NoteOnMouse(unsigned inKeyNum, int inVelocity)
{
    const auto found = mKeys.find(inKeyNum);
    if (found == mKeys.end() || !found->second.mKey)
    {
        WIDGET_LOG_AT("midi", kLogError, "NoteOnMouse", "Midi Note sent not enabled on Keyboard",
                      widgetlog::Named("inKeyNum", static_cast<int>(inKeyNum)), widgetlog::Named("mCurrentKey", mCurrentKey));
        return;
    }
    // Set before the parameter is edited, so that whatever reacts to the edit already finds this
    // note as the current one.
    mCurrentKey = static_cast<int>(inKeyNum);
    found->second.mKey->SendVelocity(inVelocity);
}

void Keyboard::NoteOffMouse()
{
    // The test for -1 comes before the cast, which would turn it into a huge unsigned note.
    const auto found = mCurrentKey < 0 ? mKeys.end() : mKeys.find(static_cast<unsigned>(mCurrentKey));
    if (found == mKeys.end() || !found->second.mKey)
    {
        WIDGET_LOG_AT("midi", kLogError, "NoteOffMouse", "Midi Note sent not enabled on Keyboard",
                      widgetlog::Named("mCurrentKey", mCurrentKey));
        return;
    }
    found->second.mKey->SendVelocity(0);
    // A further release without a new note finds -1, logs and sends nothing.
    mCurrentKey = -1;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
