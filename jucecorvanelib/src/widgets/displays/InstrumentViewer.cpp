/*
 * Shows one child of the viewer inside a scrolling viewport and sizes it to the extent of its own
 * visible children. The child is looked up by name once the tree is built, then moved into the
 * viewport. From then on, resize and visibility callbacks from its children lead back to the same
 * fitting step, which does nothing while no child is attached.
 */
#include "jucecorvanelib/src/widgets/displays/InstrumentViewer.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

InstrumentViewer::InstrumentViewer(const std::string& inName, const std::string& inAttachedName,
                                   bool inFitInstrument)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"),
      mViewport(std::make_unique<juce::Viewport>("Viewport")), mAttachedName(inAttachedName),
      mFitInstrument(inFitInstrument)
{
    setBufferedToImage(false);
}

InstrumentViewer* InstrumentViewer::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle)
{
    std::string attached;
    if (const auto* attribute = xml_tools::FindAttribute(inNode, Names::kAttachedComp))
        attached = attribute->value();
    bool fit = true;
    if (const auto* attribute = xml_tools::FindAttribute(inNode, Names::kFitInstrument))
        fit = xml_tools::StringToBool(attribute->value(), inTitle, Names::kFitInstrument);
    return new InstrumentViewer(inTitle, attached, fit);
}

void InstrumentViewer::InitAfterBuild()
{
    SmartComponent* attached = FindChild(mAttachedName, false);
    if (attached)
    {
        // Detached first because the viewport becomes its new parent.
        removeChildComponent(attached);
        for (const SChildRecord& record : attached->GetChildRecords())
            record.mChild->AddListener(this);
        mAttached = attached;
        // False keeps the viewport from deleting the component when it lets go of it.
        mViewport->setViewedComponent(attached, false);
        addAndMakeVisible(mViewport.get());
        // Behind the viewer's other children, which stay visible on top of the scrolled panel.
        mViewport->toBack();
    }
    SmartComponent::InitAfterBuild();
}

void InstrumentViewer::OnResized()
{
    mViewport->setBounds(getLocalBounds());
    SmartComponent::OnResized();
}

void InstrumentViewer::FitAttachedComponent(SmartComponent* inShown)
{
    if (!mAttached || !mFitInstrument || mAttached->GetChildRecords().empty())
        return;
    // Extents are measured from the attached component's origin, so space left of or above the
    // children stays included: children ending at (300, 120) and (180, 400) give 300 by 400.
    int right = 0;
    int bottom = 0;
    for (const SChildRecord& record : mAttached->GetChildRecords())
    {
        const SmartComponent* child = record.mChild;
        if (child->isVisible() || child == inShown)
        {
            right = std::max(right, child->getRight());
            bottom = std::max(bottom, child->getBottom());
        }
    }
    // With no child counted both stay 0, and the previous size is kept rather than collapsing.
    if (right >= 1 && bottom >= 1)
        mAttached->setSize(right, bottom);
}

void InstrumentViewer::onSmartComponentResized(SmartComponent*)
{
    // No child is about to show here, so a resized hidden child adds nothing.
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentResized", [&] { FitAttachedComponent(nullptr); });
}

bool InstrumentViewer::onSmartComponentVisibilityRequested(SmartComponent* inComponent, bool inVisible)
{
    // Asked before the change: a child about to show counts already, one about to hide still does.
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentVisibilityRequested",
                       [&] { FitAttachedComponent(inVisible ? inComponent : nullptr); });
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
