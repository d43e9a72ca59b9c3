/*
 * Places one component relative to another and does so again when the reference component reports
 * a change. Create resolves both components and the options from the XML node and throws on bad
 * input; the constructor then subscribes to the reference alone. Each trigger ends in Reposition,
 * which settles visibility first and bounds second, with PlacementBeside computing the four side
 * placements. Once either component is found to be gone, the pointers are cleared and Reposition
 * does nothing more.
 */
#include "jucecorvanelib/src/actions/Positionner.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ItemGrid.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kUnit = "src/actions/Positionner";

// Names are compared exactly, so "Top" is refused where "top" is accepted.
constexpr std::pair<const char*, Positionner::EDirection> kDirections[] = {{"top", Positionner::kTop},
                                                                          {"bottom", Positionner::kBottom},
                                                                          {"left", Positionner::kLeft},
                                                                          {"right", Positionner::kRight},
                                                                          {"replacelast", Positionner::kReplaceLast}};

// Both components must already be known to inShared when Create runs, because a missing one throws
// instead of being looked up later.
DeclarativeUI::SmartComponent* RequireComponent(const rapidxml::xml_node<char>* inNode, const char* inAttribute,
                                                const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    const std::string name = actions::GetRequiredText(inNode, inAttribute, inShared);
    DeclarativeUI::SmartComponent* component = actions::FindComponent(inShared, name);
    if (!component)
        throw CException("Component " + name + " not found for Positionner " + inTitle, kUnit, __LINE__);
    return component;
}

// floor(size * offset + 0.5) in single precision, as the placement rounds its shift.
int Shift(int inSize, float inOffset)
{
    // A half rounds upwards: 30 * 0.25 = 7.5 gives 8, while 30 * -0.25 = -7.5 gives -7.
    return static_cast<int>(std::floor(static_cast<float>(inSize) * inOffset + 0.5f));
}

} // namespace

Positionner* Positionner::Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                 DeclarativeUI::SShared& inShared)
{
    DeclarativeUI::SmartComponent* moved = RequireComponent(inNode, "comp", inTitle, inShared);
    DeclarativeUI::SmartComponent* reference = RequireComponent(inNode, "reference_comp", inTitle, inShared);
    SPositionnerInfo info;
    const std::string direction = actions::GetRequiredText(inNode, "direction", inShared);
    const auto found = std::find_if(std::begin(kDirections), std::end(kDirections),
                                    [&](const auto& inEntry) { return direction == inEntry.first; });
    if (found == std::end(kDirections))
        throw CException("Direction " + direction + " unknown for Positionner " + inTitle, kUnit, __LINE__);
    info.mDirection = found->second;
    // This direction reads the bounds of the reference's last item, so a reference without the
    // grid interface is refused at build.
    if (info.mDirection == kReplaceLast && !dynamic_cast<DeclarativeUI::IItemGrid*>(reference))
        throw CException("Direction replacelast enabled only for smartfilledcomponent, but " +
                             reference->getName().toStdString() + " is not a smartfilledcomponent",
                         kUnit, __LINE__);
    info.mOffset = actions::GetOptionalFloat(inNode, "offset", 0.0f);
    if (const auto* adaptSize = xml_tools::FindAttribute(inNode, "adapt_size"))
        info.mAdaptSize = xml_tools::StringToBool(xml_tools::GetAttributeText(adaptSize), inTitle, "adapt_size");
    if (const auto* adaptVisibility = xml_tools::FindAttribute(inNode, "adapt_visibility"))
        info.mAdaptVisibility =
            xml_tools::StringToBool(xml_tools::GetAttributeText(adaptVisibility), inTitle, "adapt_visibility");
    return new Positionner(inTitle, moved, reference, info);
}

Positionner::Positionner(const std::string& inTitle, DeclarativeUI::SmartComponent* inMovedComponent,
                         DeclarativeUI::SmartComponent* inReferenceComponent, const SPositionnerInfo& inInfo)
    : ISmartComponentListener(inTitle), mMovedComponent(inMovedComponent), mReferenceComponent(inReferenceComponent),
      mInfo(inInfo)
{
    RegisterSlot<void()>("reposition", [this] { Reposition(); });
    // Nothing is placed yet; the first placement waits for an event from the reference or a call
    // of the slot.
    mReferenceComponent->AddListener(this);
}

void Positionner::Reposition()
{
    if (!mReferenceComponent)
        return;
    if (mMovedComponent == nullptr)
    {
        CLog::getInstance()->buildLog("gui", kLogWarning, "Positionner ", GetListenerName(),
                                      " : the moved component was destroyed before its reference, it stops");
        // Unsubscribing and clearing the pointer make the warning above a single one.
        mReferenceComponent->RemoveListener(this);
        mReferenceComponent = nullptr;
        return;
    }
    // Must come before the isVisible test, so that a component being shown again is also placed in
    // the same call.
    if (mInfo.mAdaptVisibility)
        mMovedComponent->setVisible(mReferenceComponent->GetWantedVisibility());
    // A hidden component keeps its old bounds.
    if (!mMovedComponent->isVisible())
        return;
    if (mInfo.mDirection == kReplaceLast)
    {
        const auto* panel = dynamic_cast<const DeclarativeUI::IItemGrid*>(mReferenceComponent);
        mMovedComponent->setBounds(panel ? panel->GetItemBounds(panel->GetItemCount() - 1) : juce::Rectangle<int>());
        // Raised above its siblings so that it covers the item; false leaves the keyboard focus
        // where it is.
        mMovedComponent->toFront(false);
        return;
    }
    mMovedComponent->setBounds(PlacementBeside(mReferenceComponent->getBounds()));
}

// Both rectangles are relative to the parent of their own component and nothing converts between
// them, so the two components are expected to share a parent.
juce::Rectangle<int> Positionner::PlacementBeside(const juce::Rectangle<int>& inReference) const
{
    juce::Rectangle<int> placed = mMovedComponent->getBounds();
    // Adapting the size changes only the other axis, so these values stay right for the shift and
    // the position below.
    const int w = placed.getWidth();
    const int h = placed.getHeight();
    switch (mInfo.mDirection)
    {
        case kTop:
        case kBottom:
            if (mInfo.mAdaptSize)
                placed.setHorizontalRange(inReference.getHorizontalRange());
            // With the reference at y 100 and height 40, and a moved height of 20, top with offset
            // 0 gives 100 - 20 = 80, and bottom with offset 0.5 gives 140 + 10 = 150.
            placed.setY(mInfo.mDirection == kTop ? inReference.getY() - h + Shift(h, mInfo.mOffset)
                                                 : inReference.getBottom() + Shift(h, mInfo.mOffset));
            break;
        case kLeft:
        case kRight:
            if (mInfo.mAdaptSize)
                placed.setVerticalRange(inReference.getVerticalRange());
            // With the reference at x 200, a moved width of 50 and offset -0.2, left gives 200 -
            // 50 - 10 = 140. A negative offset widens the gap on the left but narrows it on the
            // right.
            placed.setX(mInfo.mDirection == kLeft ? inReference.getX() - w + Shift(w, mInfo.mOffset)
                                                  : inReference.getRight() + Shift(w, mInfo.mOffset));
            break;
        // Reposition handles kReplaceLast itself; here it would leave the bounds unchanged.
        default:
            break;
    }
    return placed;
}

void Positionner::onSmartComponentDeleted(DeclarativeUI::SmartComponent*)
{
    // The reference is the component subscribed to, so the event means it is going away. Clearing
    // its pointer makes later calls of the slot return at once.
    mMovedComponent = nullptr;
    mReferenceComponent = nullptr;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
