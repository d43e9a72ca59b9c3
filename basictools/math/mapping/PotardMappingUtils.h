#pragma once

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Corvane {
namespace MappingTools {

// A knob taper: maps a knob position (0 to 1) to a curve value and back. Curves are shared
// through a per-module cache, keyed by the tag they were created from.
class IPotardMapping
{
public:
    explicit IPotardMapping(std::string inName) : mName(std::move(inName)) {}
    virtual ~IPotardMapping() = default;

    virtual float Forward(float inPosition) const = 0;
    virtual float Inverse(float inValue) const = 0;
    // A direct curve maps straight to plain values, without the mapping's range.
    virtual bool IsDirect() const { return false; }

    const std::string mName;

protected:
    // Positions outside 0 to 1, and NaN, must not reach a formula or a table index.
    static float ClampUnit(float inValue)
    {
        if (std::isnan(inValue))
            return 0.f;
        return std::min(std::max(inValue, 0.f), 1.f);
    }
};

class LinearPotardMapping : public IPotardMapping
{
public:
    using IPotardMapping::IPotardMapping;
    float Forward(float inPosition) const override { return ClampUnit(inPosition); }
    float Inverse(float inValue) const override { return ClampUnit(inValue); }
};

// Audio taper polynomial. It rises monotonically over 0 to 1, so its inverse is found by
// bisection to the precision of a float.
class PotAMapping : public IPotardMapping
{
public:
    using IPotardMapping::IPotardMapping;
    float Forward(float inPosition) const override;
    float Inverse(float inValue) const override;
};

// Piecewise-linear curve through values at equally spaced positions; the values must rise.
class TablePotardMapping : public IPotardMapping
{
public:
    TablePotardMapping(std::string inName, const float* inTable, int inSize)
        : IPotardMapping(std::move(inName)), mTable(inTable), mSize(inSize)
    {
    }
    float Forward(float inPosition) const override;
    float Inverse(float inValue) const override;

private:
    const float* mTable;
    int mSize;
};

// Envelope times in milliseconds, 11 to 40000.
class EnveloppeTimeMapping : public TablePotardMapping
{
public:
    explicit EnveloppeTimeMapping(std::string inName);
};

// Mixer times in milliseconds, 0 to 40525.
class MixerTimeMapping : public TablePotardMapping
{
public:
    explicit MixerTimeMapping(std::string inName);
};

// Meter needle: its inverse places a level (0 = 0 dB, 1 = -60 dB) on the meter scale.
class VuMeterMapping : public IPotardMapping
{
public:
    using IPotardMapping::IPotardMapping;
    float Forward(float inPosition) const override { return ClampUnit(inPosition) == 1.f ? 1.f : 0.f; }
    float Inverse(float inValue) const override;
};

class PolynomialPotardMapping : public IPotardMapping
{
public:
    PolynomialPotardMapping(std::string inName, float inOrder) : IPotardMapping(std::move(inName)), mOrder(inOrder) {}
    float Forward(float inPosition) const override { return std::pow(ClampUnit(inPosition), mOrder); }
    float Inverse(float inValue) const override { return std::pow(ClampUnit(inValue), 1.f / mOrder); }

private:
    float mOrder;
};

class InvPolynomialPotardMapping : public IPotardMapping
{
public:
    InvPolynomialPotardMapping(std::string inName, float inOrder) : IPotardMapping(std::move(inName)), mOrder(inOrder)
    {
    }
    float Forward(float inPosition) const override { return 1.f - std::pow(1.f - ClampUnit(inPosition), mOrder); }
    float Inverse(float inValue) const override { return 1.f - std::pow(1.f - ClampUnit(inValue), 1.f / mOrder); }

private:
    float mOrder;
};

// k = 1 / (e^order - 1). Order 0 has no k: the exponential curves are then the straight line
// they tend to.
inline float ExpScale(float inOrder)
{
    return inOrder == 0.f ? 0.f : 1.f / (std::exp(inOrder) - 1.f);
}

// The order and its k, shared by the exponential curves.
class ExpScaledPotardMapping : public IPotardMapping
{
public:
    ExpScaledPotardMapping(std::string inName, float inOrder)
        : IPotardMapping(std::move(inName)), mOrder(inOrder), mK(ExpScale(inOrder))
    {
    }

protected:
    float mOrder;
    float mK;
};

class ExponentialPotardMapping : public ExpScaledPotardMapping
{
public:
    using ExpScaledPotardMapping::ExpScaledPotardMapping;
    float Forward(float inPosition) const override;
    float Inverse(float inValue) const override;
};

class BipolarExpPotardMapping : public ExpScaledPotardMapping
{
public:
    using ExpScaledPotardMapping::ExpScaledPotardMapping;
    float Forward(float inPosition) const override;
    float Inverse(float inValue) const override;
};

class BipolarPolynomialPotardMapping : public IPotardMapping
{
public:
    BipolarPolynomialPotardMapping(std::string inName, float inOrder)
        : IPotardMapping(std::move(inName)), mOrder(inOrder)
    {
    }
    float Forward(float inPosition) const override;
    float Inverse(float inValue) const override;

private:
    float mOrder;
};

// Power curves whose inverse power is computed as e^(ln(z) / order).
class InvPowPotardMapping : public IPotardMapping
{
public:
    InvPowPotardMapping(std::string inName, float inOrder) : IPotardMapping(std::move(inName)), mOrder(inOrder) {}

protected:
    float InvPow(float inValue) const { return std::exp(std::log(inValue) / mOrder); }

    float mOrder;
};

// Power curve below the centre, mirrored power curve above it; the centre maps to itself.
class BipolarVariableCenterInvPowPotardMapping : public InvPowPotardMapping
{
public:
    BipolarVariableCenterInvPowPotardMapping(std::string inName, float inOrder, float inCenter)
        : InvPowPotardMapping(std::move(inName), inOrder), mCenter(inCenter)
    {
    }
    float Forward(float inPosition) const override;
    float Inverse(float inValue) const override;

private:
    float mCenter;
};

// Reads the numbers of "Type(Order,Center)": order 1 and centre 0.5 when absent.
// Throws CException on a malformed tag.
void ParseMappingTag(const std::string& inTag, float& outOrder, float& outCenter);

// The cached curve for the tag, created on first use; throws CException for an unreadable
// tag or an unknown curve type. The curve lives as long as the module.
IPotardMapping* CreatePotardMapping(const std::string& inTag);

// A knob-to-value conversion: a curve scaled into [mMin, mMax]. A copy shares the curve.
class Mapping
{
public:
    // A straight line from 0 to 1.
    Mapping();
    Mapping(const std::string& inTag, std::int32_t inPrecision, float inMin, float inMax);
    virtual ~Mapping() = default;
    Mapping(const Mapping&) = default;
    Mapping& operator=(const Mapping&) = default;

    virtual float ValueToNormalized(float inValue) const;
    virtual float NormalizedToValue(float inPosition) const;

    float GetMin() const { return mMin; }
    float GetMax() const { return mMax; }
    const IPotardMapping* GetCurve() const { return mCurve; }

    float mMin = 0.f;
    float mMax = 1.f;
    std::int32_t mPrecision = -1;
    std::int32_t mPrecisionFinetune = -1;
    IPotardMapping* mCurve = nullptr; // borrowed from the cache
};

} // namespace MappingTools
} // namespace Corvane
