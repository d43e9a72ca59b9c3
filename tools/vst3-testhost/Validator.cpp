/*
 * Checks a loaded plug-in against a set of host rules and collects broken ones as findings instead
 * of stopping at the first. CheckPlugin drives the run: it checks the parameter list, asks for a
 * mono arrangement and checks the list again, then tests the state round trip and the persistence
 * of host values. These steps share one live host, so an accepted mono configuration stays in
 * effect for the later ones. State is read into strings through ReadState and handed back through
 * StreamOf.
 */
#include "tools/vst3-testhost/Validator.h"
#include "tools/vst3-testhost/StateStream.h"

#include "pluginterfaces/vst/ivstunits.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace Vst3TestHost
{

using namespace Steinberg;

namespace
{

std::string Named(const ParameterDesc& inParameter)
{
    return "parameter " + std::to_string(inParameter.mId) + " \"" + inParameter.mTitle + "\"";
}

// The bytes of one getState call; false when the object keeps no state (kNotImplemented).
template <class StateOwner>
bool ReadState(StateOwner* inOwner, std::string& outBytes, tresult& outResult)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    // IComponent and IEditController each declare getState on their own, without a common base for
    // it, hence the template.
    outResult = inOwner->getState(stream);
    // outBytes stays untouched on this path. Callers look at outResult to tell an object without
    // state from one whose getState failed.
    if (outResult != kResultOk)
        return false;
    outBytes.assign(stream->getData(), static_cast<std::size_t>(stream->getSize()));
    return true;
}

// Snapshot of the controller's normalised values, keyed by id and not by index, so two snapshots
// still match up if the plug-in reorders its list. Entries whose info cannot be read are left out,
// and a repeated id takes one slot.
std::map<Vst::ParamID, Vst::ParamValue> Values(Vst::IEditController& inController)
{
    std::map<Vst::ParamID, Vst::ParamValue> values;
    for (int32 i = 0; i < inController.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        if (inController.getParameterInfo(i, info) == kResultOk)
            values[info.id] = inController.getParamNormalized(info.id);
    }
    return values;
}

}  // namespace

std::vector<CheckFinding> CheckParameterList(const std::vector<ParameterDesc>& inParameters,
                                             const std::set<Vst::UnitID>& inUnitIds)
{
    std::vector<CheckFinding> findings;
    std::set<Vst::ParamID> ids;
    int bypasses = 0;
    // The tests are independent of each other, so one parameter can produce several findings.
    for (const ParameterDesc& parameter : inParameters)
    {
        // Ids with the top bit set are negative for hosts that read them as signed.
        if (parameter.mId >= 0x80000000u)
            findings.push_back({"id", Named(parameter) + ": negative id"});
        // insert reports false for an id already present, so the finding names the second and
        // later users of an id, not the first.
        if (!ids.insert(parameter.mId).second)
            findings.push_back({"id", Named(parameter) + ": id used twice"});
        if (parameter.mTitle.empty())
            findings.push_back({"title", Named(parameter) + ": empty title"});
        if (parameter.mStepCount < 0)
            findings.push_back({"steps", Named(parameter) + ": step count " + std::to_string(parameter.mStepCount)});
        // The negated range test also catches NaN, for which both comparisons are false.
        if (!(parameter.mDefault >= 0.0 && parameter.mDefault <= 1.0))
            findings.push_back({"default", Named(parameter) + ": default " + std::to_string(parameter.mDefault)});
        if (inUnitIds.count(parameter.mUnitId) == 0)
            findings.push_back({"unit", Named(parameter) + ": unknown unit " + std::to_string(parameter.mUnitId)});
        if ((parameter.mFlags & Vst::ParameterInfo::kIsReadOnly) && (parameter.mFlags & Vst::ParameterInfo::kCanAutomate))
            findings.push_back({"read-only", Named(parameter) + ": read-only and automatable"});
        if (parameter.mFlags & Vst::ParameterInfo::kIsBypass)
            ++bypasses;
    }
    if (bypasses > 1)
        findings.push_back({"bypass", std::to_string(bypasses) + " parameters flagged as bypass"});
    return findings;
}

std::vector<CheckFinding> CheckStepDefaults(const std::vector<ParameterDesc>& inParameters)
{
    // Defaults travel as single-precision values inside a plug-in: k / steps computed in floats
    // is a step.
    constexpr double kTolerance = 1.0e-6;
    std::vector<CheckFinding> findings;
    for (const ParameterDesc& parameter : inParameters)
    {
        if (parameter.mStepCount <= 0 || !(parameter.mDefault >= 0.0 && parameter.mDefault <= 1.0))
            continue;  // continuous, or a "steps" or "default" finding of the list already
        const double steps = static_cast<double>(parameter.mStepCount);
        // With 4 steps a default of 0.3 becomes round(1.2) / 4 = 0.25, which is 0.05 off and gets
        // reported. With 3 steps a default of 1/3 held as a float is only about 1e-8 off and
        // passes.
        const double kept = std::round(parameter.mDefault * steps) / steps;
        if (std::abs(kept - parameter.mDefault) > kTolerance)
            findings.push_back({"step-default", Named(parameter) + ": default " + std::to_string(parameter.mDefault) +
                                                    " lies between two of its " + std::to_string(parameter.mStepCount) +
                                                    " steps; a host keeps it as " + std::to_string(kept)});
    }
    return findings;
}

std::vector<CheckFinding> CheckState(PluginHost& ioHost)
{
    std::vector<CheckFinding> findings;
    Vst::IComponent* component = ioHost.GetComponent();
    Vst::IEditController* controller = ioHost.GetController();
    std::string componentBytes;
    std::string controllerBytes;
    tresult result = kResultOk;
    bool componentState = false;
    bool controllerState = false;
    if (component)
    {
        std::string again;
        componentState = ReadState(component, componentBytes, result);
        // The second read happens only after a successful first one, and a second read that fails
        // counts the same as differing bytes.
        if (componentState && (!ReadState(component, again, result) || again != componentBytes))
            findings.push_back({"state", "the component's getState gives other bytes the second time"});
        else if (!componentState && result != kNotImplemented)
            findings.push_back({"state", "the component's getState failed: " + std::to_string(result)});
    }
    if (controller)
    {
        std::string again;
        controllerState = ReadState(controller, controllerBytes, result);
        if (controllerState && (!ReadState(controller, again, result) || again != controllerBytes))
            findings.push_back({"state", "the controller's getState gives other bytes the second time"});
        else if (!controllerState && result != kNotImplemented)
            findings.push_back({"state", "the controller's getState failed: " + std::to_string(result)});
    }
    // Without a controller there are no parameter values to compare, so setState is not tried on
    // the component either. Findings made so far are still returned.
    if (!controller || (!componentState && !controllerState))
        return findings;

    // Has to be taken before the first setState, as it is the reference for the comparison below.
    const auto before = Values(*controller);
    if (componentState)
    {
        // The component gets its state first and the controller is then told the same bytes. Each
        // call gets a new stream because reading moves the position, and a second reader of the
        // same stream would start at its end.
        if (component->setState(StreamOf(componentBytes)) != kResultOk)
            findings.push_back({"state", "the component refuses its own state"});
        if (controller->setComponentState(StreamOf(componentBytes)) != kResultOk)
            findings.push_back({"state", "the controller refuses the component's state"});
    }
    if (controllerState && controller->setState(StreamOf(controllerBytes)) != kResultOk)
        findings.push_back({"state", "the controller refuses its own state"});
    // Values are read again only after pumping, so changes that the plug-in delivers late through
    // messages are part of the comparison.
    ioHost.PumpMessages(50);
    const auto after = Values(*controller);
    for (const auto& [id, value] : before)
    {
        // Goes through the earlier snapshot only: a parameter that has vanished is reported, one
        // that has newly appeared is not. The comparison is exact, without a tolerance.
        const auto found = after.find(id);
        if (found == after.end() || found->second != value)
            findings.push_back({"state", "parameter " + std::to_string(id) + " changed across setState(getState())"});
    }
    return findings;
}

namespace
{

// One block with the parameter at inValue from its first frame, the run loop left alone.
bool ProcessOneBlock(PluginHost& ioHost, Vst::ParamID inId, double inValue)
{
    RenderRequest request;
    // 256 frames at most, and fewer when the host is configured for smaller blocks: a maximum of
    // 64 gives one block of 64.
    request.mFrames = std::min<int32>(ioHost.GetConfig().mMaxBlockSize, 256);
    request.mBlockSizes = {static_cast<int32>(request.mFrames)};
    request.mAutomation = {{0, inId, inValue}};
    // Serving the loop here would give the plug-in a chance to carry the value into its state
    // later, and the test is about the state right after the block.
    request.mServeRunLoop = false;
    const RenderResult result = ioHost.Render(request);
    return result.mCompleted && result.mFailedCalls == 0;
}

// Sets and processes one value, reads both states, moves the parameter to the opposite end, loads
// the states and reads the value back. Returns the first failure, or nullopt when the saved value
// came back. The parameter's earlier value is not put back.
std::optional<CheckFinding> CheckValuePersists(PluginHost& ioHost, const ParameterDesc& inParameter)
{
    Vst::IComponent* component = ioHost.GetComponent();
    Vst::IEditController* controller = ioHost.GetController();
    const std::string name = Named(inParameter);
    // Two values the parameter can hold exactly: its ends, or its first and last step.
    const double saved = inParameter.mDefault < 0.5 ? 1.0 : 0.0;
    // A default of 0.2 gives saved 1 and changed 0; a default of 0.5 or more gives saved 0 and
    // changed 1. The saved value thus differs from the default, so a plug-in that merely resets
    // itself on loading does not pass.
    const double changed = 1.0 - saved;
    // As the host's edit and its next block carry it.
    auto setAndProcess = [&](double inValue) {
        return controller->setParamNormalized(inParameter.mId, inValue) == kResultOk &&
               ProcessOneBlock(ioHost, inParameter.mId, inValue);
    };
    auto failed = [&](double inValue) {
        return CheckFinding{"persistence", name + ": setting or processing " + std::to_string(inValue) + " failed"};
    };

    if (!setAndProcess(saved))
        return failed(saved);
    // Both states have to be read while the parameter is still at the saved value, before the next
    // setAndProcess.
    std::string componentBytes;
    std::string controllerBytes;
    tresult result = kResultOk;
    const bool componentState = ReadState(component, componentBytes, result);
    const bool controllerState = ReadState(controller, controllerBytes, result);

    if (!setAndProcess(changed))
        return failed(changed);
    // The results of the load calls are not looked at: a refused load shows up below as a value
    // that was not restored. If neither object keeps a state, nothing is loaded and the value read
    // back is what the change left.
    if (componentState)
    {
        component->setState(StreamOf(componentBytes));
        controller->setComponentState(StreamOf(componentBytes));
    }
    if (controllerState)
        controller->setState(StreamOf(controllerBytes));
    const double restored = controller->getParamNormalized(inParameter.mId);
    // An exact comparison works because 0 and 1 are represented exactly in both float and double.
    if (restored != saved)
        return CheckFinding{"persistence", name + ": saved at " + std::to_string(saved) + ", restored as " +
                                               std::to_string(restored)};
    return std::nullopt;
}

}  // namespace

std::vector<CheckFinding> CheckHostValuesPersist(PluginHost& ioHost)
{
    std::vector<CheckFinding> findings;
    // CheckValuePersists uses both pointers without testing them, so this test is its
    // precondition.
    if (!ioHost.GetController() || !ioHost.GetComponent())
        return findings;
    if (!ioHost.IsProcessing() && !ioHost.Start())
    {
        findings.push_back({"persistence", "processing does not start: " + ioHost.GetLastError()});
        return findings;
    }
    // The iterators below point into this local vector, so it has to live until both tests have
    // run.
    const std::vector<ParameterDesc> parameters = ioHost.GetParameters();
    auto writable = [](const ParameterDesc& inParameter) {
        return (inParameter.mFlags & Vst::ParameterInfo::kIsReadOnly) == 0;
    };
    // A stepped bypass is fine here, since 0 and 1 are its first and last step.
    const auto bypass = std::find_if(parameters.begin(), parameters.end(), [&](const ParameterDesc& inParameter) {
        return writable(inParameter) && (inParameter.mFlags & Vst::ParameterInfo::kIsBypass) != 0;
    });
    // Excluding the bypass flag keeps the two searches from choosing the same parameter.
    const auto ordinary = std::find_if(parameters.begin(), parameters.end(), [&](const ParameterDesc& inParameter) {
        return writable(inParameter) && inParameter.mStepCount == 0 &&
               (inParameter.mFlags & Vst::ParameterInfo::kCanAutomate) != 0 &&
               (inParameter.mFlags & Vst::ParameterInfo::kIsBypass) == 0;
    });
    // A search without a match yields end(), which is skipped, so a plug-in with neither kind of
    // parameter gets no finding.
    for (auto parameter : {bypass, ordinary})
        if (parameter != parameters.end())
            if (auto finding = CheckValuePersists(ioHost, *parameter))
                findings.push_back(std::move(*finding));
    return findings;
}

std::vector<CheckFinding> CheckPlugin(PluginHost& ioHost, int inPumpMs)
{
    std::set<Vst::UnitID> units;
    FUnknownPtr<Vst::IUnitInfo> unitInfo(ioHost.GetController());
    if (unitInfo)
    {
        // A unit whose info cannot be read is not added, so parameters that refer to it are
        // reported as having an unknown unit.
        for (int32 i = 0; i < unitInfo->getUnitCount(); ++i)
        {
            Vst::UnitInfo unit{};
            if (unitInfo->getUnitInfo(i, unit) == kResultOk)
                units.insert(unit.id);
        }
    }
    else
    {
        // Without the unit interface only the root unit counts as known, and a parameter in
        // another unit is reported.
        units.insert(Vst::kRootUnitId);
    }
    std::vector<CheckFinding> findings = CheckParameterList(ioHost.GetParameters(), units);
    // The loop keeps the returned temporary vector alive until it ends, which is what allows
    // moving its elements out.
    for (CheckFinding& finding : CheckStepDefaults(ioHost.GetParameters()))
        findings.push_back(std::move(finding));

    // A mono arrangement may make parameters read-only: the rules hold again afterwards.
    ProcessConfig mono = ioHost.GetConfig();
    mono.mChannels = 1;
    // A refusal is a finding of its own and does not end the check: the state and persistence
    // tests still run.
    if (!ioHost.Configure(mono))
    {
        findings.push_back({"mono", "the mono arrangement is refused: " + ioHost.GetLastError()});
    }
    else
    {
        // Gives the plug-in time to update its parameters for the new arrangement before the list
        // is read again.
        ioHost.PumpMessages(inPumpMs);
        for (CheckFinding& finding : CheckParameterList(ioHost.GetParameters(), units))
        {
            // A rule broken in both arrangements is listed twice, and the suffix tells the two
            // apart.
            finding.mText += " (after the mono arrangement)";
            findings.push_back(std::move(finding));
        }
    }
    for (CheckFinding& finding : CheckState(ioHost))
        findings.push_back(std::move(finding));
    // This test may start processing and leaves the parameters it used at other values, which the
    // checks before it do not get to see.
    for (CheckFinding& finding : CheckHostValuesPersist(ioHost))
        findings.push_back(std::move(finding));
    return findings;
}

}  // namespace Vst3TestHost
