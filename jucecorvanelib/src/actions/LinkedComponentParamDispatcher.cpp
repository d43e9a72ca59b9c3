/*
 * Turns each change of one master parameter into changes of the parameters linked to it. SetStatus
 * maintains the state this rests on: the master's id, the set of linked ids and the master's last
 * value. OnParamChanged compares an incoming value with that last value, computes a target for
 * each linked parameter and writes or emits it. Nothing moves until a master has been chosen.
 */
#include "jucecorvanelib/src/actions/LinkedComponentParamDispatcher.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kTag = "[LINKED COMPONENT PARAM DISPATCHER] ";

// Never returns null, so callers can read the attribute directly; the exception names the missing
// one.
const rapidxml::xml_attribute<char>* Required(const rapidxml::xml_node<char>* inNode, const char* inName)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    if (!attribute)
        throw CException(std::string(kTag) + "Missing attribute " + inName, "Create", __LINE__);
    return attribute;
}

} // namespace

LinkedComponentParamDispatcher* LinkedComponentParamDispatcher::Create(const rapidxml::xml_node<char>* inNode,
                                                                       const std::string& inTitle,
                                                                       DeclarativeUI::SShared& inShared)
{
    // Only the exact text "signal" selects emission; another text or no attribute means writing
    // the parameters.
    const UpdateMode mode = actions::GetOptionalText(inNode, "update-mode") == "signal" ? UpdateMode::kEmitSignal
                                                                                         : UpdateMode::kSetParameters;
    const std::string prefix = xml_tools::GetAttributeText(Required(inNode, "param_prefix"));
    const std::string suffix = actions::GetOptionalText(inNode, "param_suffix");
    const int count = xml_tools::LeadingInt(Required(inNode, "params_count"));
    const bool absoluteLink = actions::GetOptionalInt(inNode, "absolute_link") == 1;
    std::vector<std::uint32_t> ids;
    // Numbering starts at 1: prefix "Level", suffix "_A" and a count of 2 ask for "Level1_A" and
    // "Level2_A". A count of 0 or less gives an empty list.
    for (int number = 1; number <= count; ++number)
    {
        bool isInternal = false;
        ids.push_back(inShared.mGetParamIdFromName(std::string(), prefix + std::to_string(number) + suffix, isInternal));
    }
    return new LinkedComponentParamDispatcher(inTitle, inShared.mParamControllerGenerator, ids, mode, absoluteLink);
}

LinkedComponentParamDispatcher::LinkedComponentParamDispatcher(
    const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
    const std::vector<std::uint32_t>& inParamIds, UpdateMode inUpdateMode, bool inAbsoluteLink)
    : ISmartComponentListener(inTitle), IViewControlled(inGenerator, inParamIds, nullptr), mUpdateMode(inUpdateMode),
      mAbsoluteLink(inAbsoluteLink)
{
    mUpdateParamSignal = RegisterSignal<void(int, float)>("lcpd_updateparam");
    RegisterSlot<void(int, int)>("LinkedComponentParamDispatcherStatus",
                                 [this](int inPosition, int inStatus) { SetStatus(inPosition, inStatus); });
    RegisterSlot<void(int, float)>("lcpdParamChanged",
                                   [this](int inParamId, float inValue) { OnParamChanged(inParamId, inValue); });
}

void LinkedComponentParamDispatcher::SetStatus(int inPosition, int inStatus)
{
    const std::uint32_t id = GetParamIdFromIdx(inPosition);
    if (id == kNoParamId)
        return;
    switch (inStatus)
    {
        case kMaster:
            // A new master replaces the former one, which is not linked in exchange. Its present
            // value is recorded so that the first relative step starts from where it stands, and
            // it leaves the linked set so that it does not follow itself.
            mMasterParamId = id;
            mLastMasterValue = GetParameterController(id)->GetValue();
            mLinkedParamIds.erase(id);
            break;
        case kLinked:
            mLinkedParamIds.insert(id);
            break;
        case kUnlinked:
            // Unlinking the current master only touches the set; it stays the master.
            mLinkedParamIds.erase(id);
            break;
        default:
            break;
    }
}

void LinkedComponentParamDispatcher::OnParamChanged(int inParamId, float inValue)
{
    // The first test matters while there is no master: an incoming id that converts to kNoParamId
    // would otherwise match.
    if (mMasterParamId == kNoParamId || static_cast<std::uint32_t>(inParamId) != mMasterParamId)
        return;
    // Tested before the value is recorded: a stored NaN would make the next step NaN too, and
    // clamp lets NaN through.
    if (std::isnan(inValue))
    {
        CLog::getInstance()->buildLog("gui", kLogWarning, kTag, GetListenerName(),
                                      " : a master value that is not a number is dropped");
        return;
    }
    const float previous = mLastMasterValue;
    mLastMasterValue = inValue;
    // A master linked to itself hears its own write again: that value is only recorded.
    if (mUpdating)
        return;
    // -1 lies outside 0..1 and stands for no recorded value, which gives no step. Otherwise a
    // master going from 0.5 to 0.75 moves a follower from 0.25 to 0.5, and one at 0.9 only to 1.0;
    // after such a clamp the old distance to the master is not restored.
    const float step = previous == -1.0f ? 0.0f : inValue - previous;
    // The setter puts the flag back on leaving the scope, also when a listener throws.
    const juce::ScopedValueSetter<bool> updating(mUpdating, true);
    // A follower's listeners may change the links meanwhile.
    const std::set<std::uint32_t> linked = mLinkedParamIds;
    for (std::uint32_t id : linked)
    {
        const float current = GetParameterController(id)->GetValue();
        const float target = std::clamp(mAbsoluteLink ? inValue : current + step, 0.0f, 1.0f);
        // Skips followers with nothing to do, such as one already at 1.0 when the master rises.
        if (target == current)
            continue;
        if (mUpdateMode == UpdateMode::kEmitSignal)
            (*mUpdateParamSignal)(static_cast<int>(id), target);
        else
            SetValue(id, true, target);
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
