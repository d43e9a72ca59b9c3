/*
 * Offers a drop target that turns one dragged result-list row into a load request, and a button
 * that starts a preset drag. The target checks the drag's source when the drag is offered and
 * again at the drop, then has the preset manager's browser controller turn the row's id into a
 * file path, which it emits with the slot number. A single timer drives the fading highlight; a
 * drag entering or leaving stops it, so that fade and hover colour do not compete. Drag-only zones
 * leave the colours alone and ignore drops.
 */
#include "jucecorvanelib/src/widgets/browser/DropPresetComponent.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;

namespace {

constexpr const char* kSlotToLoadSignal = "SlotToLoad";
constexpr const char* kDragEnteredSignal = "DragEnteredOnDragOnly";
constexpr const char* kStartDraggingPresetSlot = "StartDraggingPreset";
constexpr unsigned kMultiInstrumentId = 1;

std::uint32_t ReadSlot(const std::string& inText, const std::string& inTitle)
{
    // At most nine digits keep the value at or below 999999999, which fits 32 bits and cannot make
    // std::stoul throw. An empty text, a sign or a space fails here too. The unsigned char
    // parameter matters, as std::isdigit is undefined for negative values.
    const bool digits = !inText.empty() && inText.size() <= 9 &&
                        std::all_of(inText.begin(), inText.end(), [](unsigned char inChar) { return std::isdigit(inChar); });
    if (!digits)
        throw CException("droppresetcomponent " + inTitle + ": slot " + inText + " is not a whole number", "Create",
                         __LINE__);
    return static_cast<std::uint32_t>(std::stoul(inText));
}

// The result list a drag comes from, dragging exactly one row of its model; null otherwise.
const PresetBrowserResultList* SingleRowSource(const juce::DragAndDropTarget::SourceDetails& inDetails, int& outRow)
{
    // The source may have been deleted during the drag; its pointer is then null, the cast yields
    // null, and the caller gets the same answer as for a foreign source.
    const auto* list = dynamic_cast<const PresetBrowserResultList*>(inDetails.sourceComponent.get());
    if (!list || list->GetDraggedRows().size() != 1)
        return nullptr;
    // Written before the range check, so outRow means something only when the returned list is not
    // null. With 5 rows in the model, a dragged row 5 gives null.
    outRow = list->GetDraggedRows().front();
    return outRow >= 0 && static_cast<std::size_t>(outRow) < list->GetRows().size() ? list : nullptr;
}

} // namespace

DropPresetComponent::DropPresetComponent(const std::string& inName, std::uint32_t inSlot,
                                         IPresetManager& inPresetManager, bool inDragOnly)
    : SmartComponent(inName), mPresetManager(inPresetManager), mSlot(inSlot), mDragOnly(inDragOnly)
{
    RegisterSignal<void(const std::string&, int)>(kSlotToLoadSignal);
    RegisterSignal<void(int)>(kDragEnteredSignal);
    RegisterSlot<void(int)>(kStartDraggingPresetSlot, [this](int inMulti) {
        widgetlog::Guarded(getName().toStdString(), kStartDraggingPresetSlot,
                           [&] { OnDraggingPresetStarted(inMulti); });
    });
}

DropPresetComponent::~DropPresetComponent()
{
    // Ends a running fade before the members and bases that timerCallback uses are destroyed.
    stopTimer();
}

DropPresetComponent* DropPresetComponent::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                 DeclarativeUI::SShared& inShared)
{
    // The zone keeps a reference to the manager, so a null pointer has to be stopped before it is
    // dereferenced below.
    if (!inShared.mPresetManager)
        throw CException(std::string(kXmlType) + " " + inTitle + " needs a preset manager", __FILE__, __LINE__);
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const std::uint32_t slot = ReadSlot(ub::GetStringAttribute("slot", inNode, style, "0", inShared.mStringConstants),
                                        inTitle);
    const bool dragOnly = ub::GetAttribute("drag_only", inNode, style) != nullptr;
    // Held by a unique_ptr so that the throw for an unknown colour does not leak the zone. The
    // caller owns the released pointer.
    auto zone = std::make_unique<DropPresetComponent>(inTitle, slot, *inShared.mPresetManager, dragOnly);
    if (const auto* colour = ub::GetAttribute("fg_drag_color", inNode, style))
    {
        const std::string name = xml_tools::GetAttributeText(colour);
        const auto constant = inShared.mStringConstants.find(name);
        if (constant == inShared.mStringConstants.end())
            throw CException("Color constant is missing : " + name, "Create", __LINE__);
        zone->SetDragColour(AColour::ParseColour(constant->second));
    }
    return zone.release();
}

void DropPresetComponent::UpdateAfterChildrenLoading()
{
    // Taken before any highlight is shown: read during one, the drag colour would become the
    // colour that exit and drop go back to.
    if (!mDragOnly)
        mRestColour = GetBackgroundColour();
}

void DropPresetComponent::ShowColour(juce::Colour inColour)
{
    SetBackgroundColour(inColour);
    repaint();
}

bool DropPresetComponent::isInterestedInDragSource(const SourceDetails& inDetails)
{
    // The description alone is not enough, because the rows are read from the list component
    // itself.
    if (inDetails.description.toString() != PresetBrowserResultList::kDragDescription ||
        !dynamic_cast<const PresetBrowserResultList*>(inDetails.sourceComponent.get()))
        return false;
    // Accepts a drag of several rows as well, since a drag-only zone does not look at them.
    if (mDragOnly)
        return true;
    int row = -1;
    const PresetBrowserResultList* list = SingleRowSource(inDetails, row);
    return list && (mSlot == 0 || list->GetRows()[static_cast<std::size_t>(row)].mId.mInstrumentId != kMultiInstrumentId);
}

void DropPresetComponent::itemDragEnter(const SourceDetails&)
{
    widgetlog::Guarded(getName().toStdString(), "itemDragEnter", [this] {
        // A fade tick still pending would replace the full highlight with a dimmed one.
        stopTimer();
        if (mDragOnly)
            Emit<void(int)>(kDragEnteredSignal, 1);
        else
            ShowColour(mDragColour);
    });
}

void DropPresetComponent::itemDragExit(const SourceDetails&)
{
    widgetlog::Guarded(getName().toStdString(), "itemDragExit", [this] {
        stopTimer();
        if (!mDragOnly)
            ShowColour(mRestColour);
    });
}

void DropPresetComponent::itemDropped(const SourceDetails& inDetails)
{
    widgetlog::Guarded(getName().toStdString(), "itemDropped", [&] {
        if (mDragOnly)
            return;
        stopTimer();
        // Restored before the row is checked, so that a drop that comes to nothing does not leave
        // the zone lit.
        ShowColour(mRestColour);
        // The rows may have been refreshed since the drag began: the row is checked again.
        int row = -1;
        const PresetBrowserResultList* list = SingleRowSource(inDetails, row);
        if (!list)
            return;
        // Refers into the list's own rows, so it is used up before the Emit, whose receivers might
        // change them.
        const PresetDataId& id = list->GetRows()[static_cast<std::size_t>(row)].mId;
        widgetlog::LogAt("gui", kLogNotice, __FILE__, __LINE__, "itemDropped", "drop on slot ", mSlot, " preset ",
                         id.ToString());
        const std::string path = mPresetManager.GetPresetBrowserController().GetPresetFilePath(id);
        Emit<void(const std::string&, int)>(kSlotToLoadSignal, path, static_cast<int>(mSlot));
    });
}

void DropPresetComponent::OnDraggingPresetStarted(int inMulti)
{
    // A slot other than 0 refuses a Multi preset, so it does not invite one with a highlight
    // either.
    if (mDragOnly || (inMulti == 1 && mSlot != 0))
        return;
    mFadeSteps = kFadeSteps;
    startTimer(kFadeStartMs);
}

void DropPresetComponent::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [this] {
        // Each tick is a single shot that starts the next one itself. If showing the colour
        // throws, the timer stays stopped.
        stopTimer();
        if (mFadeSteps <= 0 || mDragOnly)
            return;
        // The multiplier runs 10/10, 9/10 down to 1/10; the tick after that finds 0 steps and
        // starts no other. The cast to float avoids an integer division, which would give 0 from
        // the second step on.
        ShowColour(mDragColour.withMultipliedAlpha(static_cast<float>(mFadeSteps) / kFadeSteps));
        --mFadeSteps;
        startTimer(kFadeStepMs);
    });
}

// ---- preset button -------------------------------------------------------------------------

PresetDataIdComponent::PresetDataIdComponent(const std::string& inName) : Button(inName, false) {}

void PresetDataIdComponent::SetPresetDataId(const PresetDataId& inId, std::uint64_t inKey,
                                            const std::string& inFilePath)
{
    mId = inId;
    mKey = inKey;
    mFilePath = inFilePath;
}

void PresetDataIdComponent::mouseDrag(const juce::MouseEvent& inEvent)
{
    Button::mouseDrag(inEvent);
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [this] {
        juce::DragAndDropContainer* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
        // Drag events keep coming while the pointer moves; the active check lets only the first of
        // them start a drag.
        if (!container || container->isDragAndDropActive())
            return;
        widgetlog::LogAt("gui", kLogNotice, __FILE__, __LINE__, "mouseDrag", "start dragging preset ", mId.ToString());
        container->startDragging(juce::var(kDragDescription), this);
    });
}

void PresetDataIdComponent::mouseUp(const juce::MouseEvent& inEvent)
{
    // Looks up the container the same way as mouseDrag, so both judge the same drag. While it is
    // active the base class does not see the release.
    const juce::DragAndDropContainer* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container && container->isDragAndDropActive())
    {
        widgetlog::LogAt("gui", kLogNotice, __FILE__, __LINE__, "mouseUp", "ignore mouse up ", mId.ToString());
        return;
    }
    Button::mouseUp(inEvent);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
