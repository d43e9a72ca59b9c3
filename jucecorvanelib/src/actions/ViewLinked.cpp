/*
 * Pushes a changed parameter's value to the others in its list: UpdateViewFromModel checks whether
 * the link may act, then Synchronise compares and sets. CreateVL, the factory behind both classes,
 * reads mode, affinity and start state from the XML. Switching the link on replays the listed
 * parameters as if each had just changed, so their order decides which value wins. mActive and
 * mBusy gate both classes. A controlled link needs SetControlParamId after it is built, as only
 * then does the control id leave the list.
 */
#include "jucecorvanelib/src/actions/ViewLinked.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {

using XmlNode = rapidxml::xml_node<char>;

// The text must match exactly; an unknown mode throws instead of falling back to "notified".
ViewLinked::SynchronousMode ViewLinked::GetSynchronousModeFromXml(const XmlNode* inNode)
{
    const std::string mode = actions::GetOptionalText(inNode, "mode", "notified");
    if (mode == "notified")
        return kNotified;
    if (mode == "increasing")
        return kIncreasing;
    if (mode == "discrete-increasing")
        return kDiscreteIncreasing;
    throw CException("Unknown mode " + mode + " for ViewLinked", __FILE__, __LINE__);
}

template <class T>
T* ViewLinked::CreateVL(const XmlNode* inNode, const std::string& inTitle, IPresetManager& inPresetManager,
                        DeclarativeUI::SShared& inShared, const std::vector<std::uint32_t>& inParamIds)
{
    // Read before the link exists, so a bad mode throws before anything is built.
    const SynchronousMode mode = GetSynchronousModeFromXml(inNode);
    const bool startUnlinked =
        xml_tools::StringToBool(actions::GetOptionalText(inNode, "start-as-unlinked", "0"), inTitle, "start-as-unlinked");
    auto link = std::make_unique<T>(inTitle, inPresetManager, inShared.mParamControllerGenerator, inParamIds, mode);
    // mActive starts as true, so passing 1 is no switch and moves no parameter while the GUI is
    // being built. Passing 0 does switch, but the replay then stops at the inactive test.
    link->ToggleLinkedViewActive(startUnlinked ? 0 : 1);
    if (xml_tools::FindAttribute(inNode, "link-affinity"))
    {
        const std::string affinity = actions::GetOptionalText(inNode, "link-affinity");
        if (affinity != "min")
            throw CException("Unknown affinity " + affinity + " for ViewLinked", __FILE__, __LINE__);
        link->SetAffinity(kAffinityMin);
    }
    // The list checked is the one passed in, so for a controlled link the control parameter has to
    // be discrete as well. A throw here destroys the link through its unique_ptr.
    if (mode == kDiscreteIncreasing)
        for (std::uint32_t id : inParamIds)
            if (!link->IsParamDiscrete(id))
                throw CException("Trying to use the discrete inscreasing mode with non discrete parameters", __FILE__,
                                 __LINE__);
    return link.release();
}

ViewLinked* ViewLinked::CreateFromNode(const XmlNode* inNode, const std::string& inTitle,
                                       IPresetManager& inPresetManager, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    return CreateVL<ViewLinked>(inNode, inTitle, inPresetManager, inShared, params.mParamIds);
}

ViewLinked::ViewLinked(const std::string& inTitle, IPresetManager& inPresetManager,
                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       const std::vector<std::uint32_t>& inParamIds, SynchronousMode inMode)
    : ISmartComponentListener(inTitle), IViewControlled(inGenerator, inParamIds, nullptr), mParamIds(inParamIds),
      mPresetManager(inPresetManager), mMode(inMode)
{
    // A negative index is ignored here; a value of 0 or less disables the parameter.
    RegisterSlot<void(int, int)>("Parameter_NotifyIdx", [this](int inIndex, int inValue) {
        if (inIndex >= 0)
            SetParamEnabled(static_cast<std::size_t>(inIndex), inValue > 0);
    });
    RegisterSlot<void(int)>("ToggleLinkedViewActive", [this](int inActive) { ToggleLinkedViewActive(inActive); });
    for (std::size_t index = 0; index < GetNbParams(); ++index)
        SetParamEnabled(index, true);
}

// Acts only on a real change of state: a repeated "on" does not replay the list.
void ViewLinked::ToggleLinkedViewActive(int inActive)
{
    const bool active = inActive > 0;
    const bool switched = active != mActive;
    // Set before the replay below, because UpdateViewFromModel tests it: when switching off, the
    // same loop runs but each call returns at once.
    mActive = active;
    if (!switched)
        return;
    std::vector<std::uint32_t> order = mParamIds;
    // With the minimum affinity the lowest value is replayed first: for 0.7, 0.2, 0.5 in notified
    // mode, 0.2 is the first to be pushed to the others. Equal values keep their list order. The
    // order is fixed before the first push, so values changed on the way do not alter it.
    if (mAffinity == kAffinityMin)
    {
        std::vector<std::pair<float, std::uint32_t>> byValue;
        for (std::uint32_t id : mParamIds)
            byValue.emplace_back(GetParameterController(id)->GetValue(), id);
        std::stable_sort(byValue.begin(), byValue.end(),
                         [](const auto& inLeft, const auto& inRight) { return inLeft.first < inRight.first; });
        for (std::size_t i = 0; i < byValue.size(); ++i)
            order[i] = byValue[i].second;
    }
    for (std::uint32_t id : order)
        UpdateViewFromModel(id);
}

void ViewLinked::UpdateViewFromModel(std::uint32_t inParamId)
{
    // mBusy keeps a parameter moved by Synchronise from starting a synchronisation of its own if
    // its change is reported back here.
    if (!mActive || mBusy || mPresetManager.IsPresetLoading())
        return;
    // Cleared on every way out, or one early return would freeze the link for good.
    const juce::ScopedValueSetter<bool> busy(mBusy, true);
    Synchronise(inParamId);
}

void ViewLinked::Synchronise(std::uint32_t inParamId)
{
    const int changed = GetParamIdxFromId(inParamId);
    CLog::getInstance()->buildLog("gui", kLogInfo, "Update view for param ", inParamId, ", (idx:", changed,
                                  ") on component ", GetListenerName());
    // An id outside the list, or a disabled parameter, moves nothing.
    if (changed < 0 || !IsParamEnabled(static_cast<std::size_t>(changed)))
        return;
    const auto k = static_cast<std::size_t>(changed);
    const float value = GetParameterController(inParamId)->GetValue();
    for (std::size_t i = 0; i < mParamIds.size(); ++i)
    {
        const std::uint32_t target = GetParamIdFromIdx(static_cast<int>(i));
        IParameterController* controller = GetParameterController(target);
        switch (mMode)
        {
            case kNotified:
                // Only this mode looks at the target's enabled flag. Equal values are skipped to
                // avoid needless sets.
                if (i != k && IsParamEnabled(i) && controller->GetValue() != value)
                    SetValue(target, true, value);
                break;
            case kIncreasing:
                // Later parameters are raised and earlier ones lowered, only as far as the changed
                // value. With 0.2, 0.5, 0.8, raising the first to 0.6 gives 0.6, 0.6, 0.8;
                // lowering the last to 0.4 instead gives 0.2, 0.4, 0.4.
                if ((i > k && value > controller->GetValue()) || (i < k && controller->GetValue() > value))
                    SetValue(target, true, value);
                break;
            case kDiscreteIncreasing:
            {
                // Items are compared, not values, as the parameters may differ in their number of
                // items. The value sent is the item over the target's count: item 2 with 4 values
                // gives 0.5, item 5 is clamped to 1.0, and a count of 0 gives 0.0.
                const int item = GetParameterController(inParamId)->GetDiscreteIndex();
                const int count = controller->GetNbDiscreteValues();
                const float wanted =
                    count > 0 ? std::clamp(static_cast<float>(item) / static_cast<float>(count), 0.0f, 1.0f) : 0.0f;
                const int current = controller->GetDiscreteIndex();
                if ((i > k && current < item) || (i < k && current > item))
                    SetValue(target, true, wanted);
                break;
            }
        }
    }
}

ViewLinkedControlled* ViewLinkedControlled::CreateFromNode(const XmlNode* inNode, const std::string& inTitle,
                                                           IPresetManager& inPresetManager,
                                                           DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    std::vector<std::uint32_t> ids = params.mParamIds;
    if (!ids.empty() && params.mParamId == ids.front())
        throw std::runtime_error("ViewLinkedControlled requires a paramId");
    // The control id goes in last, so the base class knows its controller while the linked
    // parameters keep their positions once SetControlParamId has taken it out of mParamIds.
    ids.push_back(params.mParamId);
    std::unique_ptr<ViewLinkedControlled> link(CreateVL<ViewLinkedControlled>(inNode, inTitle, inPresetManager, inShared, ids));
    link->SetControlParamId(params.mParamId);
    return link.release();
}

void ViewLinkedControlled::SetControlParamId(std::uint32_t inParamId)
{
    mControlParamId = inParamId;
    // Without this the switch itself would be pushed to and compared with the linked values.
    mParamIds.erase(std::remove(mParamIds.begin(), mParamIds.end(), inParamId), mParamIds.end());
}

// A change of the control parameter switches the link and is not passed on as a value. It is
// followed during a preset load too: mActive is then updated, but the replay is held back by the
// loading test in the base class.
void ViewLinkedControlled::UpdateViewFromModel(std::uint32_t inParamId)
{
    if (mBusy)
        return;
    if (inParamId != mControlParamId)
    {
        ViewLinked::UpdateViewFromModel(inParamId);
        return;
    }
    ToggleLinkedViewActive(GetParameterController(inParamId)->GetValue() > 0.0f ? 1 : 0);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
