// juce-host: loads a VST3 bundle through JUCE's own hosting (juce::VST3PluginFormat), as
// JUCE-based hosts do, and runs the steps of the table below against it.
//
//   juce-host <bundle.vst3> [--steps <name>,...|all] [--seed <n>] [--list]
//
// Without --steps it runs every step that needs no X display. Exits 1 when a step has a finding.

#include "tools/juce-host/Steps.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace
{

using namespace JuceHost;

struct Step
{
    // Matched exactly against the names given to --steps, and printed in the list and the summary.
    const char* mName;
    bool mNeedsDisplay;
    void (*mRun)(const StepContext&, Report&);
    const char* mWhat;
};

// The steps run in this order, whatever order --steps names them in; a name given twice still runs
// its step once.
constexpr Step kSteps[] = {
    {"open-release-cold", false, OpenReleaseCold,
     "20 instances, each in a JUCE session of its own: module loaded, opened, a block played, released, unloaded"},
    {"open-release-warm", false, OpenReleaseWarm, "20 instances opened, played and released, the module kept loaded"},
    {"state", false, StateRestoration,
     "random values saved, others set, the state loaded: every value read at once is the saved one (random, LINK "
     "on, M/S, after a preset file); again once the loop ran, and in a new instance"},
    {"programs", false, Programs, "the program list the host sees; a program's state given back changes nothing"},
    {"parameters", false, ParameterReadBack,
     "values set through the host's parameter objects read back; LINK on, what the host shows of the other channel"},
    {"automation", false, Automation,
     "automation from the audio thread at 44.1, 48 and 96 kHz in blocks of 1, 64, 511, 4096 and varying: output "
     "finite, no allocation in processBlock after the warm-up"},
    {"editor", true, EditorCycle, "the editor opened in a host window, resized, closed and reopened (X display)"},
};

int Usage()
{
    // Goes to stderr, and the exit code 2 keeps a wrong call apart from a step with findings,
    // which exits with 1.
    std::fprintf(stderr, "usage: juce-host <bundle.vst3> [--steps <name>,...|all] [--seed <n>] [--list]\n");
    return 2;
}

bool Chosen(const Step& inStep, const std::string& inSteps)
{
    if (inSteps.empty())
        return !inStep.mNeedsDisplay;
    if (inSteps == "all")
        return true;
    // The commas on both sides make only whole names match: ",state,editor," contains ",state,",
    // while "open-release" does not select "open-release-cold".
    return ("," + inSteps + ",").find(std::string(",") + inStep.mName + ",") != std::string::npos;
}

// Every name of a --steps list is a step of the table.
bool KnownSteps(const std::string& inSteps)
{
    // "all" counts only when it stands alone; in a list such as "all,state" it is looked up as a
    // step name and rejected.
    if (inSteps.empty() || inSteps == "all")
        return true;
    std::size_t start = 0;
    // The <= lets an empty name after a trailing comma be seen: for "state," the second pass
    // starts at 6, the size, finds "" and returns false.
    while (start <= inSteps.size())
    {
        // Without a further comma find returns npos, which min turns into the end of the string;
        // start then moves past the size and the loop ends.
        const std::size_t end = std::min(inSteps.find(',', start), inSteps.size());
        const std::string name = inSteps.substr(start, end - start);
        if (std::none_of(std::begin(kSteps), std::end(kSteps), [&](const Step& inStep) { return name == inStep.mName; }))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    StepContext context;
    // The default seed differs from run to run; --seed replaces it below.
    context.mSeed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::string steps;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // Takes effect as soon as it is reached, so it needs no bundle.
        if (argument == "--list")
        {
            for (const Step& step : kSteps)
                std::printf("%-18s %s\n", step.mName, step.mWhat);
            return 0;
        }
        // An option that lacks its value as the last argument fails these tests and ends in the
        // usage text through the "--" prefix test, as does a second bundle path.
        if (argument == "--steps" && i + 1 < argc)
            steps = argv[++i];
        else if (argument == "--seed" && i + 1 < argc)
            context.mSeed = std::strtoull(argv[++i], nullptr, 10);
        else if (argument.rfind("--", 0) == 0 || context.mBundle.isNotEmpty())
            return Usage();
        else
            context.mBundle = juce::File::getCurrentWorkingDirectory().getChildFile(argument).getFullPathName();
    }
    if (context.mBundle.isEmpty())
        return Usage();
    // Checked before anything runs, so that a mistyped name stops the program instead of silently
    // leaving a step out.
    if (!KnownSteps(steps))
        return Usage();

    // The seed is printed before the first step so that it is known even if the run dies midway.
    // The state, programs and parameters steps each start their own generator from it, so one of
    // them run alone with that seed draws the same values again.
    std::printf("juce-host: %s, seed %llu (--seed to repeat)\n", context.mBundle.toRawUTF8(),
                static_cast<unsigned long long>(context.mSeed));
    std::fflush(stdout);
    struct Outcome
    {
        const Step* mStep;
        std::size_t mFailures;
        double mSeconds;
    };
    // The pointers in the outcomes refer to rows of the static table and so stay valid for the
    // summary.
    std::vector<Outcome> outcomes;
    for (const Step& step : kSteps)
    {
        if (!Chosen(step, steps))
            continue;
        std::printf("step %s: %s\n", step.mName, step.mWhat);
        std::fflush(stdout);
        // Made outside the try block, so findings from before an exception are kept; the exception
        // adds one more and the next step still runs.
        Report report(step.mName);
        const auto start = std::chrono::steady_clock::now();
        try
        {
            step.mRun(context, report);
        }
        catch (const std::exception& e)
        {
            report.Fail(std::string("stopped: ") + e.what());
        }
        outcomes.push_back({&step, report.Failures(),
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()});
    }
    if (outcomes.empty())
        return Usage();

    // The column widths match those of the rows below; a change to one needs the other.
    std::printf("\n%-18s %-6s %8s %8s\n", "step", "result", "findings", "seconds");
    bool failed = false;
    for (const Outcome& outcome : outcomes)
    {
        failed = failed || outcome.mFailures > 0;
        std::printf("%-18s %-6s %8zu %8.1f\n", outcome.mStep->mName, outcome.mFailures > 0 ? "FAIL" : "ok",
                    outcome.mFailures, outcome.mSeconds);
    }
    return failed ? 1 : 0;
}
