/*
 * Shows a board of one pedal and several effects, joined by cable pictures that follow the signal
 * path. The first parameter chooses the routing, the second the pedal and the others the effect in
 * each further slot. InitAfterBuild sorts the loaded children into pedals and effects and creates
 * the cables once, hidden or shown later as needed. After that, ParameterChanged is the single
 * path for updates: it settles duplicate effects, shows and places the chosen children and lets
 * UpdateCables pick the cables. A resize takes the same path with an id that matches no parameter.
 */
#include "jucecorvanelib/src/widgets/controls/EffectPedals.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;
using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kInitOperation = "UpdateAfterChildrenLoading";
// Matches no parameter: a call with it only lays the board out again.
constexpr std::uint32_t kLayoutOnlyId = 0xFFFFFFFFu;

bool Contains(const juce::Component& inComponent, const char* inText)
{
    return inComponent.getName().toStdString().find(inText) != std::string::npos;
}

// An index out of range and a cable that could not be made both come back as null, which Show
// ignores, so callers need no test of their own.
SmartComponent* EntryOrNull(const std::vector<SmartComponent*>& inList, std::size_t inIndex)
{
    return inIndex < inList.size() ? inList[inIndex] : nullptr;
}

void Show(SmartComponent* inCable, bool inToBack = false)
{
    if (!inCable)
        return;
    inCable->setVisible(true);
    if (inToBack)
        inCable->toBack();
}

} // namespace

// The slot count leaves out the routing parameter but includes the pedal: six parameters give five
// slots, 0 for the pedal and 1 to 4 for the effects. The two "no stomp" cables are kept twice, as
// owner and as raw pointer, because the owner becomes empty once the board has taken the cable as
// a child.
EffectPedals::EffectPedals(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<std::uint32_t>& inParamIds, const EffectPedalsAttribute& inAttributes)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamIds, this),
      mSlotWidth(static_cast<float>(inAttributes.mSlotWidth)),
      mSlotCount(static_cast<std::int32_t>(inParamIds.size()) - 1), mPaths(inAttributes),
      mNoStompOwned(std::make_unique<SmartComponent>("No Stomp Cable")),
      mNoStompDirectOwned(std::make_unique<SmartComponent>("No Stomp Direct Cable")), mNoStomp(mNoStompOwned.get()),
      mNoStompDirect(mNoStompDirectOwned.get()), mRoutingId(0), mPedalId(0)
{
    if (inParamIds.size() < 2)
        throw CException(std::string("Element ") + Names::kEffectPedalsElement + " " + inTitle +
                             ": needs two parameters at least (routing, pedal), has " +
                             std::to_string(inParamIds.size()),
                         __FILE__, __LINE__);
    mRoutingId = inParamIds[0];
    mPedalId = inParamIds[1];
    mEffectSlotIds.assign(inParamIds.begin() + 2, inParamIds.end());
}

EffectPedals::~EffectPedals() = default;

// Turns path prefixes into complete file names. The in cable has one picture for all slots, while
// the out, direct out and link cables have numbered ones. Optional paths that are absent stay
// empty, and the gap shows up later as a logged error when the picture is loaded.
EffectPedalsAttribute EffectPedals::ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                                   const DeclarativeUI::SShared& inShared)
{
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    const auto text = [&](const char* inName) {
        return UIBuilderUtils::GetStringAttribute(inName, inNode, style, {}, inShared.mStringConstants);
    };
    const auto required = [&](const char* inName) {
        const auto* attribute = UIBuilderUtils::GetAttribute(inName, inNode, style);
        xml_tools::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, Names::kEffectPedalsElement);
        return attribute;
    };
    EffectPedalsAttribute attributes;
    if (const std::string in = text(Names::kCableInImgPath); !in.empty())
        attributes.mInCablePath = in + "1.png";
    const std::int32_t nbSlots = widgetattributes::LeadingWholeNumber(
        xml_tools::GetAttributeText(required(Names::kNbSlots)), Names::kEffectPedalsElement, Names::kNbSlots);
    // Called just for its exception when the attribute is missing; the value itself is read by the
    // next statement.
    required(Names::kSlotWidth);
    attributes.mSlotWidth = static_cast<std::int32_t>(
        widgetattributes::GetNumber(Names::kSlotWidth, inNode, style, inShared, 0.0, UIBuilderUtils::kMaxInt));
    // With the prefix "out" and the range 1 to 3 this gives out1.png, out2.png and out3.png, at
    // the indices 0 to 2.
    const auto numbered = [&](const char* inName, std::int32_t inFirst, std::int32_t inLast) {
        std::vector<std::string> paths;
        const std::string prefix = text(inName);
        if (!prefix.empty())
            for (std::int32_t n = inFirst; n <= inLast; ++n)
                paths.push_back(prefix + std::to_string(n) + ".png");
        return paths;
    };
    attributes.mOutCablePaths = numbered(Names::kCableOutImgPath, 1, nbSlots);
    attributes.mDirectOutPaths = numbered(Names::kCableDirectOutImgPath, 1, nbSlots);
    // One fewer than the slots, because a link picture is chosen by the distance between two
    // slots: five slots are at most four apart.
    attributes.mLinkPaths = numbered(Names::kCableLinkImgPath, 1, nbSlots - 1);
    if (const std::string path = text(Names::kCableNostompImgPath); !path.empty())
        attributes.mNoStompPath = path + ".png";
    if (const std::string path = text(Names::kCableNostompDirectImgPath); !path.empty())
        attributes.mNoStompDirectPath = path + ".png";
    return attributes;
}

EffectPedals* EffectPedals::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const EffectPedalsAttribute attributes = ReadAttributes(inNode, inShared);
    return new EffectPedals(inTitle, inShared.mParamControllerGenerator, params.mParamIds, attributes);
}

SmartComponent* EffectPedals::GetInCable(std::size_t inSlot) const
{
    return EntryOrNull(mInCables, inSlot);
}

SmartComponent* EffectPedals::GetOutCable(std::size_t inSlot) const
{
    return EntryOrNull(mOutCables, inSlot);
}

SmartComponent* EffectPedals::GetDirectOutCable(std::size_t inSlot) const
{
    return EntryOrNull(mDirectOutCables, inSlot);
}

// Links run from a lower to a higher slot, and a row starts with the nearest neighbour. From slot
// 1 to slot 3 is therefore row 1, entry 3 - 1 - 1 = 1. Equal or reversed slots give null.
SmartComponent* EffectPedals::GetLinkCable(std::size_t inFrom, std::size_t inTo) const
{
    if (inFrom >= mLinkCables.size() || inTo <= inFrom)
        return nullptr;
    return EntryOrNull(mLinkCables[inFrom], inTo - inFrom - 1);
}

int EffectPedals::DiscreteIndexOf(std::uint32_t inParamId)
{
    return GetParameterController(inParamId)->GetDiscreteIndex();
}

bool EffectPedals::LoadCableImage(SmartComponent& ioCable, const std::string& inPath, const char* inKind)
{
    if (ioCable.SetBackgroundImage(inPath))
        return true;
    widgetlog::LogAt("init", kLogError, __FILE__, __LINE__, kInitOperation, "There is no background image for the ",
                     inKind, " cable ", inPath);
    return false;
}

// Gives null when the picture can't be loaded; the unfinished component is then deleted here and
// the error is already logged.
std::unique_ptr<SmartComponent> EffectPedals::MakeCable(const std::string& inName, const std::string& inPath,
                                                        const char* inKind)
{
    auto cable = std::make_unique<SmartComponent>(inName);
    return LoadCableImage(*cable, inPath, inKind) ? std::move(cable) : nullptr;
}

// The cable becomes a child before Show runs, because toBack orders a component among its siblings
// and needs a parent for that. Release hands the cable over to the board, so callers must note the
// raw pointer and the picture size beforehand.
void EffectPedals::Place(std::unique_ptr<SmartComponent> inCable, juce::Rectangle<int> inBounds, bool inToBack)
{
    inCable->setBounds(inBounds);
    SmartComponent* cable = inCable.release();
    AddSmartChild(cable);
    Show(cable, inToBack);
}

void EffectPedals::InitAfterBuild()
{
    // The slot width is divided by this width further down, so zero can't be let through.
    if (getWidth() <= 0)
        throw CException(std::string("Element ") + Names::kEffectPedalsElement + " " + getName().toStdString() +
                             ": attribute w must give the board a width above 0",
                         __FILE__, __LINE__);
    for (const SChildRecord& record : GetChildRecords())
    {
        // "Pedal" is tested first, so a child with both words in its name counts as a pedal. The
        // order of the children is the order of the parameter's choices: index 2 shows the third
        // pedal.
        if (Contains(*record.mChild, "Pedal"))
            mPedals.push_back(record.mChild);
        else if (Contains(*record.mChild, "Effect"))
            mEffects.push_back(record.mChild);
        record.mChild->setVisible(false);
        // Keeps pedals and effects above the cables, which are added as later siblings. The loop
        // has to come before PlaceCables, or the cables would be raised and hidden as well.
        record.mChild->setAlwaysOnTop(true);
    }
    // From pixels to a share of the board: 120 on a width of 600 becomes 0.2. The layout
    // multiplies it by the current width, so slots grow with the board. This must happen once.
    mSlotWidth /= static_cast<float>(getWidth());
    const std::size_t slots = static_cast<std::size_t>(std::max(mSlotCount, 0));
    // Filled with nulls before the early return below, so that UpdateCables can walk the tables on
    // a board without pedals.
    mInCables.assign(slots, nullptr);
    mOutCables.assign(slots, nullptr);
    mDirectOutCables.assign(slots, nullptr);
    mLinkCables.assign(slots > 0 ? slots - 1 : 0, {});
    if (mPedals.empty())
    {
        widgetlog::LogAt("init", kLogError, __FILE__, __LINE__, kInitOperation, "The list of pedals is empty ");
        return;
    }
    PlaceCables();
}

// Needs at least one pedal, whose bounds serve as the reference for the cables. Take a board 600
// wide with a slot share of 0.2, so sw is 120, and a pedal with its top at 100 and its right edge
// at 110. In cables then start at x = 120 * s and end at y = 120, links start at x = 120 * s + 50
// and y = 70, and out cables at (50, 48).
void EffectPedals::PlaceCables()
{
    const auto path = [](const std::vector<std::string>& inPaths, std::size_t inIndex) {
        return inIndex < inPaths.size() ? inPaths[inIndex] : std::string();
    };
    const float width = static_cast<float>(getWidth());
    const int sw = static_cast<int>(width * mSlotWidth);
    const juce::Rectangle<int> pedal = mPedals.front()->getBounds();
    const int pY = pedal.getY();
    const int pR = pedal.getRight();
    const auto size = [](SmartComponent& inCable) {
        const juce::Image* image = inCable.HasBackgroundImage();
        return image ? juce::Point<int>(image->getWidth(), image->getHeight()) : juce::Point<int>();
    };
    for (std::size_t s = 0; s < mInCables.size(); ++s)
    {
        const std::string slot = std::to_string(s);
        auto in = MakeCable("In Cable " + slot, mPaths.mInCablePath, "IN");
        // Without its in cable a slot gets no link or out cables either; its table entries stay
        // null or its link row empty.
        if (!in)
            continue;
        const juce::Point<int> inSize = size(*in);
        mInCables[s] = in.get();
        Place(std::move(in), {static_cast<int>(width * mSlotWidth * static_cast<float>(s)), pY + sw / 6 - inSize.y,
                              inSize.x, inSize.y},
              false);
        for (std::size_t t = s + 1; t < mInCables.size(); ++t)
        {
            auto link = MakeCable("Link Cable " + slot + " to " + std::to_string(t), path(mPaths.mLinkPaths, t - s - 1),
                                  "link");
            // A null is stored too, since GetLinkCable finds a link by position and a skipped
            // entry would shift the ones after it.
            mLinkCables[s].push_back(link.get());
            if (!link)
                continue;
            const juce::Point<int> linkSize = size(*link);
            const int x =
                static_cast<int>(width * mSlotWidth * static_cast<float>(s) + static_cast<float>(pR - sw / 2));
            Place(std::move(link), {x, pY - sw / 4, linkSize.x, linkSize.y}, false);
        }
        auto out = MakeCable("Out Cable " + slot, path(mPaths.mOutCablePaths, s), "out");
        if (!out)
            continue;
        const juce::Point<int> outSize = size(*out);
        // The same place for each slot: the numbered picture, not the position, makes the out
        // cable fit its slot. The direct cable below shares these bounds.
        const juce::Rectangle<int> outBounds(pR - sw / 2, pY - 12 - sw / 3, outSize.x + 20, outSize.y + 10);
        mOutCables[s] = out.get();
        Place(std::move(out), outBounds, false);
        auto direct = MakeCable("Out Cable " + slot, path(mPaths.mDirectOutPaths, s), "direct out");
        if (!direct)
            continue;
        mDirectOutCables[s] = direct.get();
        Place(std::move(direct), outBounds, true);
    }
    const int y = (2 * sw) / 5 + 8;
    // On failure the owner keeps the cable, and UpdateCables takes a filled owner as the sign that
    // it was not placed.
    if (!LoadCableImage(*mNoStompOwned, mPaths.mNoStompPath, "no stomp"))
        return;
    const juce::Point<int> noStompSize = size(*mNoStompOwned);
    const int slotsX = static_cast<int>(static_cast<float>(sw / 3) + 2.0f * width * mSlotWidth) + 128;
    Place(std::move(mNoStompOwned), {slotsX, y, noStompSize.x + 20, noStompSize.y + 10}, true);
    if (!LoadCableImage(*mNoStompDirectOwned, mPaths.mNoStompDirectPath, "no stomp direct"))
        return;
    const juce::Point<int> directSize = size(*mNoStompDirectOwned);
    const int directX = static_cast<int>(2.0f * width * mSlotWidth + 30.0f) + 128;
    Place(std::move(mNoStompDirectOwned), {directX, y, directSize.x + 20, directSize.y + 10}, true);
}

void EffectPedals::OnResized()
{
    SmartComponent::OnResized();
    // Before InitAfterBuild both lists are empty and the slot width is still in pixels, so an
    // early resize must not lay anything out.
    if (!mPedals.empty() && !mEffects.empty())
        ParameterChanged(kLayoutOnlyId);
}

// An effect is a single component and can't stand in two slots, so the latest choice wins: if slot
// 1 changes to effect 3 while slot 2 has it, slot 2 is set to 0.
void EffectPedals::MakeUniqueEffect(std::uint32_t inChangedId)
{
    const int chosen = DiscreteIndexOf(inChangedId);
    for (std::uint32_t other : mEffectSlotIds)
        if (other != inChangedId && DiscreteIndexOf(other) == chosen)
            SetValue(other, false, 0.0f);
}

void EffectPedals::ParameterChanged(std::uint32_t inParamId)
{
    // Runs before the layout, so that the code below reads the slot values after duplicates have
    // been cleared.
    if (std::find(mEffectSlotIds.begin(), mEffectSlotIds.end(), inParamId) != mEffectSlotIds.end())
        MakeUniqueEffect(inParamId);
    for (juce::Component* pedal : mPedals)
        pedal->setVisible(false);
    const int pedalIndex = DiscreteIndexOf(mPedalId);
    if (pedalIndex >= 0 && static_cast<std::size_t>(pedalIndex) < mPedals.size())
        mPedals[static_cast<std::size_t>(pedalIndex)]->setVisible(true);
    for (juce::Component* effect : mEffects)
        effect->setVisible(false);
    const float width = static_cast<float>(getWidth());
    for (std::size_t i = 0; i < mEffectSlotIds.size(); ++i)
    {
        const int k = DiscreteIndexOf(mEffectSlotIds[i]);
        if (k < 0 || static_cast<std::size_t>(k) >= mEffects.size())
            continue;
        juce::Component* effect = mEffects[static_cast<std::size_t>(k)];
        // Slot 0 belongs to the pedal, hence i + 1: on a board 600 wide with a share of 0.2, the
        // second effect parameter puts its effect at x = 2 * 120 + 10 = 250. The height is left as
        // loaded.
        effect->setTopLeftPosition(static_cast<int>(static_cast<float>(i + 1) * width * mSlotWidth) + 10,
                                   effect->getY());
        effect->setVisible(true);
    }
    UpdateCables();
    repaint();
}

// Draws the path through the occupied slots, where a discrete index of 0 means an empty slot. With
// the pedal at 2 and the effects at 0, 4, 0, 1, the occupied slots are 0, 2 and 4: that shows in
// cable 0, the links 0 to 2 and 2 to 4, and an out cable at 4.
void EffectPedals::UpdateCables()
{
    mOccupiedSlots.clear();
    if (DiscreteIndexOf(mPedalId) != 0)
        mOccupiedSlots.push_back(0);
    // Slots are added in ascending order, which GetLinkCable relies on for its from and to.
    for (std::size_t i = 0; i < mEffectSlotIds.size(); ++i)
        if (DiscreteIndexOf(mEffectSlotIds[i]) != 0)
            mOccupiedSlots.push_back(static_cast<std::int32_t>(i + 1));
    for (const auto* list : {&mInCables, &mOutCables, &mDirectOutCables})
        for (SmartComponent* cable : *list)
            if (cable)
                cable->setVisible(false);
    for (const auto& links : mLinkCables)
        for (SmartComponent* cable : links)
            if (cable)
                cable->setVisible(false);
    // Null while not placed.
    SmartComponent* noStomp = mNoStompOwned ? nullptr : mNoStomp;
    SmartComponent* noStompDirect = mNoStompDirectOwned ? nullptr : mNoStompDirect;
    for (SmartComponent* cable : {noStomp, noStompDirect})
        if (cable)
            cable->setVisible(false);
    const bool routedOut = DiscreteIndexOf(mRoutingId) != 0;
    // Nothing is on the board, so a single cable stands for the whole path; front and back below
    // need a list that isn't empty.
    if (mOccupiedSlots.empty())
    {
        Show(routedOut ? noStomp : noStompDirect, true);
        return;
    }
    const auto slot = [](std::int32_t inSlot) { return static_cast<std::size_t>(inSlot); };
    Show(GetInCable(slot(mOccupiedSlots.front())));
    for (std::size_t i = 1; i < mOccupiedSlots.size(); ++i)
        Show(GetLinkCable(slot(mOccupiedSlots[i - 1]), slot(mOccupiedSlots[i])));
    const std::size_t last = slot(mOccupiedSlots.back());
    Show(routedOut ? GetOutCable(last) : GetDirectOutCable(last));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
