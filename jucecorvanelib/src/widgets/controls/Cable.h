#pragma once

#include "jucecorvanelib/src/widgets/controls/CableStyle.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The simulation settings one cable manager shares with all its cables (positions in the
// manager's pixels, y pointing down).
struct Physics
{
    double mGravity = 500.0;
    double mSpringDamping = 2.0; // read from the description; no step uses it
    double mAirDamping = 0.04;
    double mSpringStrength = 15.0;
    double mDeltaTime = 0.01; // seconds per substep
    double mMass = 0.01;
    bool mFingerActive = true; // the pointer pushes cables; otherwise cables fade under it
    double mFingerX = -40.0;
    double mFingerY = -40.0;
    double mFingerStrength = 50.0; // also the hover distance of the fading test
    double mFingerSize = 20.0;
    double mCableTension = 1.3; // read from the description; no step uses it
    double mPerspectiveScale = 0.0;
    double mCentreX = 0.0;
    double mCentreY = 0.0;
};

class Cable;

struct CablePoint
{
    double mForceAccumulatorX = 0.0;
    double mForceAccumulatorY = 0.0;
    double mLastForceX = 0.0;
    double mLastForceY = 0.0;
    double mGravityFactor = 1.0;
    double mX = 0.0;
    double mY = 0.0;
    double mDepth = 0.0;
    double mVelocityX = 0.0;
    double mVelocityY = 0.0;
    double mMass = 0.0;
    double mInverseMass = 0.0;
    bool mMovable = true;
    CablePoint* mPrevious = nullptr;
    CablePoint* mNext = nullptr;
    Cable* mCable = nullptr;
};

// One patch cable: a chain of point masses joined by springs between two fixed ends, pulled by
// gravity, slowed by the air and pushed aside by the pointer. Owns the component that draws it.
class Cable
{
public:
    static constexpr std::size_t kPointCount = 40;
    static constexpr std::uint32_t kDefaultThickness = 5;

    Cable(const std::string& inName, const Physics& inPhysics, double inX1, double inY1, double inX2, double inY2);
    Cable(const Cable&) = delete;
    Cable& operator=(const Cable&) = delete;

    // A straight chain at rest between the two ends.
    void Reset(double inX1, double inY1, double inX2, double inY2);
    // Advances to inNowMs: one substep per 10 ms since the last step, 1 to 100.
    void Step(std::int64_t inNowMs);
    void SetStart(int inX, int inY);
    // Moves the last point and stretches the interior with it.
    void SetEnd(int inX, int inY);
    void UpdateLength();
    // Adds a parabolic bulge to the interior points.
    void Displace(double inDx, double inDy);
    void SetNoFade(bool inNoFade) { mNoFade = inNoFade; }
    void SetColour(juce::Colour inColour) { mStyle.SetColour(inColour); }
    void UpdatePathIfMoved();

    CableStyle& GetStyle() { return mStyle; }
    const std::vector<CablePoint>& GetPoints() const { return mPoints; }
    double GetLength() const { return mLength; }

private:
    void ComputeVelocity(CablePoint& ioPoint) const;
    juce::Point<double> Projected(const CablePoint& inPoint) const;
    void Fade(std::int64_t inNowMs);

    std::size_t mPointCount = kPointCount;
    CableStyle mStyle;
    std::int64_t mLastStepTime = 0;
    std::int64_t mFadeReferenceTime = 0;
    std::vector<CablePoint> mPoints;
    const Physics* mPhysics;
    double mLength = 0.0;
    bool mNoFade = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
