/*
 * Simulates a cable as a chain of point masses joined by springs, with both ends held in place.
 * Step advances it from the clock: it fades the cable under the pointer, then repeatedly updates
 * velocities and moves the points. The finger force and the fading compare the pointer with
 * perspective-projected positions, while the springs work on the unprojected ones. Physics is held
 * by pointer, so it must outlive the cable, and UpdatePathIfMoved is a separate call that
 * refreshes the drawn path.
 */
#include "jucecorvanelib/src/widgets/controls/Cable.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// Added and taken away again around each integration step, as the simulation always did.
constexpr double kTiny = 1e-50;
constexpr double kNoMass = 1e-25;
// Fading: plugs closer than this never fade, and a hover must last this long.
constexpr double kPlugClearance = 20.0;
constexpr std::int64_t kFadeDelayMs = 301;

} // namespace

Cable::Cable(const std::string& inName, const Physics& inPhysics, double inX1, double inY1, double inX2, double inY2)
    : mStyle(inName, kDefaultThickness, kPointCount), mPhysics(&inPhysics)
{
    mPoints.reserve(mPointCount);
    Reset(inX1, inY1, inX2, inY2);
}

void Cable::Reset(double inX1, double inY1, double inX2, double inY2)
{
    mPoints.clear();
    const double last = static_cast<double>(mPointCount - 1);
    const double half = last / 2.0;
    for (std::size_t i = 0; i < mPointCount; ++i)
    {
        const double along = static_cast<double>(i) / last;
        // t runs from 1 to -1 along the chain, so the depth follows a half circle: with five
        // points, i = 1 gives t = 0.5 and a depth of about 43.3, the middle gives 50 and the ends
        // 0.
        const double t = (half - static_cast<double>(i)) / half;
        CablePoint point;
        point.mX = inX1 + (inX2 - inX1) * along;
        point.mY = inY1 + (inY2 - inY1) * along;
        point.mDepth = 50.0 * std::sqrt(1.0 - t * t);
        point.mMass = mPhysics->mMass;
        // A zero inverse mass keeps forces from changing the velocity of a nearly massless point
        // and avoids a division by zero.
        point.mInverseMass = point.mMass > kNoMass ? 1.0 / point.mMass : 0.0;
        point.mCable = this;
        mPoints.push_back(point);
    }
    // The links are raw addresses into mPoints, so they are set once all points are stored;
    // growing the vector later could leave them dangling.
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        mPoints[i].mPrevious = i > 0 ? &mPoints[i - 1] : nullptr;
        mPoints[i].mNext = i + 1 < mPoints.size() ? &mPoints[i + 1] : nullptr;
    }
    mPoints.front().mMovable = false;
    mPoints.back().mMovable = false;
    UpdateLength();
}

juce::Point<double> Cable::Projected(const CablePoint& inPoint) const
{
    const double scale = inPoint.mDepth * mPhysics->mPerspectiveScale;
    return {inPoint.mX + (inPoint.mX - mPhysics->mCentreX) * scale, inPoint.mY + (inPoint.mY - mPhysics->mCentreY) * scale};
}

void Cable::Step(std::int64_t inNowMs)
{
    const double elapsedSubsteps = static_cast<double>(inNowMs - mLastStepTime) * 0.1;
    // One substep per full 10 ms, between 1 and 100: 37 ms gives 3 and the 7 ms left over are
    // dropped, while a long pause cannot trigger a huge catch-up.
    const int substeps = static_cast<int>(std::clamp(std::trunc(elapsedSubsteps), 1.0, 100.0));
    mLastStepTime = inNowMs;
    if (!mPhysics->mFingerActive && !mNoFade)
        Fade(inNowMs);
    for (int step = 0; step < substeps; ++step)
    {
        for (CablePoint& point : mPoints)
            ComputeVelocity(point);
        // A second velocity pass on the same positions, so damping sees the result of the first.
        // Forces read the neighbours' positions, not their velocities, so the order of points
        // within a pass does not matter.
        for (CablePoint& point : mPoints)
            ComputeVelocity(point);
        const double dt = mPhysics->mDeltaTime;
        for (CablePoint& point : mPoints)
        {
            point.mX = (point.mX + (dt * point.mVelocityX + kTiny)) - kTiny;
            point.mY = (point.mY + (dt * point.mVelocityY + kTiny)) - kTiny;
            // Accumulated forces are cleared only after the move, so both passes count them, but
            // only in the first substep.
            point.mForceAccumulatorX = 0.0;
            point.mForceAccumulatorY = 0.0;
        }
    }
}

void Cable::ComputeVelocity(CablePoint& ioPoint) const
{
    ioPoint.mLastForceX = 0.0;
    ioPoint.mLastForceY = 0.0;
    if (!ioPoint.mMovable)
        return;
    const Physics& physics = *mPhysics;
    double fx = ioPoint.mForceAccumulatorX;
    double fy = ioPoint.mForceAccumulatorY;
    for (const CablePoint* neighbour : {ioPoint.mPrevious, ioPoint.mNext})
        if (neighbour)
        {
            fx += physics.mSpringStrength * (neighbour->mX - ioPoint.mX);
            fy += physics.mSpringStrength * (neighbour->mY - ioPoint.mY);
        }
    fx -= physics.mAirDamping * ioPoint.mVelocityX;
    fy -= physics.mAirDamping * ioPoint.mVelocityY;
    fy += ioPoint.mMass * physics.mGravity * ioPoint.mGravityFactor;
    if (physics.mFingerActive && ioPoint.mPrevious && ioPoint.mNext)
    {
        // The reach grows with the local stretch of the chain.
        const double reach = std::sqrt(std::abs(ioPoint.mPrevious->mX - ioPoint.mNext->mX) +
                                       std::abs(ioPoint.mPrevious->mY - ioPoint.mNext->mY)) *
                             physics.mFingerSize;
        const juce::Point<double> projected = Projected(ioPoint);
        const double dx = projected.x - physics.mFingerX;
        const double dy = projected.y - physics.mFingerY;
        const double distanceSquared = dx * dx + dy * dy;
        // The push falls off linearly: at distance 10 with a reach of 40 it is 0.75 of the finger
        // strength, directed away from the finger. The lower bound avoids dividing by a zero
        // distance.
        if (reach * reach > distanceSquared && distanceSquared > kNoMass)
        {
            const double distance = std::sqrt(distanceSquared);
            fx += dx / distance * (1.0 - distance / reach) * physics.mFingerStrength;
            fy += dy / distance * (1.0 - distance / reach) * physics.mFingerStrength;
        }
    }
    const double dt = physics.mDeltaTime;
    ioPoint.mVelocityX = (ioPoint.mVelocityX + (dt * ioPoint.mInverseMass * fx + kTiny)) - kTiny;
    ioPoint.mVelocityY = (ioPoint.mVelocityY + (dt * ioPoint.mInverseMass * fy + kTiny)) - kTiny;
    ioPoint.mLastForceX = fx;
    ioPoint.mLastForceY = fy;
}

void Cable::Fade(std::int64_t inNowMs)
{
    const juce::Point<double> finger(mPhysics->mFingerX, mPhysics->mFingerY);
    float smallest = 2147483648.0f;
    for (const CablePoint& point : mPoints)
        smallest = std::min(smallest, static_cast<float>(Projected(point).getDistanceFrom(finger)));
    const double first = Projected(mPoints.front()).getDistanceFrom(finger);
    const double last = Projected(mPoints.back()).getDistanceFrom(finger);
    // The pointer over the middle of the cable, not over a plug.
    if (last > kPlugClearance && first > kPlugClearance && mPhysics->mFingerStrength > smallest)
    {
        // mFadeReferenceTime is the last moment without a hover. After 301 ms of hovering each
        // call takes 0.1 off, down to 0.2; without a hover the opacity climbs back to 0.8.
        if (inNowMs - mFadeReferenceTime >= kFadeDelayMs)
            mStyle.SetOpacity(std::max(mStyle.GetOpacity() - 0.1f, 0.2f));
        return;
    }
    mFadeReferenceTime = inNowMs;
    mStyle.SetOpacity(std::min(mStyle.GetOpacity() + 0.1f, 0.8f));
}

void Cable::SetStart(int inX, int inY)
{
    mPoints.front().mX = inX;
    mPoints.front().mY = inY;
    UpdateLength();
}

void Cable::SetEnd(int inX, int inY)
{
    const std::size_t count = mPoints.size();
    CablePoint& last = mPoints.back();
    if (count >= 3)
    {
        const double dx = std::trunc(inX - last.mX);
        const double dy = std::trunc(inY - last.mY);
        const double segments = static_cast<double>(count - 1);
        // Inner points take a share of the move that grows towards the end: with five points and a
        // move of 40, they shift by 10, 20 and 30.
        for (std::size_t i = 1; i + 1 < count; ++i)
        {
            mPoints[i].mX += static_cast<double>(i) * dx / segments;
            mPoints[i].mY += static_cast<double>(i) * dy / segments;
        }
    }
    last.mX = inX;
    last.mY = inY;
    UpdateLength();
}

void Cable::UpdateLength()
{
    mLength = std::hypot(mPoints.back().mX - mPoints.front().mX, mPoints.back().mY - mPoints.front().mY);
}

void Cable::Displace(double inDx, double inDy)
{
    const std::size_t count = mPoints.size();
    const double spread = static_cast<double>(count) - 0.5;
    for (std::size_t i = 1; i + 1 < count; ++i)
    {
        // The subtraction is signed because i lies below the middle in the first half. With five
        // points the weights are about 0.95, 1 and 0.95; the two ends stay out of the loop.
        const double t = static_cast<double>(static_cast<std::int64_t>(i) - static_cast<std::int64_t>(count / 2)) / spread;
        const double weight = 1.0 - t * t;
        mPoints[i].mX += weight * inDx;
        mPoints[i].mY += weight * inDy;
    }
}

void Cable::UpdatePathIfMoved()
{
    if (mStyle.HasMoved(mPoints))
        mStyle.UpdatePath(mPoints);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
