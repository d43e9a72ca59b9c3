/*
 * Builds a piano keyboard playable by mouse from a folder of pictures, where a key's picture
 * depends on whether it, the black key to its left and the white key to its left are pressed. The
 * constructor scans the folder into a map by MIDI note and refuses a set that doesn't match the
 * description; InitAsynchronouslyAtTheEnd later turns the map into lower and upper key parts.
 * Presses and drags become a velocity sent through the upper part of a key, and OnKeyStateChanged
 * then refreshes that key and its right neighbour. Keys are laid out in picture pixels inside
 * mTransformedComponent, whose transform fits them to the keyboard's width.
 */
#include "jucecorvanelib/src/widgets/controls/EightPositionsKeyboard.h"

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
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

constexpr const char* kKind = "EightPositionsKeyboard";
// Attribute names that Create reads from the element. The last three are optional there, while
// midi-first is required.
constexpr const char* kMidiFirst = "midi-first";
constexpr const char* kScaleKeysPosX = "scale-keys-pos-x";
constexpr const char* kTransparency = "transparency";
constexpr const char* kBlackKeyHeight = "black-key-height";

// Returns the exception for the caller to throw. The file and line it carries are those of this
// helper, so the attribute name and the text have to tell which check failed.
CException DescriptionError(const std::string& inAttribute, const std::string& inText)
{
    return CException(std::string("Element ") + Names::kEightPositionsKeyboardElement + ", attribute " + inAttribute +
                          ": " + inText,
                      __FILE__, __LINE__);
}

std::string ImageManagerSize()
{
    return CorvaneImageManager::getInstance()->GetSize();
}

// Puts the image manager's current size where the path has the size macro; a path without the
// macro comes back unchanged. Stored paths keep the macro and go through here at each use, so they
// follow a later change of size.
std::string WithSize(const std::string& inPath)
{
    return ToJuceString(inPath).replace(CorvaneImageManager::kSizeMacro, ToJuceString(ImageManagerSize())).toStdString();
}

// The entries of a folder by name, so that the result never depends on the file system's order.
juce::Array<juce::File> SortedEntries(const juce::File& inFolder, int inWhat)
{
    // The false keeps the search to the folder itself, without its subfolders.
    juce::Array<juce::File> entries = inFolder.findChildFiles(inWhat, false, "*");
    entries.sort();
    return entries;
}

// What a picture's file name says: which part of the key it shows, for which pressed state, and
// the left edge of that part in unscaled keyboard pixels.
struct SPositionName
{
    bool mLower = false;
    std::int32_t mPosition = 0; // 1..8
    std::int32_t mX = 0;
};

// "[lower|upper|...]_pos_<N>_x_<x>" or "pos_<N>_x_<x>"; none for other names or N outside 1..8.
std::optional<SPositionName> ParsePositionName(const juce::File& inFile)
{
    std::vector<std::string> pieces;
    stlutils::tokenize(inFile.getFileNameWithoutExtension().toStdString(), pieces, "_", false);
    // Index of the piece holding the position number; the x value stands two pieces further on.
    std::size_t first = 0;
    SPositionName name;
    // "lower_pos_3_x_120" gives the lower part, position 3, x 120. A first word other than "lower"
    // counts as the upper part, as does a name that starts directly with "pos".
    if (pieces.size() >= 5 && pieces[1] == "pos" && pieces[3] == "x")
    {
        first = 2;
        name.mLower = pieces[0] == "lower";
    }
    else if (pieces.size() >= 4 && pieces[0] == "pos" && pieces[2] == "x")
        first = 1;
    else
        return std::nullopt;
    const std::string what = std::string(Names::kImgPath) + ", file " + inFile.getFullPathName().toStdString();
    name.mPosition = widgetattributes::LeadingWholeNumber(pieces[first], Names::kEightPositionsKeyboardElement, what);
    name.mX = widgetattributes::LeadingWholeNumber(pieces[first + 2], Names::kEightPositionsKeyboardElement, what);
    // ReadKeyFolder uses the position minus 1 as an array index, so 0 or 9 must not get through.
    if (name.mPosition < 1 || name.mPosition > static_cast<std::int32_t>(EightPositionsKeyboardKey::kPositionCount))
        return std::nullopt;
    return name;
}

} // namespace

// ---- EightPositionsKeyboardKey

EightPositionsKeyboardKey::EightPositionsKeyboardKey(const std::string& inTitle, unsigned inMidiNote,
                                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                     std::uint32_t inParamId)
    : KeyboardKey(inTitle, inMidiNote, inGenerator, inParamId, kKind)
{
    SetIgnoreAlphaOnHitTest(true);
}

// Decides by the picture rather than by the rectangle, because the rectangles of neighbouring keys
// overlap. Where this answers false, JUCE offers the point to the component behind, which is how a
// click beside a black key reaches the white one.
bool EightPositionsKeyboardKey::hitTest(int inX, int inY)
{
    bool hit = false;
    widgetlog::GuardedFor(*this, "hitTest", [&] {
        CLog::getInstance()->buildLog("gui_event", kLogNotice, "Down  on component ", getName());
        if (mImage.isValid() && getWidth() > 0 && getHeight() > 0)
        {
            // The component may be shown at another size than its picture, so the point is
            // converted first: x 30 in a component 100 wide with a picture 200 wide reads pixel
            // column 60.
            const int x = static_cast<int>(static_cast<double>(inX) * mImage.getWidth() / getWidth());
            const int y = static_cast<int>(static_cast<double>(inY) * mImage.getHeight() / getHeight());
            // Alpha runs from 0 to 255, so pixels less than about a quarter opaque, such as soft
            // shadows and smoothed edges, don't take the click.
            hit = mImage.getPixelAt(x, y).getAlpha() > 63;
        }
        else
            hit = !GetBackgroundColour().isTransparent();
    });
    return hit;
}

void EightPositionsKeyboardKey::Draw(juce::Graphics& inGraphics)
{
    // The picture is stretched to the component's bounds. Until one is loaded, nothing is painted
    // here.
    if (mImage.isValid())
        inGraphics.drawImage(mImage, getLocalBounds().toFloat());
}

// Takes a position counted from 0, as UpdatePosition computes it, not the 1 to 8 of the file
// names. A position without a stored path is logged and gives an empty string instead of an
// exception.
std::string EightPositionsKeyboardKey::GetKeyPositionImagePath(std::uint32_t inPosition) const
{
    if (inPosition >= mPositionPaths.size())
    {
        WIDGET_LOG_AT("internal", kLogError, "GetKeyPositionImagePath",
                      "[EightPositionsKeyboard] Trying to access an element at an invalid position, mPositionPaths "
                      "size : ",
                      mPositionPaths.size(), " , position : ", inPosition);
        return std::string();
    }
    const std::string& path = mPositionPaths[inPosition];
    if (path.empty())
        WIDGET_LOG_AT("internal", kLogError, "GetKeyPositionImagePath",
                      "[EightPositionsKeyboard] Position path is an empty string");
    return WithSize(path);
}

juce::Image EightPositionsKeyboardKey::GetKeyPositionImage(std::uint32_t inPosition) const
{
    return CorvaneImageManager::getInstance()->GetImage(GetKeyPositionImagePath(inPosition));
}

// Called by the keyboard when the nearest white key to the left goes down or up. An unchanged
// state returns early, which spares a picture load and a repaint.
void EightPositionsKeyboardKey::SetLeftWhitePressed(bool inPressed)
{
    if (mLeftWhitePressed == inPressed)
        return;
    mLeftWhitePressed = inPressed;
    UpdatePosition();
}

void EightPositionsKeyboardKey::SetLeftBlackPressed(bool inPressed)
{
    if (mLeftBlackPressed == inPressed)
        return;
    mLeftBlackPressed = inPressed;
    UpdatePosition();
}

// Packs the three pressed states into one index: 4 for the white key on the left, 2 for the black
// one, 1 for the key itself. A key held together with the white key on its left gives 4 + 1 = 5,
// the picture named pos_6. Only the picture changes here; the bounds that go with it are set by
// the keyboard's UpdateKeyBounds.
void EightPositionsKeyboardKey::UpdatePosition()
{
    const std::uint32_t position = (mLeftWhitePressed ? 4u : 0u) + (mLeftBlackPressed ? 2u : 0u) +
                                   (GetToggleState() ? 1u : 0u);
    // The same position still loads when there is no valid picture yet, which is what makes the
    // first call on a new key, at position 0, show something.
    if (position == mPosition && mImage.isValid())
        return;
    mPosition = position;
    ReloadImage();
}

// Loads even when the position is unchanged, unlike UpdatePosition. The path is resolved again on
// the way, so this is also how a new image size reaches the key.
void EightPositionsKeyboardKey::ReloadImage()
{
    mImage = GetKeyPositionImage(mPosition);
    repaint();
}

// Finds how far down the visible key reaches inside its picture, as a share of the picture's
// height. The search starts at row 10 and stops at the first fully transparent row below an opaque
// one: a picture 200 high that is opaque down to row 119 gives 120 / 200 = 0.6. A missing picture,
// one under 11 rows, or one without such a gap gives 1.
float EightPositionsKeyboardKey::GetOpaqueHeightRatio() const
{
    if (!mImage.isValid() || mImage.getHeight() < 11)
        return 1.0f;
    const juce::Image::BitmapData pixels(mImage, juce::Image::BitmapData::readOnly);
    bool seenOpaqueRow = false;
    for (int y = 10; y < pixels.height; ++y)
    {
        bool opaque = false;
        for (int x = 0; x < pixels.width && !opaque; ++x)
            opaque = pixels.getPixelColour(x, y).getAlpha() != 0;
        if (opaque)
            seenOpaqueRow = true;
        else if (seenOpaqueRow)
            return static_cast<float>(y) / static_cast<float>(pixels.height);
    }
    return 1.0f;
}

// ---- EightPositionsKeyboard

EightPositionsKeyboard::EightPositionsKeyboard(const std::string& inTitle, const std::string& inImagePath,
                                               std::uint32_t inFirstParamId, std::uint32_t inMidiFirst,
                                               std::int32_t inNbKeys,
                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                               bool inTransparency, float inScaleKeysPosX)
    : SmartComponent(inTitle), ISmartComponentListener(inTitle + "_Listener"), mGenerator(inGenerator),
      mFirstParamId(inFirstParamId), mMidiFirst(inMidiFirst), mTransparency(inTransparency),
      mScaleKeysPosX(inScaleKeysPosX), mTransformedComponent(inTitle + "_Transformed")
{
    // Only the place of info.txt matters here: finding it tells which configuration folder holds
    // the key pictures. Its content is not read.
    const std::string marker = WithSize(inImagePath) + "/info.txt";
    std::string searchFolder;
    if (!Resources::getInstance()->FindFile(marker, searchFolder, true))
        throw DescriptionError(Names::kImgPath, "no configuration folder holds " + marker);
    const juce::File keyFolder = juce::File(searchFolder).getChildFile(marker).getParentDirectory();
    // The stored paths keep the size macro where the attribute has it.
    const std::string storedKeyFolder = juce::File(searchFolder).getFullPathName().toStdString() + "/" + inImagePath;
    FillMapKeysInfos(keyFolder, storedKeyFolder, inNbKeys, inMidiFirst);
    // Notes are unique and were filtered to the range of inNbKeys notes from inMidiFirst, so a
    // matching count also means that no note in that range is missing. CreateKeys relies on this
    // when it counts parameter ids upwards, and StackKeys when it addresses keys by offset.
    if (static_cast<std::int64_t>(mMapKeysInfos.size()) != inNbKeys)
        throw CException("Nb keys in xml (" + std::to_string(inNbKeys) + ") is different of nb resources files (" +
                             std::to_string(mMapKeysInfos.size()) + ")",
                         __FILE__, __LINE__);
    if (!mMapKeysInfos.empty() && mMapKeysInfos.begin()->first != inMidiFirst)
        throw CException("Midi Note found in xml (" + std::to_string(inMidiFirst) + ") is not in the file (" +
                             std::to_string(mMapKeysInfos.begin()->first) + ")",
                         __FILE__, __LINE__);
}

// The map holds plain pointers to parts owned by mTransformedComponent. That member is destroyed
// only after this body has run, so the parts still exist here. The pointers are null when the keys
// were never made, and the lower one is null for black keys.
EightPositionsKeyboard::~EightPositionsKeyboard()
{
    for (auto& entry : mMapKeysInfos)
        for (EightPositionsKeyboardKey* part : {entry.second.mLowerKey, entry.second.mUpperKey})
            if (part)
                part->RemoveListener(this);
}

// Checks the attributes before building, so the constructor can count on at least one key, a first
// note that is not negative and a positive scale. The constructor itself still throws when the
// pictures don't match.
EightPositionsKeyboard* EightPositionsKeyboard::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                       DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const std::string imagePath = xml_tools::GetRequiredAttributeValue(inNode, Names::kImgPath);
    const std::int32_t midiFirst = widgetattributes::RequiredOwnWholeNumber(inNode, kMidiFirst, inTitle);
    const std::int32_t nbKeys = widgetattributes::RequiredOwnWholeNumber(inNode, Names::kNbKeys, inTitle);
    if (midiFirst < 0)
        throw DescriptionError(kMidiFirst, "not negative expected instead of " + std::to_string(midiFirst));
    // Without keys there would be nothing to lay out or scale to.
    if (nbKeys < 1)
        throw DescriptionError(Names::kNbKeys, "at least 1 expected instead of " + std::to_string(nbKeys));
    float scaleKeysPosX = 1.0f;
    if (const auto* scale = xml_tools::FindAttribute(inNode, kScaleKeysPosX))
        scaleKeysPosX = widgetattributes::LeadingDecimal(xml_tools::GetAttributeText(scale),
                                                         Names::kEightPositionsKeyboardElement, kScaleKeysPosX);
    // The keys are scaled by it: zero or less would leave them without size or mirrored.
    if (scaleKeysPosX <= 0.0f)
        throw DescriptionError(kScaleKeysPosX, "above 0 expected instead of " + numbertext::FixedText(scaleKeysPosX));
    // A missing attribute counts as 0, and a number of 1 or more turns transparency on.
    const bool transparency = widgetattributes::OwnWholeNumber(inNode, kTransparency, 0) >= 1;
    auto* keyboard = new EightPositionsKeyboard(
        inTitle, xml_tools::ReplaceConstants(imagePath, inShared.mStringConstants), params.mParamId,
        static_cast<std::uint32_t>(midiFirst), nbKeys, inShared.mParamControllerGenerator, transparency, scaleKeysPosX);
    // Tests for presence, not for a value: calling the setter, even with 0, marks the height as
    // given and stops OnKeyClicked from measuring it.
    if (xml_tools::FindAttribute(inNode, kBlackKeyHeight))
        keyboard->SetBlackKeyHeight(widgetattributes::OwnWholeNumber(inNode, kBlackKeyHeight, 0));
    return keyboard;
}

// Only stores the pixel height. InitAfterBuild turns it into a ratio once the keyboard has its own
// height, so a call after that has no effect on velocities.
void EightPositionsKeyboard::SetBlackKeyHeight(std::int32_t inHeight)
{
    mBlackKeyHeight = inHeight;
    mHasBlackKeyHeight = true;
}

// Reads the folders named "key_<note>", with or without further pieces after the note. Other
// folders are logged and skipped, but a "key" folder without a note is an error. Runs in the
// constructor, before any key component exists.
void EightPositionsKeyboard::FillMapKeysInfos(const juce::File& inKeyFolder, const std::string& inStoredKeyFolder,
                                              std::int32_t inNbKeys, std::uint32_t inMidiFirst)
{
    mMapKeysInfos.clear();
    if (!inKeyFolder.isDirectory())
        throw DescriptionError(Names::kImgPath, "the key folder cannot be read: " + inKeyFolder.getFullPathName().toStdString());
    for (const juce::File& folder : SortedEntries(inKeyFolder, juce::File::findDirectories))
    {
        const std::string name = folder.getFileName().toStdString();
        std::vector<std::string> pieces;
        stlutils::tokenize(name, pieces, "_", false);
        // A stray folder (a backup, an editor's) is no reason to lose the keys after it.
        if (pieces.empty() || pieces[0] != "key")
        {
            WIDGET_LOG_AT("gui", kLogError, "FillMapKeysInfos",
                          "Folder found in EightPositionsKeyboard path is not a key : ", name);
            continue;
        }
        const std::string what = std::string(Names::kImgPath) + ", folder " + folder.getFullPathName().toStdString();
        if (pieces.size() < 2)
            throw DescriptionError(what, "no MIDI note after \"key_\"");
        const std::int64_t note =
            widgetattributes::LeadingWholeNumber(pieces[1], Names::kEightPositionsKeyboardElement, what);
        // Folders outside the described range are left out silently, so one picture set can serve
        // a shorter keyboard: first note 36 with 49 keys takes notes 36 to 84. The comparison is
        // done in 64 bits so that a high first note plus the count can't wrap around.
        if (note < static_cast<std::int64_t>(inMidiFirst) || note >= static_cast<std::int64_t>(inMidiFirst) + inNbKeys)
            continue;
        ReadKeyFolder(folder, inStoredKeyFolder + "/" + name, static_cast<std::uint32_t>(note));
    }
}

// Stricter than the folder scan: one file whose name can't be parsed makes the whole keyboard
// fail, so a key folder may hold nothing but pictures.
void EightPositionsKeyboard::ReadKeyFolder(const juce::File& inFolder, const std::string& inStoredFolder,
                                           std::uint32_t inNote)
{
    for (const juce::File& file : SortedEntries(inFolder, juce::File::findFiles))
    {
        const std::optional<SPositionName> name = ParsePositionName(file);
        if (!name)
        {
            mMapKeysInfos.clear();
            throw CException("EightPositionsKeyboard bitmap name not well formed : "
                             "key_up_MIDI_bounds_POSXSTART_POSXEND " +
                                 file.getFullPathName().toStdString(),
                             __FILE__, __LINE__);
        }
        // The entry comes into being with the first picture. A key folder without files therefore
        // adds no key, and the constructor's count check then reports it.
        SKeyInfo& info = mMapKeysInfos[inNote];
        const std::size_t index = static_cast<std::size_t>(name->mPosition - 1);
        const std::string path = inStoredFolder + "/" + file.getFileName().toStdString();
        (name->mLower ? info.mLowerImagePaths : info.mUpperImagePaths)[index] = path;
        // The lower and upper parts share one x for each position. If their file names differ, the
        // file that sorts last decides, which is "upper" after "lower".
        info.mPosX[index] = name->mX;
    }
}

// Makes the parts of each key, reads the picture sizes and works out mTotalWidth, the unscaled
// width of the keyboard. Parameter ids go up by one per note, black keys included, and both parts
// of a key get the same id: with first id 100 and first note 60, note 62 gets 102.
std::vector<std::unique_ptr<EightPositionsKeyboardKey>> EightPositionsKeyboard::CreateKeys()
{
    // Owned here until the caller hands them to the container: a refused key frees the others.
    std::vector<std::unique_ptr<EightPositionsKeyboardKey>> keys;
    mTotalWidth = 0;
    const std::string title = getName().toStdString();
    std::uint32_t paramId = mFirstParamId;
    for (auto& [note, info] : mMapKeysInfos)
    {
        const std::string prefix = title + "_" + std::to_string(note) + "_";
        std::unique_ptr<EightPositionsKeyboardKey> lower;
        // Black keys have an upper part only. A white key whose first lower picture is missing
        // does without a lower part too.
        if (IsWhiteKey(static_cast<int>(note)) && !info.mLowerImagePaths[0].empty())
            lower = std::make_unique<EightPositionsKeyboardKey>(prefix + "Lower", note, mGenerator, paramId);
        auto upper = std::make_unique<EightPositionsKeyboardKey>(prefix + "Upper", note, mGenerator, paramId);
        // Stops at the first position without an upper picture. Black keys never get a left
        // neighbour's state from OnKeyStateChanged, so they use only positions 0 and 1 and need no
        // more than two pictures.
        for (std::size_t p = 0; p < EightPositionsKeyboardKey::kPositionCount && !info.mUpperImagePaths[p].empty(); ++p)
        {
            upper->AddPositionPath(info.mUpperImagePaths[p]);
            const auto position = static_cast<std::uint32_t>(p);
            // The size is read from the file through the path the key has just stored, so
            // AddPositionPath must come first.
            CorvaneImageManager::ReadImageFileSize(upper->GetKeyPositionImagePath(position), info.mWidth[p],
                                                   info.mUpperHeight[p]);
            // Positions can differ in x and width, so the widest reach over all of them counts. A
            // picture at x 950 that is 50 wide needs a total of 1000.
            mTotalWidth = std::max(mTotalWidth, info.mPosX[p] + info.mWidth[p]);
            if (lower && !info.mLowerImagePaths[p].empty())
            {
                lower->AddPositionPath(info.mLowerImagePaths[p]);
                CorvaneImageManager::ReadImageFileSize(lower->GetKeyPositionImagePath(position), info.mWidth[p],
                                                       info.mLowerHeight[p]);
            }
        }
        // A missing lower part goes in as null, so that each note takes exactly two places and the
        // loop below can pair them up by index.
        keys.push_back(std::move(lower));
        keys.push_back(std::move(upper));
        ++paramId;
    }
    std::size_t index = 0;
    for (auto& entry : mMapKeysInfos)
    {
        // The map gets its pointers only after all parts exist. An exception in the loop above
        // thus can't leave it pointing at parts that were freed with the vector.
        entry.second.mLowerKey = keys[index++].get();
        entry.second.mUpperKey = keys[index++].get();
    }
    return keys;
}

// Takes the described black key height as a share of the keyboard's height: 90 in a keyboard 150
// high gives 0.6. Without a described height the ratio is measured at the first press of a black
// key.
void EightPositionsKeyboard::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    if (mHasBlackKeyHeight && getHeight() > 0)
        mBlackKeyHeightRatio = static_cast<float>(mBlackKeyHeight) / static_cast<float>(getHeight());
}

// Builds the visible keyboard. The order counts: the old children are hidden before the container
// is added, or it would be hidden as well, and listeners, parents and bounds are in place for all
// keys before the first one reads its parameter, so that a state change finds its neighbours
// ready.
void EightPositionsKeyboard::InitAsynchronouslyAtTheEnd()
{
    // The description's child elements are not shown. They are hidden, not deleted: the builder
    // still runs its build hooks on every component it made.
    for (juce::Component* child : getChildren())
        child->setVisible(false);
    std::vector<std::unique_ptr<EightPositionsKeyboardKey>> keys = CreateKeys();
    addAndMakeVisible(mTransformedComponent, -1);
    const std::size_t frontCount = mMapKeysInfos.size() / 2;
    std::size_t k = 0;
    for (auto& [note, info] : mMapKeysInfos)
    {
        // In JUCE, -1 inserts in front of the siblings and 0 behind them. With transparency, the
        // lower half of the notes is added in front; with 25 keys that is the first 12. StackKeys
        // then rearranges the parts.
        const int z = mTransparency && k < frontCount ? -1 : 0;
        if (info.mLowerKey)
            info.mLowerKey->AddListener(this);
        info.mUpperKey->AddListener(this);
        mTransformedComponent.addAndMakeVisible(info.mUpperKey, z);
        if (info.mLowerKey)
            mTransformedComponent.addAndMakeVisible(info.mLowerKey, z);
        UpdateKeyBounds(note);
        ++k;
    }
    // Ownership passes to the container here. The map keeps its plain pointers, which stay valid
    // as long as the container holds the parts.
    for (std::unique_ptr<EightPositionsKeyboardKey>& key : keys)
        mTransformedComponent.AddSmartChild(key.release());
    // Built here, not by the builder: the keys read their parameters now, so that a saved state
    // shows at once, the neighbours' pictures included.
    for (auto& entry : mMapKeysInfos)
        for (EightPositionsKeyboardKey* part : {entry.second.mLowerKey, entry.second.mUpperKey})
            if (part)
                part->InitAfterBuild();
    // The container is sized in unscaled picture pixels, so it must come before UpdateLayout,
    // which sets the transform that shrinks or stretches it.
    mTransformedComponent.setBounds(0, 0, mTotalWidth, getHeight());
    UpdateLayout();
    StackKeys();
}

// Sets which part covers which by calling toFront in a fixed order; each call puts its part over
// those before it, so swapping lines changes the picture and also which key takes a click.
void EightPositionsKeyboard::StackKeys()
{
    const auto front = [this](std::int64_t inNote, bool inLower) {
        if (SKeyInfo* info = FindKey(inNote))
            if (EightPositionsKeyboardKey* part = inLower ? info->mLowerKey : info->mUpperKey)
                part->toFront(true);
    };
    const auto white = [](std::int64_t inNote) { return IsWhiteKey(static_cast<int>(inNote)); };
    const std::int64_t f = mMidiFirst;
    const std::int64_t n = static_cast<std::int64_t>(mMapKeysInfos.size());
    // From both ends inwards, so that the keys nearer the middle end on top and a white key's
    // upper part lies over its left white neighbour's lower part.
    for (std::int64_t i = 0; n >= 2 && i < n / 2; ++i)
    {
        front(f + i + 1, false);
        front(f + n - 2 - i, false);
        front(f + i, true);
        front(f + n - 1 - i, true);
        // Two white keys side by side have no black key between them. With first note 60 and 12
        // keys, i = 4 has just raised the lower part of note 64, so the upper part of 65 is raised
        // again to lie over it.
        if (white(f + i) && white(f + i + 1))
            front(f + i + 1, false);
        if (white(f + n - 1 - i) && white(f + n - 2 - i))
            front(f + n - 2 - i, false);
    }
    // The middle key, left for last, gets its lower part on top of everything.
    if (white(f + n / 2))
        front(f + n / 2, true);
}

// Takes a signed 64-bit note so that callers can pass neighbours and the -1 of "no key sounding"
// without checking; notes that are not on the keyboard give null.
EightPositionsKeyboard::SKeyInfo* EightPositionsKeyboard::FindKey(std::int64_t inNote)
{
    if (inNote < 0)
        return nullptr;
    const auto found = mMapKeysInfos.find(static_cast<std::uint32_t>(inNote));
    return found == mMapKeysInfos.end() ? nullptr : &found->second;
}

// Must follow each change of a key's position, since x, width and height belong to the picture
// shown. Unknown notes, and keys whose parts are not made yet, are ignored.
void EightPositionsKeyboard::UpdateKeyBounds(std::uint32_t inNote)
{
    SKeyInfo* info = FindKey(inNote);
    if (!info || !info->mUpperKey)
        return;
    info->mUpperKey->UpdatePosition();
    if (info->mLowerKey)
        info->mLowerKey->UpdatePosition();
    // Both parts follow the upper part's position.
    const std::uint32_t p = info->mUpperKey->GetPosition();
    info->mUpperKey->setBounds(info->mPosX[p], 0, info->mWidth[p], info->mUpperHeight[p]);
    if (info->mLowerKey)
        info->mLowerKey->setBounds(info->mPosX[p], 0, info->mWidth[p], info->mLowerHeight[p]);
}

// Refreshes the pictures and fits the keys to the current width. ReloadImage is called on top of
// UpdateKeyBounds because the latter loads nothing when the position is unchanged, while the image
// size may be another one now.
void EightPositionsKeyboard::UpdateLayout()
{
    for (auto& [note, info] : mMapKeysInfos)
    {
        UpdateKeyBounds(note);
        for (EightPositionsKeyboardKey* part : {info.mUpperKey, info.mLowerKey})
            if (part)
                part->ReloadImage();
    }
    // Before the keys exist (or with pictures of no width) there is nothing to scale to.
    if (mTotalWidth > 0 && getWidth() > 0)
    {
        // One factor serves both directions, so keys keep their proportions: pictures 1000 wide in
        // a keyboard 500 wide give 0.5, multiplied by the described key scale.
        mScale = static_cast<float>(getWidth()) / static_cast<float>(mTotalWidth);
        mTransformedComponent.setTransform(juce::AffineTransform::scale(mScale * mScaleKeysPosX));
    }
    mTransformedComponent.repaint();
    repaint();
}

// For a black key, the height ratio is stretched so that the visible part spans the full range.
// With a black key ratio of 0.6, a press at 0.45 of the component counts as 0.45 / 0.6 = 0.75. A
// ratio of 0 or less leaves the press unscaled.
int EightPositionsKeyboard::ComputeVelocity(bool inIsBlackKey, bool inNoBlackKeyRule, const int& inY,
                                            const int& inKeyHeight)
{
    float ratio = HeightRatio(inY, inKeyHeight);
    // The visible black key covers only the top of its component.
    if (inIsBlackKey && !inNoBlackKeyRule && mBlackKeyHeightRatio > 0.0f)
        ratio /= mBlackKeyHeightRatio;
    return VelocityOfRatio(ratio);
}

void EightPositionsKeyboard::OnKeyClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* key = dynamic_cast<EightPositionsKeyboardKey*>(inComponent);
    if (!key)
        return;
    const bool black = !IsWhiteKey(static_cast<int>(key->GetMidiNote()));
    // Without a described height, the first black key pressed is measured and its ratio then
    // serves all black keys. This has to happen before ComputeVelocity below, which uses the
    // ratio.
    if (black && !mHasBlackKeyHeight)
    {
        mBlackKeyHeightRatio = key->GetOpaqueHeightRatio();
        mHasBlackKeyHeight = true;
    }
    // A glissando compares the pointer with where its last key began, this press included.
    mLastDragX = key->getX() + inEvent.x;
    mLastDragY = key->getY() + inEvent.y;
    NoteOnMouse(key->GetMidiNote(), ComputeVelocity(black, false, inEvent.y, key->getHeight()));
}

// Sounds a key and remembers it as the one to release. The velocity goes through the upper part,
// whichever part was clicked, because each key has an upper part and only some have a lower one. A
// note that is not on the keyboard is logged and leaves mCurrentKey as it was.
void EightPositionsKeyboard::NoteOnMouse(unsigned inKeyNum, int inVelocity)
{
    SKeyInfo* info = FindKey(inKeyNum);
    if (!info || !info->mUpperKey)
    {
        WIDGET_LOG_AT("midi", kLogError, "NoteOnMouse", "Midi Note sent not enabled on EightPositionsKeyboard",
                      widgetlog::Named("inKeyNum", inKeyNum), widgetlog::Named("mCurrentKey", mCurrentKey));
        return;
    }
    mCurrentKey = static_cast<std::int32_t>(inKeyNum);
    info->mUpperKey->SendVelocity(inVelocity);
}

// Releases the remembered key by sending velocity 0, then forgets it. When no key is sounding,
// mCurrentKey is -1, no entry is found and the call only logs.
void EightPositionsKeyboard::NoteOffMouse()
{
    SKeyInfo* info = FindKey(mCurrentKey);
    if (!info || !info->mUpperKey)
    {
        WIDGET_LOG_AT("midi", kLogError, "NoteOffMouse", "Midi Note sent not enabled on EightPositionsKeyboard",
                      widgetlog::Named("mCurrentKey", mCurrentKey));
        return;
    }
    info->mUpperKey->SendVelocity(0);
    mCurrentKey = -1;
}

// Handles a glissando. JUCE keeps sending drag events to the part where the button went down, so
// the key now under the pointer has to be looked up.
void EightPositionsKeyboard::OnKeyDragged(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* source = dynamic_cast<EightPositionsKeyboardKey*>(inComponent);
    if (!source)
        return;
    // Container coordinates, in unscaled pixels, the same system in which OnKeyClicked stored the
    // last position.
    const int x = source->getX() + inEvent.x;
    const int y = source->getY() + inEvent.y;
    const float factor = mScale * mScaleKeysPosX;
    // getComponentAt expects the keyboard's own scaled coordinates: with a factor of 0.5, x 400 in
    // the container is looked up at 200. The lookup respects hitTest, so transparent corners are
    // passed over. Off the keys the cast gives null and the current note goes on sounding.
    auto* target = dynamic_cast<EightPositionsKeyboardKey*>(getComponentAt(
        static_cast<int>(static_cast<float>(x) * factor), static_cast<int>(static_cast<float>(y) * factor)));
    if (!target)
        return;
    const std::int64_t newNote = target->GetMidiNote();
    // No sounding key lies above every note and counts as a black key.
    const std::int64_t current = mCurrentKey < 0 ? std::int64_t{1} << 32 : mCurrentKey;
    const bool newWhite = IsWhiteKey(static_cast<int>(newNote));
    const bool currentWhite = mCurrentKey >= 0 && IsWhiteKey(mCurrentKey);
    const int relY = y - target->getY();
    // A new key under the pointer is not enough: the pointer must also have moved towards it since
    // the last key began, right for a higher note or left for a lower one. Down for black to white
    // and up for white to black also count. Pressed keys change pictures and bounds, and this
    // keeps a resting pointer from jumping to another note. The same note never passes.
    const bool change = (newNote > current && x > mLastDragX) || (newNote < current && x < mLastDragX) ||
                        (newWhite && !currentWhite && relY > mLastDragY) ||
                        (!newWhite && currentWhite && relY < mLastDragY);
    if (!change)
        return;
    mLastDragX = x;
    mLastDragY = y;
    CLog::getInstance()->buildLog("gui_event", kLogNotice, "Drag kbd - release note ", mCurrentKey);
    // The release must come before the new note, because NoteOnMouse overwrites mCurrentKey and
    // the old key could no longer be found.
    NoteOffMouse();
    const int velocity = ComputeVelocity(!newWhite, false, relY, target->getHeight());
    CLog::getInstance()->buildLog("gui_event", kLogNotice, "Drag event from ", source->GetMidiNote(), " to ",
                                  target->GetMidiNote(), "(velo:", velocity, ")");
    NoteOnMouse(target->GetMidiNote(), velocity);
}

// A pressed key alters the look of the white key to its right, so both are refreshed. Each part of
// a key that reports a change runs this again; the setters ignore a state they already have.
void EightPositionsKeyboard::OnKeyStateChanged(DeclarativeUI::SmartComponent* inComponent)
{
    auto* key = dynamic_cast<EightPositionsKeyboardKey*>(inComponent);
    if (!key)
        return;
    const std::uint32_t note = key->GetMidiNote();
    key->UpdatePosition();
    UpdateKeyBounds(note);
    const bool pressed = key->GetToggleState();
    // Hands the pressed state to both parts of the neighbour through the given setter, then moves
    // the neighbour to the bounds of its new picture. A neighbour beyond the end of the keyboard
    // is skipped.
    const auto tellNeighbour = [&](std::uint32_t inNeighbour, void (EightPositionsKeyboardKey::*inSet)(bool)) {
        SKeyInfo* info = FindKey(inNeighbour);
        if (!info)
            return;
        for (EightPositionsKeyboardKey* part : {info->mUpperKey, info->mLowerKey})
            if (part)
                (part->*inSet)(pressed);
        UpdateKeyBounds(inNeighbour);
    };
    // Only white keys are told, and black and white neighbours on the left are kept apart: note 61
    // sets the left black state of 62, note 60 skips the black 61 and sets the left white state of
    // 62, and note 64 sets that of 65 directly. With 60, 61 and 62 all down, 62 shows position 7.
    if (!IsWhiteKey(static_cast<int>(note)))
        tellNeighbour(note + 1, &EightPositionsKeyboardKey::SetLeftBlackPressed);
    else if (FindKey(note + 1))
        tellNeighbour(IsWhiteKey(static_cast<int>(note + 1)) ? note + 1 : note + 2,
                      &EightPositionsKeyboardKey::SetLeftWhitePressed);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
