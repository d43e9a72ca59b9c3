#pragma once

#include <cmath>
#include <tuple>
#include <type_traits>
#include <utility>

// Every function that takes or returns a lane value is inlined into its caller: the wider lane
// types exist only inside kernels compiled for their instruction set (target attributes), and a
// call that passed one by value between such a kernel and code built for the baseline would
// disagree on where the value goes. The engine builds without -Wpsabi for the same reason. So is
// every function that holds lane values (runLanes, the runners' constructors): flatten alone has
// been seen to leave such a call out of line, compiled for the baseline, several times slower.
#define DSP_LANES_INLINE inline __attribute__((always_inline))
#define DSP_LANES_LAMBDA __attribute__((always_inline))

namespace dsp
{

template <typename Function, int... I>
DSP_LANES_INLINE void staticFor(Function&& inFunction, std::integer_sequence<int, I...>)
{
    (inFunction(std::integral_constant<int, I>()), ...);
}

// Calls inFunction(std::integral_constant<int, i>) for i = 0 .. N - 1, unrolled.
template <int N, typename Function>
DSP_LANES_INLINE void staticFor(Function&& inFunction)
{
    staticFor(inFunction, std::make_integer_sequence<int, N>());
}

// Channels' values side by side: each arithmetic operation acts on every lane with the same
// IEEE double arithmetic as on one double, so a section run on lanes gives the results of
// separate runs. Interleaving channels (or sections, see dsp_BiquadCascade.h) this way spreads
// the recursions, whose chains of dependent operations bound the speed of a channel.
typedef double Double2 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));
typedef double Double8 __attribute__((vector_size(64)));

// How many channels a value of V (double or one of the vectors) carries.
template <typename V>
constexpr int kLaneCount = static_cast<int>(sizeof(V) / sizeof(double));

namespace detail
{

template <typename V, typename ValueOf, int... K>
DSP_LANES_INLINE V gatherLanes(ValueOf& inValueOf, std::integer_sequence<int, K...>)
{
    return V{inValueOf(K)...};
}

} // namespace detail

// A value from one double per lane, given by inValueOf(lane).
template <typename V, typename ValueOf>
DSP_LANES_INLINE V gatherLanes(ValueOf inValueOf)
{
    if constexpr (kLaneCount<V> == 1)
        return inValueOf(0);
    else
        return detail::gatherLanes<V>(inValueOf, std::make_integer_sequence<int, kLaneCount<V>>());
}

template <typename V>
DSP_LANES_INLINE V splatLanes(double inValue)
{
    return gatherLanes<V>([&](int) { return inValue; });
}

// A value of V from consecutive doubles, and back, at a boundary of V's size: whole-register
// moves. The compiler splits a copy through unaligned vectors into halves, and a register
// loaded at once from halves just stored waits for them to reach the cache.
template <typename V>
DSP_LANES_INLINE V loadLanes(const double* inValues)
{
    return *reinterpret_cast<const V*>(__builtin_assume_aligned(inValues, sizeof(V)));
}

template <typename V>
DSP_LANES_INLINE void storeLanes(double* outValues, V inValue)
{
    *reinterpret_cast<V*>(__builtin_assume_aligned(outValues, sizeof(V))) = inValue;
}

// The comparison result of two values of V: bool, or a vector of 64-bit masks.
template <typename V>
using LaneMask = decltype(V() < V());

template <typename V>
DSP_LANES_INLINE V absLanes(V inValue)
{
    if constexpr (kLaneCount<V> == 1)
    {
        return std::fabs(inValue);
    }
    else
    {
        // Clears the sign bits, as fabs does (a NaN stays a NaN).
        using Bits = LaneMask<V>;
        const Bits magnitude = Bits{} + 0x7fffffffffffffffLL;
        return reinterpret_cast<V>(reinterpret_cast<Bits>(inValue) & magnitude);
    }
}

// Each lane rounded to single precision and widened again. Done on the whole vector: g++ 12
// drops a (double)(float) round trip written per element of a vector being built.
template <typename V>
DSP_LANES_INLINE V roundLanesToFloat(V inValue)
{
    if constexpr (kLaneCount<V> == 1)
    {
        return static_cast<double>(static_cast<float>(inValue));
    }
    else
    {
        typedef float Floats __attribute__((vector_size(sizeof(V) / 2)));
        return __builtin_convertvector(__builtin_convertvector(inValue, Floats), V);
    }
}

// Whether a comparison holds in every lane.
DSP_LANES_INLINE bool allLanes(bool inCondition)
{
    return inCondition;
}

namespace detail
{

template <typename Mask, int... L>
DSP_LANES_INLINE auto andOfHalves(Mask inMask, std::integer_sequence<int, L...>)
{
    return __builtin_shufflevector(inMask, inMask, L...)
           & __builtin_shufflevector(inMask, inMask, (L + static_cast<int>(sizeof...(L)))...);
}

} // namespace detail

// The halves folded together until one pair is left: a few vector operations, no test per lane.
template <typename Mask>
DSP_LANES_INLINE bool allLanes(Mask inCondition)
{
    constexpr int kLanes = static_cast<int>(sizeof(Mask) / sizeof(inCondition[0]));
    if constexpr (kLanes == 2)
        return (inCondition[0] & inCondition[1]) != 0;
    else
        return allLanes(detail::andOfHalves(inCondition, std::make_integer_sequence<int, kLanes / 2>()));
}

// Whether one glide step c + (t - c) a leaves c as it is in every lane. It then does so for good:
// the step is a function of c and t alone, so a glide that has come to rest (within one step of
// its target, where the step rounds away) can be skipped without changing the result.
template <typename V>
DSP_LANES_INLINE bool glideIsAtRest(V inCurrent, V inTarget, double inAlpha)
{
    return allLanes(inCurrent + (inTarget - inCurrent) * inAlpha == inCurrent);
}

// A glide c + (t - c) a per sample in closed form, for the kernels whose registers cannot hold
// every gliding coefficient from one sample to the next: n steps from c0, c = t + (c0 - t) p with
// p = (1 - a)^n, one multiply-add from values fixed for the block (inOffset = c0 - t), so that no
// coefficient is carried from sample to sample. It rounds differently from the steps, by a few
// units in the last place of c.
template <typename V>
DSP_LANES_INLINE V glideAfter(V inOffset, V inTarget, V inPower)
{
    return inOffset * inPower + inTarget;
}

template <typename V>
DSP_LANES_INLINE double laneOf(V inValue, int inLane)
{
    if constexpr (kLaneCount<V> == 1)
        return inValue;
    else
        return inValue[inLane];
}

// A runner whose output lags its input by kSkew steps (a wavefront, see dsp_BiquadCascade.h).
template <typename Runner, typename = void>
struct RunnerSkew : std::integral_constant<int, 0>
{
};

template <typename Runner>
struct RunnerSkew<Runner, std::void_t<decltype(Runner::kSkew)>> : std::integral_constant<int, Runner::kSkew>
{
};

// A runner with glides says whether all of them are at rest for the block (atRest()), and has
// its steps as templates on inSettled: set, they are compiled without the glides, which the
// runner then skips with no test per sample. runLanes takes that form where every runner of a
// loop is at rest, so that a settled block costs what fixed coefficients cost.
template <typename Runner, typename = void>
struct RunnerGlides : std::false_type
{
};

template <typename Runner>
struct RunnerGlides<Runner, std::void_t<decltype(std::declval<const Runner&>().atRest())>> : std::true_type
{
};

template <typename Runner>
DSP_LANES_INLINE bool runnerAtRest(const Runner& inRunner)
{
    if constexpr (RunnerGlides<Runner>::value)
        return inRunner.atRest();
    else
        return true;
}

// One step of a runner, settled (see RunnerGlides) or not.
template <bool inSettled, typename V, typename Runner>
DSP_LANES_INLINE V stepOf(Runner& ioRunner, V inX)
{
    if constexpr (RunnerGlides<Runner>::value)
        return ioRunner.template step<inSettled>(inX);
    else
        return ioRunner.step(inX);
}

// One step of a runner on sample inIndex of a block of inCount samples, at the block's ragged
// ends: a runner without skew passes what holds no sample of the block and keeps its state; a
// skewed one decides per lane (stepWithin).
template <bool inSettled, typename V, typename Runner>
DSP_LANES_INLINE V stepWithin(Runner& ioRunner, V inX, int inIndex, int inCount)
{
    if constexpr (RunnerSkew<Runner>::value > 0)
        return ioRunner.template stepWithin<inSettled>(inX, inIndex, inCount);
    else
        return inIndex >= 0 && inIndex < inCount ? stepOf<inSettled>(ioRunner, inX) : inX;
}

// The same where the sections (a runner without skew has one) that hold a sample of the block are
// known at compile time: inFirst to inLast, none when inFirst > inLast.
template <int inFirst, int inLast, bool inSettled, typename V, typename Runner>
DSP_LANES_INLINE V stepSections(Runner& ioRunner, V inX)
{
    if constexpr (inFirst > inLast || inFirst > RunnerSkew<Runner>::value || inLast < 0)
        return inX;
    else if constexpr (RunnerSkew<Runner>::value > 0)
        return ioRunner.template stepSections<inFirst, inLast, inSettled>(inX);
    else
        return stepOf<inSettled>(ioRunner, inX);
}

// Runners in series one sample behind those before them in a loop (a wavefront of two steps,
// see RunnerSkew): their work on a sample needs nothing of the step in which the sample comes,
// so the processor overlaps it with the work before, where in step with it a sample's whole
// chain of operations had to be in flight at once.
template <typename V, typename... Runners>
class LaggingRunners
{
public:
    static constexpr int kSkew = 1;

    DSP_LANES_INLINE explicit LaggingRunners(Runners&... ioRunners) : mRunners(ioRunners...), mHeld() {}

    DSP_LANES_INLINE bool atRest() const
    {
        return std::apply([](const auto&... inRunner) DSP_LANES_LAMBDA { return (runnerAtRest(inRunner) && ...); },
                          mRunners);
    }

    template <bool inSettled = false>
    DSP_LANES_INLINE V step(V inX)
    {
        const V y = stepRunners<inSettled>(mHeld);
        mHeld = inX;
        return y;
    }

    template <bool inSettled = false>
    DSP_LANES_INLINE V stepWithin(V inX, int inIndex, int inCount)
    {
        const V y = inIndex - 1 >= 0 && inIndex - 1 < inCount ? stepRunners<inSettled>(mHeld) : inX;
        if (inIndex >= 0 && inIndex < inCount)
            mHeld = inX;
        return y;
    }

    // Section 0 takes the sample in, section 1 runs the runners on the one before.
    template <int inFirst, int inLast, bool inSettled = false>
    DSP_LANES_INLINE V stepSections(V inX)
    {
        V y = inX;
        if constexpr (inFirst <= 1 && inLast >= 1)
            y = stepRunners<inSettled>(mHeld);
        if constexpr (inFirst <= 0 && inLast >= 0)
            mHeld = inX;
        return y;
    }

    DSP_LANES_INLINE void store()
    {
        std::apply([](auto&... ioRunner) DSP_LANES_LAMBDA { (ioRunner.store(), ...); }, mRunners);
    }

private:
    template <bool inSettled>
    DSP_LANES_INLINE V stepRunners(V inX)
    {
        return stepRunners<inSettled>(inX, std::index_sequence_for<Runners...>());
    }

    template <bool inSettled, std::size_t... I>
    DSP_LANES_INLINE V stepRunners(V inX, std::index_sequence<I...>)
    {
        ((inX = stepOf<inSettled>(std::get<I>(mRunners), inX)), ...);
        return inX;
    }

    std::tuple<Runners&...> mRunners;
    V mHeld;
};

// Two runners without skew in series as one, for a place that takes a single runner. At rest
// only where both are.
template <typename First, typename Second>
struct SeriesRunner
{
    static_assert(RunnerSkew<First>::value == 0 && RunnerSkew<Second>::value == 0, "runners in step");

    First& mFirst;
    Second& mSecond;

    DSP_LANES_INLINE bool atRest() const { return runnerAtRest(mFirst) && runnerAtRest(mSecond); }

    template <bool inSettled = false, typename V>
    DSP_LANES_INLINE V step(V inX)
    {
        return stepOf<inSettled>(mSecond, stepOf<inSettled>(mFirst, inX));
    }

    DSP_LANES_INLINE void store()
    {
        mFirst.store();
        mSecond.store();
    }
};

namespace detail
{

// Step inStep of the first kSkew of a block of at least kSkew samples, for runners whose first
// section lags the block's input by inOffset steps: sections 0 to inStep - inOffset are in.
template <int inStep, int inOffset, bool inSettled, typename V>
DSP_LANES_INLINE V enteringStep(V inX)
{
    return inX;
}

template <int inStep, int inOffset, bool inSettled, typename V, typename Runner, typename... Rest>
DSP_LANES_INLINE V enteringStep(V inX, Runner& ioRunner, Rest&... ioRest)
{
    const V x = stepSections<0, inStep - inOffset, inSettled>(ioRunner, inX);
    return enteringStep<inStep, inOffset + RunnerSkew<Runner>::value, inSettled>(x, ioRest...);
}

// Step inStep of the last kSkew, after the block's last sample went in: sections past
// inStep - inOffset are still at work.
template <int inStep, int inOffset, bool inSettled, typename V>
DSP_LANES_INLINE V leavingStep(V inX)
{
    return inX;
}

template <int inStep, int inOffset, bool inSettled, typename V, typename Runner, typename... Rest>
DSP_LANES_INLINE V leavingStep(V inX, Runner& ioRunner, Rest&... ioRest)
{
    constexpr int kFirst = inStep - inOffset + 1 > 0 ? inStep - inOffset + 1 : 0;
    const V x = stepSections<kFirst, RunnerSkew<Runner>::value, inSettled>(ioRunner, inX);
    return leavingStep<inStep, inOffset + RunnerSkew<Runner>::value, inSettled>(x, ioRest...);
}

// runLanes's loop, settled or not (see RunnerGlides).
template <bool inSettled, typename V, typename... Runners>
DSP_LANES_INLINE void runLanesAs(const double* const* inRows, double* const* outRows, int inCount,
                                 Runners&... ioRunners)
{
    constexpr int kLanes = kLaneCount<V>;
    constexpr int kSkew = (RunnerSkew<Runners>::value + ... + 0);
    auto load = [&](int i) DSP_LANES_LAMBDA { return dsp::gatherLanes<V>([&](int k) { return inRows[k][i]; }); };
    auto store = [&](int i, V x) DSP_LANES_LAMBDA {
        for (int k = 0; k < kLanes; ++k)
            outRows[k][i] = laneOf(x, k);
    };
    auto raggedStep = [&](int t) {
        V x = t < inCount ? load(t) : V{};
        int index = t;
        ((x = stepWithin<inSettled>(ioRunners, x, index, inCount), index -= RunnerSkew<Runners>::value), ...);
        if (index >= 0)
            store(index, x);
    };

    if constexpr (kSkew > 0)
    {
        if (inCount < kSkew)
        {
            for (int t = 0; t < inCount + kSkew; ++t)
                raggedStep(t);
            return;
        }
        staticFor<kSkew>([&](auto inStep) DSP_LANES_LAMBDA {
            enteringStep<inStep, 0, inSettled>(load(inStep), ioRunners...);
        });
    }
    for (int t = kSkew; t < inCount; ++t)
    {
        V x = load(t);
        ((x = stepOf<inSettled>(ioRunners, x)), ...);
        store(t - kSkew, x);
    }
    if constexpr (kSkew > 0)
        staticFor<kSkew>([&](auto inStep) DSP_LANES_LAMBDA {
            store(inCount + inStep - kSkew, leavingStep<inStep, 0, inSettled>(V{}, ioRunners...));
        });
}

} // namespace detail

// Runs sections in series over one row per lane, from inRows to outRows (which may be the
// same): each sample passes through every runner in turn. A runner has V step(V x) per sample
// and store() at the end. Running a few sections in one loop lets their recursions overlap.
// Skewed runners make the loop run as many steps longer; its first and last steps, where some
// lanes hold no sample of the block, go through stepSections, or through stepWithin on a block
// shorter than the skew. Where every runner's glides are at rest, the loop runs without them.
template <typename V, typename... Runners>
DSP_LANES_INLINE void runLanes(const double* const* inRows, double* const* outRows, int inCount, Runners&... ioRunners)
{
    if ((runnerAtRest(ioRunners) && ...))
        detail::runLanesAs<true, V>(inRows, outRows, inCount, ioRunners...);
    else
        detail::runLanesAs<false, V>(inRows, outRows, inCount, ioRunners...);
    (ioRunners.store(), ...);
}

} // namespace dsp
