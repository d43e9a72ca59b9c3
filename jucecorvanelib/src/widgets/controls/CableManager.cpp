/*
 * Runs a patch bay in which each connection is held by the discrete parameter of an input: its
 * value selects an item, and the item selects the output jack. Create reads the element and its
 * sub menus; InitAfterBuild has to follow once the jacks can be found as children, since it binds
 * them by title and makes one cable per input. Drags, jack menus and hidden jacks all end in
 * WriteConnection, which sets the parameter and touches no cable. ParameterChanged then leads to
 * RefreshCable, which lays the cable anew from the stored value. A timer drives the simulation of
 * the visible cables and of the one being dragged.
 */
#include "jucecorvanelib/src/widgets/controls/CableManager.h"

#include "basictools/CException.h"
#include "basictools/StlUtils.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/AnimationClock.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/controls/CableJacks.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;
using DeclarativeUI::SmartComponent;

namespace {

// Drawn while a cable hangs from no output jack (an unconnected input, or an item without one).
const juce::Colour kUnpluggedCableColour = juce::Colours::grey;

// Milliseconds on the AnimationClock, the unit Cable::Step takes. The epoch does not matter as
// long as every step uses this same clock.
std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               AnimationClock::Now().time_since_epoch())
        .count();
}

// A required whole-number attribute of the element (a text that is no number reads as 0).
std::int32_t ReadRequiredInt(const rapidxml::xml_node<char>* inNode, const char* inName, const std::string& inTitle)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    xml_tools::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, inTitle);
    return xml_tools::LeadingInt(attribute);
}

// Starts from the defaults of Physics and overwrites only the settings the element names, so an
// empty element gives a usable simulation. The finger position, perspective and centre are not
// read here.
Physics ReadPhysics(const rapidxml::xml_node<char>* inNode)
{
    struct SField
    {
        const char* mName;
        double Physics::*mField;
    };
    // Pairs each attribute name with a pointer to the member it fills. A further decimal setting
    // needs just one more row; the boolean finger switch is of another type and is read separately
    // below.
    static constexpr SField kFields[] = {
        {Names::kGravity, &Physics::mGravity},           {Names::kSpringDamping, &Physics::mSpringDamping},
        {Names::kAirDamping, &Physics::mAirDamping},     {Names::kSpringStrength, &Physics::mSpringStrength},
        {Names::kDeltaTime, &Physics::mDeltaTime},       {Names::kFingerSize, &Physics::mFingerSize},
        {Names::kFingerStrength, &Physics::mFingerStrength}, {Names::kCableTension, &Physics::mCableTension},
        {Names::kMass, &Physics::mMass},
    };
    Physics physics;
    for (const SField& field : kFields)
        if (const auto* attribute = xml_tools::FindAttribute(inNode, field.mName))
            physics.*field.mField = widgetattributes::LeadingDecimal(xml_tools::GetAttributeText(attribute),
                                                                     Names::kCableManagerElement, field.mName);
    if (const auto* finger = xml_tools::FindAttribute(inNode, Names::kFingerActive))
        physics.mFingerActive =
            xml_tools::StringToBool(xml_tools::GetAttributeText(finger), Names::kCableManagerElement, Names::kFingerActive);
    return physics;
}

} // namespace

CableManager::CableManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<std::uint32_t>& inParamIds, std::int32_t inNbInputs,
                           std::int32_t inNbOutputs, std::int32_t inNoneIndex, const Physics& inPhysics)
    : SmartComponent(inTitle), ISmartComponentListener(inTitle + "_Listener"), IViewControlled(inGenerator, inParamIds, this),
      mParamIds(inParamIds), mNbInputs(inNbInputs), mNbOutputs(std::max(inNbOutputs, 0)), mNoneIndex(inNoneIndex),
      mGrabbedIndex(inNoneIndex), mPhysics(inPhysics), mDraggedCable("Current Cable", mPhysics, 0.0, 0.0, 0.0, 0.0),
      mMenu(*this)
{
    // The parameter list and the input count must agree because one slot number indexes mParamIds,
    // mInputs and mCables alike. The separate test for a negative count matters when the list is
    // empty: -1 is raised to 0 and would match a size of 0.
    if (static_cast<std::size_t>(std::max(inNbInputs, 0)) != inParamIds.size() || inNbInputs < 0)
        throw CException("Cable Manager - The number of cable inputs does not match the number of parameters", __FILE__,
                         __LINE__);
    // ConnectionIndex and WriteConnection convert between values and item numbers, which makes
    // sense only for a parameter with discrete values.
    for (std::uint32_t id : mParamIds)
        CheckParamIsDiscrete(id);
    // One cable serves all drags. It is added hidden, is shown by StartDrag and is hidden again on
    // mouse up.
    addChildComponent(mDraggedCable.GetStyle(), -1);
    mDraggedCable.SetNoFade(true);
    // The four slots take a position and a flag, where any flag other than 0 enables. Items are
    // numbered across all sub menus of a side, sub menus by their own position.
    RegisterSlot<void(int, int)>(Names::kSetInputMenuItemEnabledSlot,
                                 [this](int inItem, int inFlag) { SetInputMenuItemEnabled(inItem, inFlag); });
    RegisterSlot<void(int, int)>(Names::kSetInputSubMenuEnabledSlot,
                                 [this](int inMenu, int inFlag) { SetInputSubMenuEnabled(inMenu, inFlag); });
    RegisterSlot<void(int, int)>(Names::kSetOutputMenuItemEnabledSlot,
                                 [this](int inItem, int inFlag) { SetOutputMenuItemEnabled(inItem, inFlag); });
    RegisterSlot<void(int, int)>(Names::kSetOutputSubMenuEnabledSlot,
                                 [this](int inMenu, int inFlag) { SetOutputSubMenuEnabled(inMenu, inFlag); });
}

CableManager::~CableManager()
{
    // The callback walks the cables and the physics, so it has to end before those members are
    // destroyed.
    stopTimer();
}

CableManager* CableManager::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& inShared)
{
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const std::int32_t nbInputs = ReadRequiredInt(inNode, Names::kNbInputs, inTitle);
    const std::int32_t nbOutputs = ReadRequiredInt(inNode, Names::kNbOutputs, inTitle);
    const std::int32_t noneIndex = ReadRequiredInt(inNode, Names::kNoneIndex, inTitle);
    // Held by a unique_ptr because the sub menus added below throw on a bad display order; the
    // manager is then freed instead of leaked.
    auto manager = std::make_unique<CableManager>(inTitle, inShared.mParamControllerGenerator, params.mParamIds,
                                                  nbInputs, nbOutputs, noneIndex, ReadPhysics(inNode));
    // Adds one sub menu per matching child, in document order, which is also the order the
    // enabling slots count in. A child without a title or a display order is skipped silently. The
    // style passed along is the manager's, so its values act as a fallback for the children.
    const auto forEachSubMenu = [&](const char* inElement, auto inAdd) {
        for (auto* child = inNode->first_node(inElement); child; child = child->next_sibling(inElement))
        {
            const auto* title = UIBuilderUtils::GetAttribute(Names::kTitle, child, style);
            const auto* order = UIBuilderUtils::GetAttribute(Names::kDisplayOrder, child, style);
            if (title && order)
                (manager.get()->*inAdd)(xml_tools::GetAttributeText(title), xml_tools::GetAttributeText(order));
        }
    };
    forEachSubMenu(Names::kInputSubmenuElement, &CableManager::AddInputSubMenu);
    forEachSubMenu(Names::kOutputSubmenuElement, &CableManager::AddOutputSubMenu);
    return manager.release();
}

IParameterController& CableManager::ControllerOf(std::size_t inInput)
{
    // at() turns a slot outside the parameter list into an exception rather than a stray read.
    return *GetParameterController(mParamIds.at(inInput));
}

std::vector<std::string> CableManager::TargetNames()
{
    // The item names are taken from the first input's parameter and stand for all inputs. Without
    // parameters there is no controller to ask, and ControllerOf(0) would throw.
    return mParamIds.empty() ? std::vector<std::string>() : ControllerOf(0).GetItemNames();
}

// Binds jacks to slots and throws on an input or output jack that is missing or names something
// unknown. The slot of an input is its place in the parameter list, not its number in the title:
// with parameters {10, 20} and "In 1" bound to 20, that jack lands in slot 1.
void CableManager::InitAfterBuild()
{
    startTimer(kTimerMs);
    // All three lists are rebuilt from empty, so that the test for an occupied slot below sees
    // only jacks found in this run.
    mInputs.assign(mParamIds.size(), nullptr);
    mCables.clear();
    mCables.resize(mParamIds.size());
    mOutputs.assign(static_cast<std::size_t>(mNbOutputs), nullptr);
    const std::string title = getName().toStdString();
    // There are as many jacks as parameters, and no two may share a slot, so after this loop each
    // slot holds exactly one jack and one cable.
    for (std::int32_t n = 1; n <= mNbInputs; ++n)
    {
        const std::string jackTitle = title + Names::kCableInName + std::to_string(n);
        auto* jack = dynamic_cast<CableInput*>(FindChild(jackTitle, true));
        if (!jack)
            throw CException("Cable Manager - Cable input not found: " + jackTitle, __FILE__, __LINE__);
        const auto found = std::find(mParamIds.begin(), mParamIds.end(), jack->GetParamId());
        if (found == mParamIds.end())
            throw CException("Cable Manager - Param id for cable input: " + jackTitle +
                                 " not found in the cable manager param list",
                             __FILE__, __LINE__);
        const auto k = static_cast<std::size_t>(found - mParamIds.begin());
        // A second jack on one parameter would leave another input without a jack.
        if (mInputs[k])
            throw CException("Cable Manager - Cable inputs " + mInputs[k]->getName().toStdString() + " and " + jackTitle +
                                 " are bound to the same parameter",
                             __FILE__, __LINE__);
        mInputs[k] = jack;
        jack->AddListener(this);
        // Both ends start at the jack's corner, a placeholder with no length. The OnResized call
        // at the end lays the real course.
        const juce::Point<double> corner = jack->getPosition().toDouble();
        mCables[k] = std::make_unique<Cable>("Cable Input " + std::to_string(n), mPhysics, corner.x, corner.y, corner.x,
                                             corner.y);
        mCables[k]->GetStyle().toFront(false);
        addChildComponent(mCables[k]->GetStyle(), -1);
    }
    // Each cable added above went on top of the children, so the dragged cable, added in the
    // constructor, is raised again to be drawn over them.
    mDraggedCable.GetStyle().toFront(false);
    const std::vector<std::string> targets = TargetNames();
    for (std::int32_t n = 1; n <= mNbOutputs; ++n)
    {
        const std::string jackTitle = title + Names::kCableOutName + std::to_string(n);
        auto* jack = dynamic_cast<CableOutput*>(FindChild(jackTitle, true));
        if (!jack)
            throw CException("Cable Manager - Cable output not found: " + jackTitle, __FILE__, __LINE__);
        const auto found = std::find(targets.begin(), targets.end(), jack->GetTarget());
        if (found == targets.end())
            throw CException("Cable Manager - Target : " + jack->GetTarget() + ", for cable ouput: " + jackTitle +
                                 " not found in the cable manager out target list",
                             __FILE__, __LINE__);
        // Outputs are stored by the item they target, not by the number in their title, which lets
        // an item number index mOutputs directly. An item without a jack, such as the one for
        // "none", keeps a null entry.
        const auto item = static_cast<std::size_t>(found - targets.begin());
        // With nb-outputs 4 the list has slots 0 to 3, so a jack that targets item 4 has no place.
        // It gets no listener either and takes no part in patching.
        if (item >= mOutputs.size())
        {
            WIDGET_LOG_AT("gui", kLogWarning, "InitAfterBuild", "cable output ", jackTitle, " targets item ", item,
                          " beyond nb-outputs ", mNbOutputs, ": ignored");
            continue;
        }
        mOutputs[item] = jack;
        jack->AddListener(this);
    }
    SetBorders(true, true, false);
    // Sets the cable widths and lays every cable from the current parameter values, so existing
    // connections appear at once. It needs the filled lists and therefore comes last.
    OnResized();
}

void CableManager::OnResized()
{
    SmartComponent::OnResized();
    // Covers a resize before InitAfterBuild, when there are no jacks yet, and one after the first
    // input was deleted, when its width can no longer be read.
    if (mInputs.empty() || !mInputs.front())
        return;
    // The width of the first input serves all cables, the dragged one included.
    const int thickness = mInputs.front()->getWidth();
    for (auto& cable : mCables)
        if (cable)
            cable->GetStyle().SetWidth(thickness);
    mDraggedCable.GetStyle().SetWidth(thickness);
    // Jacks may have moved with the resize, so the ends of each cable are worked out again.
    for (std::size_t k = 0; k < mCables.size(); ++k)
        RefreshCable(k);
}

// Scales the value by the item count and cuts off the fraction. With 5 items, 0.75 gives 3.75 and
// so item 3; 1.0 gives 5, which the clamp brings back to 4. A count of 0 or less must return
// early, as clamp requires an upper bound not below the lower one.
int CableManager::ConnectionIndex(std::size_t inInput)
{
    IParameterController& controller = ControllerOf(inInput);
    const int count = controller.GetNbDiscreteValues();
    if (count <= 0)
        return 0;
    return std::clamp(static_cast<int>(controller.GetValue() * static_cast<float>(count)), 0, count - 1);
}

CableOutput* CableManager::OutputAt(int inItem) const
{
    // Null covers a negative item, one past the list, and one whose jack is absent or was deleted.
    // Callers treat all of these as "no output".
    return inItem >= 0 && static_cast<std::size_t>(inItem) < mOutputs.size() ? mOutputs[static_cast<std::size_t>(inItem)]
                                                                               : nullptr;
}

juce::Colour CableManager::CableColourOf(int inItem) const
{
    const CableOutput* output = OutputAt(inItem);
    return output ? output->GetCableColour() : kUnpluggedCableColour;
}

juce::Point<int> CableManager::CentreOf(const juce::Component& inJack) const
{
    // The difference of screen positions gives manager coordinates even for a jack nested in other
    // components, where its own position would be relative to its parent.
    return inJack.getScreenPosition() - getScreenPosition() + juce::Point<int>(inJack.getWidth() / 2, inJack.getHeight() / 2);
}

// Lays one cable from the parameter's current value, input end first. It can be called at any
// time: a slot without a cable is ignored, and a connection that cannot be drawn hides its cable.
void CableManager::RefreshCable(std::size_t inInput)
{
    if (inInput >= mCables.size() || !mCables[inInput])
        return;
    Cable& cable = *mCables[inInput];
    const int item = ConnectionIndex(inInput);
    const CableInput* input = mInputs[inInput];
    // Items up to and including the none index count as unconnected. With a none index of 0, item
    // 0 draws nothing and item 1 is the first that can show a cable.
    const CableOutput* output = item > mNoneIndex ? OutputAt(item) : nullptr;
    if (!input || !output || !input->isVisible() || !output->isVisible())
    {
        cable.GetStyle().setVisible(false);
        return;
    }
    const juce::Point<double> from = CentreOf(*input).toDouble();
    const juce::Point<double> to = CentreOf(*output).toDouble();
    cable.SetColour(output->GetCableColour());
    // Restarts the chain at rest in a straight line, which drops any swing it had. Path and colour
    // are brought up to date before the cable is made visible, so no old course is shown.
    cable.Reset(from.x, from.y, to.x, to.y);
    cable.UpdatePathIfMoved();
    cable.GetStyle().setVisible(true);
}

// Applies to the cables of the inputs only; the dragged cable keeps its opacity.
void CableManager::SetCablesDimmed(bool inDimmed)
{
    for (auto& cable : mCables)
        if (cable)
            cable->GetStyle().SetOpacity(inDimmed ? 0.5f : 0.8f);
}

void CableManager::ParameterChanged(std::uint32_t inParamId)
{
    for (std::size_t k = 0; k < mParamIds.size(); ++k)
        if (mParamIds[k] == inParamId)
            RefreshCable(k);
}

// The single place where a connection is stored. An input's parameter holds one item, so writing a
// new one replaces whatever was plugged in before.
void CableManager::WriteConnection(std::size_t inInput, int inItem)
{
    IParameterController& controller = ControllerOf(inInput);
    const int count = controller.GetNbDiscreteValues();
    // A none or bypass index outside the items would write a value outside 0..1.
    const int item = std::clamp(inItem, 0, std::max(count - 1, 0));
    // Spreads the items over 0 to 1 so that ConnectionIndex reads the same item back: of 5 items,
    // item 3 becomes 3 / 4 = 0.75, and 0.75 x 5 = 3.75 gives 3 again. A parameter with a single
    // item would divide by zero, hence the fixed 0.
    const float value = count > 1 ? static_cast<float>(item) / static_cast<float>(count - 1) : 0.0f;
    // One gesture per write, so that hosts record each patching step.
    controller.BeginEdit();
    controller.SetValue(true, value);
    controller.EndEdit();
}

// One output can feed several inputs, so the loop goes through all of them and does not stop at
// the first match.
void CableManager::DisconnectOutput(int inItem)
{
    for (std::size_t k = 0; k < mParamIds.size(); ++k)
        if (ConnectionIndex(k) == inItem)
            WriteConnection(k, mNoneIndex);
}

void CableManager::timerCallback()
{
    widgetlog::Guarded(GetListenerName(), "timerCallback", [&] {
        // Read once per tick, so that all cables advance to the same moment.
        const std::int64_t now = NowMs();
        const bool buttonDown = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
        // With the finger active it stays where the button went down.
        if (!buttonDown || (!mPhysics.mFingerActive && mDragState != kNoDrag))
        {
            // Relative to the manager, the same coordinates the cable points use.
            const juce::Point<int> mouse = getMouseXYRelative();
            mPhysics.mFingerX = mouse.x;
            mPhysics.mFingerY = mouse.y;
        }
        // Replaces the setting from the constructor at each tick: while a button is down the
        // dragged cable does not fade.
        mDraggedCable.SetNoFade(buttonDown);
        mDraggedCable.Step(now);
        mDraggedCable.UpdatePathIfMoved();
        // Hidden cables are not simulated. RefreshCable resets a cable before it shows it again,
        // so it does not resume from an old shape.
        for (auto& cable : mCables)
            if (cable && cable->GetStyle().isVisible())
            {
                cable->Step(now);
                cable->UpdatePathIfMoved();
            }
    });
}

// Kept as the patch bay always behaved: hiding a jack (a page switch, say) unplugs its cables.
void CableManager::onSmartComponentVisibilityChanged(SmartComponent* inComponent, bool inVisible)
{
    // Only a jack hidden while the bay itself is on screen unplugs anything. If the bay or one of
    // its parents is hidden, the connections stay as they are.
    if (inVisible || !isVisible() || !isShowing())
        return;
    if (const int k = InputIndexOf(inComponent); k >= 0)
        WriteConnection(static_cast<std::size_t>(k), mNoneIndex);
    else if (const auto* output = dynamic_cast<const CableOutput*>(inComponent))
    {
        // The item is found by the target's name, as in InitAfterBuild, and every input that uses
        // this item is set to none.
        const std::vector<std::string> targets = TargetNames();
        const auto found = std::find(targets.begin(), targets.end(), output->GetTarget());
        if (found != targets.end())
            DisconnectOutput(static_cast<int>(found - targets.begin()));
    }
}

// The lists do not own their jacks, so a deleted one must be cleared here or later calls would
// follow a dangling pointer. The slot stays as null, which keeps the other slot numbers valid.
void CableManager::onSmartComponentDeleted(SmartComponent* inComponent)
{
    // Compared by address: a dying component is no longer of its jack type.
    for (auto& input : mInputs)
        if (input && static_cast<SmartComponent*>(input) == inComponent)
            input = nullptr;
    for (auto& output : mOutputs)
        if (output && static_cast<SmartComponent*>(output) == inComponent)
            output = nullptr;
}

// The result is a slot number, valid for mParamIds and mCables too; -1 means the component is not
// an input of this bay.
int CableManager::InputIndexOf(const SmartComponent* inJack) const
{
    for (std::size_t k = 0; k < mInputs.size(); ++k)
        if (mInputs[k] && static_cast<const SmartComponent*>(mInputs[k]) == inJack)
            return static_cast<int>(k);
    return -1;
}

// The result is the item number the inputs' parameters store for this output, or -1 if the
// component is not an output of this bay.
int CableManager::OutputIndexOf(const SmartComponent* inJack) const
{
    for (std::size_t j = 0; j < mOutputs.size(); ++j)
        if (mOutputs[j] && static_cast<const SmartComponent*>(mOutputs[j]) == inJack)
            return static_cast<int>(j);
    return -1;
}

void CableManager::SetBorders(bool inInputs, bool inOutputs, bool inOn)
{
    // The output list has null entries for items without a jack, and deleted jacks leave null in
    // either list.
    const auto set = [inOn](SmartComponent* inJack) {
        if (!inJack)
            return;
        inJack->SetBorder(inOn);
        inJack->repaint();
    };
    if (inInputs)
        std::for_each(mInputs.begin(), mInputs.end(), set);
    if (inOutputs)
        std::for_each(mOutputs.begin(), mOutputs.end(), set);
}

// ---- Interaction

void CableManager::AddSubMenu(std::vector<CableSubMenu>& ioMenus, const std::string& inTitle,
                              const std::string& inDisplayOrder, std::size_t inMaxParts, std::size_t inIndexLimit,
                              bool inCheckPositions, const char* inOperation)
{
    CableSubMenu menu;
    menu.mTitle = inTitle;
    std::vector<std::string> parts;
    // "2_0_1" gives three entries that appear in the order 2, 0, 1. The numbers are parameter
    // slots for an input menu and item numbers for an output menu.
    stlutils::tokenize(inDisplayOrder, parts, "_", false);
    const std::string prefix = "display-order " + inDisplayOrder + " attribute on component " + getName().toStdString();
    if (parts.size() > inMaxParts)
        throw CException(prefix + " not well formed (idxVstX_idxVstY_...)", inOperation, __LINE__);
    for (std::size_t position = 0; position < parts.size(); ++position)
    {
        // The range test here is what later allows the stored index to be used as a parameter slot
        // or item number when a jack menu is built.
        const std::int32_t index = widgetattributes::LeadingWholeNumber(parts[position], inOperation, Names::kDisplayOrder);
        // A negative index would address no parameter or item at all.
        if (index < 0 || static_cast<std::size_t>(index) >= inIndexLimit)
            throw CException(prefix + " out of order for indexParam " + std::to_string(index), inOperation, __LINE__);
        // With 3 items and at least 4 inputs, "0_1_2_0" passes the length test and each index
        // test, but its fourth part at position 3 is refused here.
        if (inCheckPositions && position >= inIndexLimit)
            throw CException(prefix + " out of order for indexDisplay " + std::to_string(position), inOperation,
                             __LINE__);
        menu.mItems.push_back({index, true});
    }
    // Added only after all parts have passed, so an exception leaves the menus as they were.
    ioMenus.push_back(std::move(menu));
}

void CableManager::AddInputSubMenu(const std::string& inTitle, const std::string& inDisplayOrder)
{
    // The indexes are limited by the number of parameters, because each entry names an input slot.
    // Create calls this before the jacks are bound, so the check relies on parameters alone.
    AddSubMenu(mInputSubMenus, inTitle, inDisplayOrder, TargetNames().size(), mParamIds.size(), false,
               "AddInputSubMenu");
}

// Kept as the menus were always checked: the number of parts against the number of inputs,
// each index and position against the number of items.
void CableManager::AddOutputSubMenu(const std::string& inTitle, const std::string& inDisplayOrder)
{
    const std::size_t items = TargetNames().size();
    AddSubMenu(mOutputSubMenus, inTitle, inDisplayOrder, mParamIds.size(), items, true, "AddOutputSubMenu");
}

// Counts through the sub menus as if they were one list. With menus of 3 and 2 items, item 4
// passes the first, leaving 1, and hits the second entry of the second menu. A number below 0 or
// past the last item changes nothing.
void CableManager::SetItemEnabled(std::vector<CableSubMenu>& ioMenus, int inItem, int inFlag)
{
    if (inItem < 0)
        return;
    auto remaining = static_cast<std::size_t>(inItem);
    for (CableSubMenu& menu : ioMenus)
    {
        if (remaining < menu.mItems.size())
        {
            menu.mItems[remaining].mEnabled = inFlag != 0;
            return;
        }
        remaining -= menu.mItems.size();
    }
}

void CableManager::SetSubMenuEnabled(std::vector<CableSubMenu>& ioMenus, int inSubMenu, int inFlag)
{
    if (inSubMenu >= 0 && static_cast<std::size_t>(inSubMenu) < ioMenus.size())
        ioMenus[static_cast<std::size_t>(inSubMenu)].mEnabled = inFlag != 0;
}

void CableManager::SetInputMenuItemEnabled(int inItem, int inFlag)
{
    SetItemEnabled(mInputSubMenus, inItem, inFlag);
}

void CableManager::SetInputSubMenuEnabled(int inSubMenu, int inFlag)
{
    SetSubMenuEnabled(mInputSubMenus, inSubMenu, inFlag);
}

void CableManager::SetOutputMenuItemEnabled(int inItem, int inFlag)
{
    SetItemEnabled(mOutputSubMenus, inItem, inFlag);
}

void CableManager::SetOutputSubMenuEnabled(int inSubMenu, int inFlag)
{
    SetSubMenuEnabled(mOutputSubMenus, inSubMenu, inFlag);
}

// Called for each movement of the pointer over a held jack. The first event starts the drag and
// the following ones only move the free end.
void CableManager::onSmartComponentMouseDrag(SmartComponent* inJack, const juce::MouseEvent& inEvent)
{
    if (!inJack || inEvent.mods.isRightButtonDown())
        return;
    // The event's position is relative to the jack, while the cable lives in manager coordinates.
    const juce::Point<int> pointer = getLocalPoint(inJack, inEvent.getPosition());
    if (HasSignal("ComponentDraggedY"))
        Emit<void(int)>("ComponentDraggedY",
                        inEvent.getPosition().y + inJack->getScreenPosition().y - getScreenPosition().y);
    if (mDragState == kNoDrag)
    {
        StartDrag(*inJack, pointer);
        return;
    }
    mDraggedCable.SetEnd(pointer.x, pointer.y);
    mDraggedCable.UpdatePathIfMoved();
}

// Chooses the fixed end, the colour and the jacks to highlight from the kind of jack grabbed. A
// component that is neither input nor output of this bay leaves the drag state untouched, so no
// drag begins.
void CableManager::StartDrag(SmartComponent& inJack, juce::Point<int> inPointer)
{
    const int input = InputIndexOf(&inJack);
    const int output = OutputIndexOf(&inJack);
    juce::Point<int> from;
    if (output >= 0)
    {
        mDragState = kFromOutput;
        // Highlights the possible drop targets: inputs for a cable that comes from an output,
        // outputs for one that comes from a free input.
        SetBorders(true, false, true);
        mDraggedCable.SetColour(CableColourOf(output));
        from = CentreOf(inJack);
    }
    else if (input >= 0)
    {
        // Must be read before the input is set to none further down. Drop needs this item to plug
        // the cable in elsewhere.
        mGrabbedIndex = ConnectionIndex(static_cast<std::size_t>(input));
        mDraggedCable.SetColour(CableColourOf(mGrabbedIndex));
        const CableOutput* plugged = mGrabbedIndex > mNoneIndex ? OutputAt(mGrabbedIndex) : nullptr;
        // An item without an output jack counts as unconnected.
        mDragState = plugged ? kFromConnectedInput : kFromFreeInput;
        SetBorders(plugged != nullptr, plugged == nullptr, true);
        // Pulling the plug out of a connected input leaves the other end in its output, so the
        // cable is drawn from that output to the pointer.
        from = CentreOf(plugged ? static_cast<const juce::Component&>(*plugged) : inJack);
    }
    else
        return;
    mDraggedCable.Reset(from.x, from.y, inPointer.x, inPointer.y);
    mDraggedCable.UpdatePathIfMoved();
    // Grabbing an input unplugs it at once, and only a valid drop connects something again.
    // Releasing the cable over empty space is thus the way to disconnect.
    if (input >= 0)
        WriteConnection(static_cast<std::size_t>(input), mNoneIndex);
    mDraggedCable.GetStyle().setVisible(true);
}

// Climbs from the component under the pointer to the nearest ancestor that is a jack of this bay,
// and gives null when it reaches the manager or runs out of parents.
SmartComponent* CableManager::JackAt(juce::Point<int> inPointer)
{
    // The deepest component there may be a jack's child.
    for (juce::Component* component = getComponentAt(inPointer); component && component != this;
         component = component->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(component);
            smart && (InputIndexOf(smart) >= 0 || OutputIndexOf(smart) >= 0))
            return smart;
    return nullptr;
}

// Only a matching pair of jacks writes a connection; any other target leaves the parameters alone.
// inJack is where the drag began, not where it ended.
void CableManager::Drop(SmartComponent& inJack, juce::Point<int> inPointer)
{
    SmartComponent* target = JackAt(inPointer);
    if (!target)
        return;
    const int targetInput = InputIndexOf(target);
    switch (mDragState)
    {
    case kFromOutput:
        if (const int output = OutputIndexOf(&inJack); targetInput >= 0 && output >= 0)
            WriteConnection(static_cast<std::size_t>(targetInput), output);
        break;
    case kFromFreeInput:
        if (const int input = InputIndexOf(&inJack), output = OutputIndexOf(target); input >= 0 && output >= 0)
            WriteConnection(static_cast<std::size_t>(input), output);
        break;
    // The grabbed item moves to the input under the pointer. If input 0 held item 3 and the cable
    // lands on input 2, input 0 stays at none and input 2 gets item 3; dropping it back on input 0
    // restores the old connection.
    case kFromConnectedInput:
        if (targetInput >= 0)
            WriteConnection(static_cast<std::size_t>(targetInput), mGrabbedIndex);
        break;
    case kNoDrag:
        break;
    }
}

void CableManager::onSmartComponentMouseUp(SmartComponent* inJack, const juce::MouseEvent& inEvent)
{
    startTimer(kTimerMs);
    // Drop decides by mDragState, so it has to run before the state is cleared below. The clean-up
    // that follows also runs after a click without a drag.
    if (mDragState != kNoDrag && inJack)
        Drop(*inJack, getLocalPoint(inJack, inEvent.getPosition()));
    SetBorders(true, true, false);
    mDraggedCable.GetStyle().setVisible(false);
    mDragState = kNoDrag;
}

void CableManager::onSmartComponentClicked(SmartComponent* inJack, const juce::MouseEvent& inEvent)
{
    if (!inJack || !inEvent.mods.isRightButtonDown())
        return;
    juce::PopupMenu menu = BuildJackMenu(*inJack);
    if (menu.getNumItems() == 0) // not one of this bay's jacks
        return;
    // The answer may arrive after the bay or the jack has been deleted. Both SafePointers are then
    // null and the choice is dropped.
    mMenu.Show(std::move(menu), juce::PopupMenu::Options().withTargetComponent(inJack),
               [manager = juce::Component::SafePointer<CableManager>(this),
                jack = juce::Component::SafePointer<SmartComponent>(inJack)](int inId) {
                   if (manager && jack)
                       manager->HandleJackMenuResult(*jack, inId);
               });
}

// The entry ids made here are decoded by HandleJackMenuResult: kFirstTargetEntry plus a number,
// which is an input slot in an output's menu and an item number in an input's menu. The two
// methods have to change together.
juce::PopupMenu CableManager::BuildJackMenu(SmartComponent& inJack)
{
    juce::PopupMenu menu;
    if (const int output = OutputIndexOf(&inJack); output >= 0)
    {
        const std::vector<std::string> targets = TargetNames();
        menu.addSectionHeader(targets.at(static_cast<std::size_t>(output)));
        for (const CableSubMenu& subMenu : mInputSubMenus)
        {
            juce::PopupMenu entries;
            for (const CableSubMenu::SItem& item : subMenu.mItems)
                entries.addItem(kFirstTargetEntry + item.mIndex,
                                ControllerOf(static_cast<std::size_t>(item.mIndex)).GetCurrentName(), item.mEnabled);
            menu.addSubMenu(subMenu.mTitle, entries, subMenu.mEnabled);
        }
        bool plugged = false;
        // The remove entry is offered only if at least one input currently uses this output.
        for (std::size_t k = 0; k < mParamIds.size(); ++k)
            plugged = plugged || ConnectionIndex(k) == output;
        if (plugged)
        {
            menu.addSeparator();
            menu.addItem(kRemoveEntry, "Remove Connections");
        }
    }
    else if (const int input = InputIndexOf(&inJack); input >= 0)
    {
        const CableInput& jack = *mInputs[static_cast<std::size_t>(input)];
        IParameterController& controller = ControllerOf(static_cast<std::size_t>(input));
        const int current = ConnectionIndex(static_cast<std::size_t>(input));
        const std::vector<std::string> items = controller.GetItemNames();
        menu.addSectionHeader(controller.GetCurrentName());
        for (const CableSubMenu& subMenu : mOutputSubMenus)
        {
            juce::PopupMenu entries;
            // Marks the sub menu that contains the current item, so the connection can be found
            // without opening each one.
            bool ticked = false;
            for (const CableSubMenu::SItem& item : subMenu.mItems)
            {
                const bool isCurrent = item.mIndex == current;
                ticked = ticked || isCurrent;
                entries.addItem(kFirstTargetEntry + item.mIndex, items.at(static_cast<std::size_t>(item.mIndex)),
                                item.mEnabled, isCurrent);
            }
            menu.addSubMenu(subMenu.mTitle, entries, subMenu.mEnabled, nullptr, ticked);
        }
        menu.addSeparator();
        if (current != jack.GetNoneIndex())
            menu.addItem(kRemoveEntry, "Remove Connection");
        // The bypass entry appears only for a jack that has a bypass index, and only while the
        // input is at the manager's none item.
        if (jack.GetBypassIndex() != CableInput::kNoIndex && current == mNoneIndex)
            menu.addItem(kBypassEntry, "Bypass Default Connection");
    }
    return menu;
}

// Carries out a menu choice by way of WriteConnection or DisconnectOutput. The kind of jack is
// determined again, because the same id means different things for inputs and outputs.
void CableManager::HandleJackMenuResult(SmartComponent& inJack, int inId)
{
    if (const int output = OutputIndexOf(&inJack); output >= 0)
    {
        // Removing from an output clears every input that uses it, whereas a target entry plugs
        // this output into one input and leaves its other cables in place.
        if (inId == kRemoveEntry)
            DisconnectOutput(output);
        else if (inId >= kFirstTargetEntry && static_cast<std::size_t>(inId - kFirstTargetEntry) < mParamIds.size())
            WriteConnection(static_cast<std::size_t>(inId - kFirstTargetEntry), output);
    }
    else if (const int input = InputIndexOf(&inJack); input >= 0)
    {
        const CableInput& jack = *mInputs[static_cast<std::size_t>(input)];
        const auto k = static_cast<std::size_t>(input);
        // The item number needs no upper limit here, unlike the input slot above, because
        // WriteConnection clamps it to the existing items. The same clamp turns a none index of -1
        // into item 0.
        if (inId == kBypassEntry)
            WriteConnection(k, jack.GetBypassIndex());
        else if (inId == kRemoveEntry)
            WriteConnection(k, jack.GetNoneIndex());
        else if (inId >= kFirstTargetEntry)
            WriteConnection(k, inId - kFirstTargetEntry);
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
