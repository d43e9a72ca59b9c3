#pragma once

#include <cmath>

namespace dsp
{

// Two channels' values side by side: each arithmetic operation acts on both lanes with the same
// IEEE double arithmetic as on one double, so a section run on a pair gives the results of two
// separate runs. Interleaving the channels this way halves the cost of the recursions, whose
// chains of dependent operations bound the speed of a channel.
typedef double Double2 __attribute__((vector_size(16)));

template <typename V>
struct LaneTraits;

template <>
struct LaneTraits<double>
{
    static constexpr int kCount = 1;
};

template <>
struct LaneTraits<Double2>
{
    static constexpr int kCount = 2;
};

// How many channels a value of V carries.
template <typename V>
constexpr int kLaneCount = LaneTraits<V>::kCount;

// A value from one double per lane, given by inValueOf(lane).
template <typename V, typename ValueOf>
inline V gatherLanes(ValueOf inValueOf)
{
    if constexpr (LaneTraits<V>::kCount == 1)
        return inValueOf(0);
    else
        return V{inValueOf(0), inValueOf(1)};
}

template <typename V>
inline V splatLanes(double inValue)
{
    return gatherLanes<V>([&](int) { return inValue; });
}

inline double absLanes(double inValue)
{
    return std::fabs(inValue);
}

inline Double2 absLanes(Double2 inValue)
{
    // Clears the sign bits, as fabs does (a NaN stays a NaN).
    typedef long long Int2 __attribute__((vector_size(16)));
    const Int2 magnitude = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL};
    return reinterpret_cast<Double2>(reinterpret_cast<Int2>(inValue) & magnitude);
}

// Each lane rounded to single precision and widened again. Done on the whole vector: g++ 12
// drops a (double)(float) round trip written per element of a vector being built.
inline double roundLanesToFloat(double inValue)
{
    return static_cast<double>(static_cast<float>(inValue));
}

inline Double2 roundLanesToFloat(Double2 inValue)
{
    typedef float Float2 __attribute__((vector_size(8)));
    return __builtin_convertvector(__builtin_convertvector(inValue, Float2), Double2);
}

// Whether a comparison holds in every lane.
inline bool allLanes(bool inCondition)
{
    return inCondition;
}

template <typename Mask>
inline bool allLanes(Mask inCondition)
{
    return inCondition[0] != 0 && inCondition[1] != 0;
}

// Whether one glide step c + (t - c) a leaves c as it is in every lane. It then does so for good:
// the step is a function of c and t alone, so a glide that has come to rest (within one step of
// its target, where the step rounds away) can be skipped without changing the result.
template <typename V>
inline bool glideIsAtRest(V inCurrent, V inTarget, double inAlpha)
{
    return allLanes(inCurrent + (inTarget - inCurrent) * inAlpha == inCurrent);
}

inline double laneOf(double inValue, int)
{
    return inValue;
}

inline double laneOf(Double2 inValue, int inLane)
{
    return inValue[inLane];
}

// Runs sections in series over one row per lane, from inRows to outRows (which may be the
// same): each sample passes through every runner in turn. A runner has V step(V x) per sample
// and store() at the end. Running a few sections in one loop lets their recursions overlap.
template <typename V, typename... Runners>
inline void runLanes(const double* const* inRows, double* const* outRows, int inCount, Runners&... ioRunners)
{
    constexpr int kLanes = LaneTraits<V>::kCount;
    for (int i = 0; i < inCount; ++i)
    {
        V x = gatherLanes<V>([&](int k) { return inRows[k][i]; });
        ((x = ioRunners.step(x)), ...);
        for (int k = 0; k < kLanes; ++k)
            outRows[k][i] = laneOf(x, k);
    }
    (ioRunners.store(), ...);
}

} // namespace dsp
