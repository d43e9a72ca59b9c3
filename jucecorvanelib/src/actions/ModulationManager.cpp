/*
 * Builds a modulation matrix from an XML node and links its sources and destinations to a block of
 * amount parameters, one per source and destination pair. Create reads the node and its style into
 * attributes, and the constructor checks their counts against the selector parameters before it
 * listens to components. A change of the current source parameter, or the hover timer, then
 * repoints the destinations to that source's amounts. Hovering a destination instead colours the
 * source buttons by whether their amount differs from neutral. Indexes count XML nodes rather than
 * components, and the parameter ids are computed from them, so node order must match parameter
 * order.
 */
#include "jucecorvanelib/src/actions/ModulationManager.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

using XmlNode = rapidxml::xml_node<char>;
namespace ub = DeclarativeUI::UIBuilderUtils;

// Looks the colour up on the node and its style, with transparent white as the marker for an
// absent attribute. An attribute that resolves to this same colour throws, because later code
// could not tell it from a missing one.
juce::Colour ReadSourceColour(const char* inName, const XmlNode* inNode, const XmlNode* inStyle,
                              const DeclarativeUI::SShared& inShared)
{
    // Transparent white means "not given", so it cannot be given.
    const juce::Colour unset = juce::Colours::transparentWhite;
    if (!ub::GetAttribute(inName, inNode, inStyle))
        return unset;
    const juce::Colour colour = AColour::GetColourAttribute(inName, inNode, inStyle, unset, inShared);
    if (colour == unset)
        throw CException(std::string("Cannot use transparentwhite colour for attribute ") + inName +
                             " on component " + actions::NodeName(inNode) + "as it is the default value",
                         __FILE__, __LINE__);
    return colour;
}

// Reads the "src" and "dest" nodes (arrays expanded) of one node into the attributes.
class EntryReader
{
public:
    // Keeps references to all three arguments, so the reader must not outlive the title, shared
    // state and attributes of its caller. Create uses it as a local for this reason.
    EntryReader(const std::string& inTitle, DeclarativeUI::SShared& ioShared, ModulationManagerAttributes& ioAttributes)
        : mTitle(inTitle), mShared(ioShared), mAttributes(ioAttributes)
    {
    }

    // Walks the children in document order, which fixes the source and destination indexes. Child
    // elements with other names are skipped without an error.
    void ReadChildren(const XmlNode* inNode)
    {
        actions::ForEachChildElement(inNode, [this](const XmlNode& inChild) {
            const std::string name = actions::NodeName(&inChild);
            if (name == "src")
                ReadSource(inChild);
            else if (name == "dest")
                ReadDestination(inChild);
            else if (name == "array")
                for (const ub::SArrayElement& element : ub::ExpandArrayNode(&inChild, mShared))
                {
                    ub::CheckConstantsDefined(element.mConstants, mShared.mStringConstants);
                    // Recursing lets an array hold further arrays, and each expanded element takes
                    // its own indexes. An array that expands to 4 elements with one "src" each
                    // therefore adds 4 sources.
                    ReadChildren(element.mNode);
                }
        });
    }

private:
    // Calls the body once for each title on the node, after replacing string constants in it.
    // Components are looked up at once, so they must exist before the manager is created. An
    // unknown name or a component without a parameter throws; a node without a title just makes no
    // call.
    template <typename Body>
    void ForEachTitle(const XmlNode& inNode, Body&& inBody)
    {
        for (const auto* attribute = xml_tools::FindAttribute(&inNode, "title"); attribute;
             attribute = xml_tools::NextAttribute(attribute))
        {
            const std::string name =
                xml_tools::ReplaceConstants(xml_tools::GetAttributeText(attribute), mShared.mStringConstants);
            DeclarativeUI::SmartComponent* component = actions::FindComponent(mShared, name);
            if (!component)
                throw CException(mTitle + ": Couldn't find component " + name, __FILE__, __LINE__);
            auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(component);
            if (!view)
                throw CException(mTitle + ": Component " + name + " doesn't control a parameter.", __FILE__, __LINE__);
            inBody(name, component, view);
        }
    }

    void ReadSource(const XmlNode& inNode)
    {
        // The index is taken before the titles are read. All components named by one node share
        // it, and a node naming none still uses up an index, which keeps the following sources in
        // line with their parameters.
        const std::size_t index = mAttributes.mNbSrcs++;
        ForEachTitle(inNode, [&](const std::string&, DeclarativeUI::SmartComponent* inComponent,
                                 DeclarativeUI::IViewControlled* inView) {
            mAttributes.mSrcs.push_back({index, inComponent, inView});
        });
    }

    void ReadDestination(const XmlNode& inNode)
    {
        // Counted per node like the sources: two titles on the third "dest" node give two entries,
        // both with index 2, which therefore share the same amount parameters.
        const std::size_t index = mAttributes.mNbDests++;
        const bool onlyOneSrc = ub::GetBoolAttribute("only-one-src", &inNode, nullptr, false, mShared.mConstants);
        ForEachTitle(inNode, [&](const std::string& inName, DeclarativeUI::SmartComponent* inComponent,
                                 DeclarativeUI::IViewControlled* inView) {
            auto* dest = dynamic_cast<ModulationManagerDest*>(inComponent);
            if (!dest)
                throw CException(mTitle + ": Component " + inName + " doesn't have a parameter for modulation amount.",
                                 __FILE__, __LINE__);
            mAttributes.mDests.push_back({index, inComponent, inView, dest, onlyOneSrc});
        });
    }

    const std::string& mTitle;
    DeclarativeUI::SShared& mShared;
    ModulationManagerAttributes& mAttributes;
};

} // namespace

// Reads the attributes and returns a new object that nothing here keeps a pointer to. Bad input
// throws before the object is allocated.
ModulationManager* ModulationManager::Create(const XmlNode* inNode, const std::string& inTitle,
                                             DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const XmlNode* style = ub::GetNodeStyle(inNode, inShared);
    ModulationManagerAttributes attributes;
    attributes.mSrcColorAssigned = ReadSourceColour("src-color-assigned", inNode, style, inShared);
    attributes.mSrcColorDefault = ReadSourceColour("src-color-default", inNode, style, inShared);
    if (params.mParamIds.size() < 2)
        throw CException(inTitle + ": ModulationManager requires at least 2 parameters: first mod amount and current mod src",
                         __FILE__, __LINE__);
    // This id is stored apart from the parameter records because BindAmount later moves the first
    // record to other amounts. The base must stay fixed for the id arithmetic to hold.
    attributes.mModAmountBaseId = params.mParamIds.front();
    attributes.mHoverOnSrc = ub::GetBoolAttribute("hover-on-src", inNode, style, false, inShared.mConstants);
    EntryReader reader(inTitle, inShared, attributes);
    reader.ReadChildren(inNode);
    if (style)
    {
        // These counts are taken before the style is read, to show whether it added entries of a
        // kind the node already has. With 2 destinations in the node and 1 in the style, 3 > 2
        // throws. A node with only sources may still take its destinations from the style.
        const std::size_t nodeDests = attributes.mNbDests;
        const std::size_t nodeSrcs = attributes.mNbSrcs;
        reader.ReadChildren(style);
        if (nodeDests > 0 && attributes.mNbDests > nodeDests)
            throw CException(inTitle + ": can't have dest nodes in the predefined-style if there are dests in the "
                                       "modulationmanager node. (the order would be ambiguous)",
                             __FILE__, __LINE__);
        if (nodeSrcs > 0 && attributes.mNbSrcs > nodeSrcs)
            throw CException(inTitle + ": can't have src nodes in the predefined-style if there are srcs in the "
                                       "modulationmanager node. (the order would be ambiguous)",
                             __FILE__, __LINE__);
    }
    return new ModulationManager(inTitle, inShared.mParamControllerGenerator, params.mParamIds, attributes);
}

// The parameter checks come before any AddListener call, so when one of them throws, no component
// is left holding a pointer to an object that was never completed.
ModulationManager::ModulationManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     const std::vector<std::uint32_t>& inParamIds,
                                     const ModulationManagerAttributes& inAttributes)
    : ModulationManagerAttributes(inAttributes), ISmartComponentListener(inTitle),
      IViewControlled(inGenerator, inParamIds, nullptr)
{
    const std::uint32_t sourceId = CurrentSourceParamId();
    if (sourceId == kNoParamId)
        throw CException(inTitle + ": modulationmanager needs a multiple param for the current mod source.", __FILE__,
                         __LINE__);
    const int sourceItems = GetParameterController(sourceId)->GetNbDiscreteValues();
    // Item 0 of the selector stands for no source, hence the extra value: 4 sources need 5 items.
    // The test for a negative count is needed besides the comparison, since the cast turns such a
    // count into a huge unsigned number.
    if (static_cast<std::size_t>(sourceItems) != mNbSrcs + 1 || sourceItems < 0)
        throw CException(inTitle + ": modulationmanager has " + std::to_string(mNbSrcs) +
                             " sources, but the param for current mod source has " + std::to_string(sourceItems) +
                             " discrete values. It should have " + std::to_string(mNbSrcs + 1) +
                             " values. (counting the value 0 for no src)",
                         __FILE__, __LINE__);
    // The third parameter, the current destination, is optional. When present, it follows the same
    // rule of one item more than there are destinations.
    if (GetNbParams() >= 3)
    {
        const int destItems = GetParameterController(GetParamIdFromIdx(2))->GetNbDiscreteValues();
        if (static_cast<std::size_t>(destItems) != mNbDests + 1 || destItems < 0)
            throw CException(inTitle + ": modulationmanager has " + std::to_string(mNbDests) +
                                 " destinations, but the param for current mod dest has " + std::to_string(destItems) +
                                 " discrete values. It should have " + std::to_string(mNbDests + 1) +
                                 " values. (counting the value 0 for no dest)",
                             __FILE__, __LINE__);
    }
    if (ListensToSources())
        for (const ModSrcEntry& entry : mSrcs)
            entry.mComponent->AddListener(this);
    for (const ModDestEntry& entry : mDests)
        if (ListensToDestination(entry))
            entry.mComponent->AddListener(this);
    // Brings the destinations in line with the parameter's present value, without waiting for its
    // first change.
    UpdateViewFromModel(sourceId);
    if (GetNbParams() >= 3)
        UpdateViewFromModel(GetParamIdFromIdx(2));
    RegisterSlot<void()>("UnselectModSrc", [this] {
        const std::uint32_t id = CurrentSourceParamId();
        if (id != kNoParamId)
            SetValue(id, true, 0.0f);
    });
}

// Maps a pair of zero-based indexes to its amount parameter. An index out of range is logged and
// gives kNoParamId, which the callers here pass on without testing it.
std::uint32_t ModulationManager::GetModAmountParamId(std::size_t inSrc, std::size_t inDest) const
{
    if (inSrc >= mNbSrcs)
    {
        CLog::getInstance()->buildLog("param", kLogError, "ModulationManager: out of range src index.");
        return kNoParamId;
    }
    if (inDest >= mNbDests)
    {
        CLog::getInstance()->buildLog("param", kLogError, "ModulationManager: out of range dest index.");
        return kNoParamId;
    }
    // Amounts lie in one run of ids, grouped by destination with the sources side by side. With
    // base 100 and 4 sources, source 1 of destination 2 is 100 + 4 * 2 + 1 = 109. Changing the
    // order of either the nodes or the parameters breaks this mapping.
    return mModAmountBaseId + static_cast<std::uint32_t>(mNbSrcs * inDest + inSrc);
}

// Points the first parameter record at the amount of this pair, so one record serves the whole
// matrix in turn. It stays on the last pair bound, so callers must bind again before they read or
// write another amount. The record list must not be empty; Create ensures this by demanding two
// parameters.
std::uint32_t ModulationManager::BindAmount(std::size_t inSrc, std::size_t inDest)
{
    const std::uint32_t id = GetModAmountParamId(inSrc, inDest);
    SParamRecord& record = mRecords.front();
    record.mParamId = id;
    if (record.mController)
        mGenerator->RebindParameterController(record.mController.get(), id);
    return id;
}

void ModulationManager::UpdateViewFromModel(std::uint32_t inParamId)
{
    if (inParamId != CurrentSourceParamId())
        return;
    const int item = GetParameterController(inParamId)->GetDiscreteIndex();
    // Items are one-based with 0 for no source, so item 3 becomes index 2, while 0 or a negative
    // item becomes kNone. Of the methods here, this one alone changes mCurrentSrc.
    mCurrentSrc = item <= 0 ? kNone : static_cast<std::size_t>(item - 1);
    ShowSource(mCurrentSrc);
}

// Makes every destination show its amount for the given source without touching mCurrentSrc, so it
// also serves as a preview while hovering.
void ModulationManager::ShowSource(std::size_t inSrc)
{
    for (const ModDestEntry& entry : mDests)
    {
        if (inSrc == kNone)
        {
            // The amount parameter stays bound to the last source shown; only the modulation
            // display is switched off.
            entry.mDest->SetHasModulation(false);
            continue;
        }
        const int position = entry.mDest->GetModAmountParamIdx();
        // A negative position means that the destination has no amount parameter to replace; it is
        // still marked as modulated below.
        if (position >= 0)
            entry.mView->ReplaceParamId(static_cast<std::size_t>(position), GetModAmountParamId(inSrc, entry.mIndex));
        entry.mDest->SetHasModulation(true);
    }
}

// Colours the source buttons for one destination, or gives them all the default colour for kNone.
// A destination whose entries are gone, for example deleted between the hover and the timer,
// changes nothing.
void ModulationManager::ShowDestination(std::size_t inDest)
{
    const auto dest = std::find_if(mDests.begin(), mDests.end(),
                                   [inDest](const ModDestEntry& inEntry) { return inEntry.mIndex == inDest; });
    if (inDest != kNone && dest == mDests.end())
        return;
    const float neutral = inDest == kNone ? 0.0f : dest->mDest->GetNeutralModAmount();
    // Source s is coloured through the s-th entry; entries past the list (a "src" node naming
    // several components or none, a source deleted) leave the rest uncoloured.
    const std::size_t count = std::min(mNbSrcs, mSrcs.size());
    for (std::size_t src = 0; src < count; ++src)
    {
        auto* button = dynamic_cast<Button*>(mSrcs[src].mComponent);
        if (!button)
            continue;
        juce::Colour colour = mSrcColorDefault;
        if (inDest != kNone)
        {
            const std::uint32_t id = BindAmount(src, inDest);
            // The comparison is exact, so any departure from the destination's neutral amount
            // counts as assigned. BindAmount must come first, because it makes the record carry
            // this id.
            if (GetParameterController(id)->GetValue() != neutral)
                colour = mSrcColorAssigned;
        }
        button->SetUntoggledBackground(colour);
    }
}

// Records what the pointer is over and leaves the display to the timer. Each event restarts the
// delay, so leaving one source and entering the next within it shows only the second. Sources are
// tried first, so a component in both lists acts as a source. A component that is not a view gives
// null, which matches no entry, since null views are refused on reading.
void ModulationManager::Hover(DeclarativeUI::SmartComponent* inComponent, bool inEntered)
{
    auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(inComponent);
    const auto src = std::find_if(mSrcs.begin(), mSrcs.end(), [view](const ModSrcEntry& inEntry) { return inEntry.mView == view; });
    if (src != mSrcs.end())
    {
        mHoveredSrc = inEntered ? src->mIndex : kNone;
        startTimer(kSourceTimer, kHoverDelayMs);
        return;
    }
    const auto dest = std::find_if(mDests.begin(), mDests.end(), [view](const ModDestEntry& inEntry) { return inEntry.mView == view; });
    if (dest != mDests.end())
    {
        mHoveredDest = inEntered ? dest->mIndex : kNone;
        startTimer(kDestinationTimer, kHoverDelayMs);
    }
}

void ModulationManager::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    Hover(inComponent, true);
}

void ModulationManager::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    Hover(inComponent, false);
}

void ModulationManager::timerCallback(int inTimerId)
{
    // The timer would otherwise keep firing at its interval; each hover event needs a single
    // update.
    stopTimer(inTimerId);
    widgetlog::Guarded(GetListenerName(), "timerCallback", [&] {
        if (inTimerId == kDestinationTimer)
            ShowDestination(mHoveredDest);
        else if (mHoveredSrc == kNone)
            UpdateViewFromModel(CurrentSourceParamId());
        else
            ShowSource(mHoveredSrc);
    });
}

// Clicking a destination marked "only-one-src" sets its amounts for all sources but the selected
// one to neutral. With 3 sources and index 1 selected, sources 0 and 2 are reset. The selected
// source counts here, not a hovered one, and without a selection nothing happens.
void ModulationManager::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (mCurrentSrc == kNone)
        return;
    const auto dest = std::find_if(mDests.begin(), mDests.end(), [inComponent](const ModDestEntry& inEntry) {
        return inEntry.mComponent == inComponent;
    });
    if (dest == mDests.end() || !dest->mOnlyOneSrc)
        return;
    const float neutral = dest->mDest->GetNeutralModAmount();
    for (std::size_t src = 0; src < mNbSrcs; ++src)
        if (src != mCurrentSrc)
            SetValue(BindAmount(src, dest->mIndex), false, neutral);
}

// Drops the entries of a dying component so that no later update reaches it. mNbSrcs and mNbDests
// stay as they are, because the parameter ids are computed from them and the remaining entries
// must keep their amounts.
void ModulationManager::onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    // A component may be named more than once: no entry may keep it.
    mDests.erase(std::remove_if(mDests.begin(), mDests.end(),
                                [inComponent](const ModDestEntry& inEntry) { return inEntry.mComponent == inComponent; }),
                 mDests.end());
    mSrcs.erase(std::remove_if(mSrcs.begin(), mSrcs.end(),
                               [inComponent](const ModSrcEntry& inEntry) { return inEntry.mComponent == inComponent; }),
                mSrcs.end());
}

} // namespace JuceCorvaneLib
} // namespace Corvane
