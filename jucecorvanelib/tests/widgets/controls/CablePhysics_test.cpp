/*
 * Runs Cable through Step and checks point positions, velocities, forces and opacity against
 * results obtained in other ways. ReferenceChain repeats the integration on its own points, and
 * ExpectSame compares the two chains point by point. Advance turns a wanted number of substeps
 * into clock times for Step, so a test must pass it the same time variable throughout a cable's
 * life. The remaining tests rely on hand-derived values, the equilibrium formula, mirror symmetry,
 * linearity in gravity, and the fading driven by the finger position.
 */
#include "jucecorvanelib/src/widgets/controls/Cable.h"

#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
namespace CablePhysics_test {

namespace {

using namespace Corvane::JuceCorvaneLib;

// ---- A second integrator, written from the description of the simulation alone.

struct SRefPoint
{
    // The mass is kept beside its inverse because gravity multiplies by the one and integration by
    // the other. Depth matters to the finger force alone, through the perspective shift.
    double x, y, vx = 0.0, vy = 0.0, mass, inverseMass, depth;
    bool movable;
};

// Chain of 40 points starting at rest on the straight line between its ends. Velocities and
// positions advance separately, so a Substep must finish its velocity passes before any point
// moves.
class ReferenceChain
{
public:
    ReferenceChain(const Physics& inPhysics, double inX1, double inY1, double inX2, double inY2) : mPhysics(inPhysics)
    {
        // Must equal the cable's own point count, because ExpectSame indexes both chains with the
        // same i. 40 points leave 39 gaps: ends at x 0 and 390 give a spacing of 10.
        const int n = 40;
        // With h = 19.5, t runs from 1 at point 0 to −1 at point 39. Depth therefore follows a
        // half ellipse: 0 at both ends and about 49.98 at points 19 and 20, where t is ±0.5/19.5.
        const double h = (n - 1) / 2.0;
        for (int i = 0; i < n; ++i)
        {
            const double t = (h - i) / h;
            SRefPoint p;
            p.x = inX1 + (inX2 - inX1) * i / (n - 1);
            p.y = inY1 + (inY2 - inY1) * i / (n - 1);
            p.depth = 50.0 * std::sqrt(1.0 - t * t);
            p.mass = inPhysics.mMass;
            // A massless point gets inverse mass 0, so forces never change its velocity and no
            // division by zero occurs.
            p.inverseMass = p.mass > 1e-25 ? 1.0 / p.mass : 0.0;
            // The ends keep velocity 0 and so stay in place. Skipping them in VelocityPass also
            // keeps the accesses to i − 1 and i + 1 inside the vector.
            p.movable = i != 0 && i != n - 1;
            mPoints.push_back(p);
        }
    }

    void Substep()
    {
        // Positions stand still during both passes, so spring, gravity and finger forces are the
        // same in each; only the damping term sees the velocity changed by the first pass. Merging
        // the two into one pass with a doubled step would give a different velocity.
        VelocityPass();
        VelocityPass();
        for (SRefPoint& p : mPoints)
        {
            // For coordinates of ordinary size 1e-50 is far below rounding and has no effect. Near
            // zero it absorbs increments many orders of magnitude smaller, denormals included, so
            // the result becomes exactly 0.
            p.x = (p.x + (mPhysics.mDeltaTime * p.vx + 1e-50)) - 1e-50;
            p.y = (p.y + (mPhysics.mDeltaTime * p.vy + 1e-50)) - 1e-50;
        }
    }

    const std::vector<SRefPoint>& Points() const { return mPoints; }

private:
    // Adds up the forces on each interior point and turns them into a velocity change. A point
    // reads its neighbours' positions but not their velocities, so the order in which points are
    // visited does not affect the result.
    void VelocityPass()
    {
        const Physics& ph = mPhysics;
        for (std::size_t i = 0; i < mPoints.size(); ++i)
        {
            SRefPoint& p = mPoints[i];
            if (!p.movable)
                continue;
            const SRefPoint& prev = mPoints[i - 1];
            const SRefPoint& next = mPoints[i + 1];
            // The springs have no rest length: each pulls in proportion to the full distance to
            // its neighbour. The two pulls cancel when the point lies midway between its
            // neighbours, as in a fresh straight chain.
            double fx = 0.0 + ph.mSpringStrength * (prev.x - p.x) + ph.mSpringStrength * (next.x - p.x);
            double fy = 0.0 + ph.mSpringStrength * (prev.y - p.y) + ph.mSpringStrength * (next.y - p.y);
            fx -= ph.mAirDamping * p.vx;
            fy -= ph.mAirDamping * p.vy;
            fy += p.mass * ph.mGravity * 1.0;
            if (ph.mFingerActive)
            {
                // The reach grows with the distance between the two neighbours, taken as |dx| +
                // |dy|, so a stretched cable feels the finger from further away.
                const double r = std::sqrt(std::fabs(prev.x - next.x) + std::fabs(prev.y - next.y)) * ph.mFingerSize;
                // The finger is compared with the point as projected away from the centre; the
                // point itself is not moved. With centre 200, scale 0.001 and depth 50, a point at
                // x 100 counts as being at 100 − 100 · 0.05 = 95.
                const double px = p.x + (p.x - ph.mCentreX) * p.depth * ph.mPerspectiveScale;
                const double py = p.y + (p.y - ph.mCentreY) * p.depth * ph.mPerspectiveScale;
                const double d2 = (ph.mFingerX - px) * (ph.mFingerX - px) + (ph.mFingerY - py) * (ph.mFingerY - py);
                // The lower bound keeps d from being zero in the divisions below, so a finger
                // exactly on the point exerts no force. Both comparisons are strict, so a point
                // exactly at the reach is not pushed either.
                if (r * r > d2 && d2 > 1e-25)
                {
                    const double d = std::sqrt(d2);
                    // A unit vector pointing away from the finger, weighted by a linear falloff:
                    // nearly full strength close to the finger, half of it at half the reach,
                    // nothing at the reach.
                    fx += ((px - ph.mFingerX) / d) * (1.0 - d / r) * ph.mFingerStrength;
                    fy += ((py - ph.mFingerY) / d) * (1.0 - d / r) * ph.mFingerStrength;
                }
            }
            p.vx = (p.vx + (ph.mDeltaTime * p.inverseMass * fx + 1e-50)) - 1e-50;
            p.vy = (p.vy + (ph.mDeltaTime * p.inverseMass * fy + 1e-50)) - 1e-50;
        }
    }

    // Held by value, so changes a test makes to its own Physics after construction do not reach
    // this chain.
    Physics mPhysics;
    std::vector<SRefPoint> mPoints;
};

// ASSERT_TRUE needs a function returning void and leaves just this function, so a failed
// comparison stops at its first differing point while the caller's loop goes on to the next case.
void ExpectSame(const Cable& inCable, const ReferenceChain& inReference, const std::string& inWhat)
{
    // Relative tolerance above magnitude 1 and absolute below it: an expected 300 may be off by
    // 3e-7, an expected 0 by 1e-9. A NaN from the cable fails the comparison.
    const auto close = [](double inValue, double inExpected) {
        return std::fabs(inValue - inExpected) <= 1e-9 * std::max(1.0, std::fabs(inExpected));
    };
    for (std::size_t i = 0; i < inReference.Points().size(); ++i)
    {
        const CablePoint& p = inCable.GetPoints()[i];
        const SRefPoint& r = inReference.Points()[i];
        ASSERT_TRUE(close(p.mX, r.x) && close(p.mY, r.y) && close(p.mVelocityX, r.vx) && close(p.mVelocityY, r.vy))
            << inWhat << ", point " << i << ": (" << p.mX << ", " << p.mY << ") v (" << p.mVelocityX << ", "
            << p.mVelocityY << ") instead of (" << r.x << ", " << r.y << ") v (" << r.vx << ", " << r.vy << ")";
    }
}

// Steps of 10 ms run one substep each, a step of 1 s or more runs 100.
void Advance(Cable& ioCable, std::int64_t& ioNow, int inSubsteps)
{
    while (inSubsteps > 0)
    {
        // A larger jump in time would lose every substep beyond 100. For 101 substeps the loop
        // makes a step of 1000 ms and then one of 10 ms.
        const int chunk = std::min(inSubsteps, 100);
        ioNow += 10 * chunk;
        ioCable.Step(ioNow);
        inSubsteps -= chunk;
    }
}

TEST(CablePhysics, MatchesTheReferenceIntegratorPointByPoint)
{
    struct SCase
    {
        const char* mWhat;
        // Each case changes just the fields it is about, starting from default Physics. The
        // lambdas capture nothing, which is what lets them convert to this function pointer.
        void (*mSet)(Physics&);
        double mX1, mY1, mX2, mY2;
    };
    const SCase cases[] = {
        {"defaults", [](Physics&) {}, 50, 100, 350, 100},
        {"gravity 0", [](Physics& p) { p.mGravity = 0.0; }, 50, 100, 350, 140},
        {"mass 0", [](Physics& p) { p.mMass = 0.0; }, 50, 100, 350, 100},
        {"finger in reach", [](Physics& p) { p.mFingerX = 201.0; p.mFingerY = 103.0; }, 50, 100, 350, 100},
        {"finger in reach, perspective", [](Physics& p) { p.mFingerX = 180.0; p.mFingerY = 110.0; p.mPerspectiveScale = 0.001; p.mCentreX = 200.0; p.mCentreY = 50.0; },
         50, 100, 350, 100},
        {"finger out of reach", [](Physics& p) { p.mFingerX = 200.0; p.mFingerY = 900.0; }, 50, 100, 350, 100},
        {"finger inactive", [](Physics& p) { p.mFingerActive = false; p.mFingerX = 201.0; p.mFingerY = 103.0; }, 50, 100, 350, 100},
        {"uneven ends", [](Physics& p) { p.mFingerX = 120.0; p.mFingerY = 60.0; }, 13.7, 40.2, 301.1, 222.9},
    };
    for (const SCase& c : cases)
        for (int substeps : {1, 2, 100, 101})
        {
            Physics physics;
            c.mSet(physics);
            Cable cable("c", physics, c.mX1, c.mY1, c.mX2, c.mY2);
            ReferenceChain reference(physics, c.mX1, c.mY1, c.mX2, c.mY2);
            std::int64_t now = 0;
            Advance(cable, now, substeps);
            for (int i = 0; i < substeps; ++i)
                reference.Substep();
            ExpectSame(cable, reference, std::string(c.mWhat) + " after " + std::to_string(substeps));
        }
}

TEST(CablePhysics, SubstepsFollowTheElapsedTime)
{
    struct SCase
    {
        std::vector<std::int64_t> mTimes;
        int mSubsteps;
    };
    // The first call counts from time 0. 29 ms truncates to 2 substeps, and 5000 ms is capped at
    // 100. A call with less than 10 ms elapsed still runs one substep, even at time 0 or when the
    // clock goes back from 10 to 3.
    const SCase cases[] = {
        {{10}, 1},       {{5}, 1},        {{10, 10}, 2},   {{10, 3}, 2},
        {{29}, 2},       {{990}, 99},     {{5000}, 100},   {{0, 5000}, 101},
    };
    for (const SCase& c : cases)
    {
        Physics physics;
        Cable cable("c", physics, 0, 0, 390, 0);
        ReferenceChain reference(physics, 0, 0, 390, 0);
        for (std::int64_t t : c.mTimes)
            cable.Step(t);
        for (int i = 0; i < c.mSubsteps; ++i)
            reference.Substep();
        ExpectSame(cable, reference, std::to_string(c.mSubsteps) + " substeps");
    }
}

TEST(CablePhysics, FirstSubstepFromRestFollowsTheHandDerivedValues)
{
    // A level chain spaced 10 px: the springs cancel, gravity alone acts. With dt 0.01, m 0.01,
    // g 500, air 0.04: v1 = dt·g = 5; the second pass adds dt/m·(m·g − air·v1) = 4.8: v = 9.8;
    // y = 100 + dt·9.8.
    Physics physics;
    Cable cable("c", physics, 0, 100, 390, 100);
    cable.Step(10);
    const auto& points = cable.GetPoints();
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
    {
        EXPECT_NEAR(points[i].mVelocityY, 9.8, 1e-12) << i;
        EXPECT_NEAR(points[i].mY, 100.098, 1e-12) << i;
        EXPECT_NEAR(points[i].mX, 10.0 * i, 1e-12) << i;
    }
    // The ends are compared exactly because integration must not touch them at all, not even by a
    // rounding error.
    EXPECT_EQ(points.front().mY, 100.0);
    EXPECT_EQ(points.back().mY, 100.0);
    EXPECT_EQ(points.front().mLastForceY, 0.0);
}

TEST(CablePhysics, SettlesIntoADiscreteParabolaWithXLinear)
{
    // At rest k·(y[i−1] − 2y[i] + y[i+1]) + m·g = 0 and the x differences are equal:
    // y[i] = the straight line + m·g/(2k) · i · (39 − i).
    Physics physics;
    const double x1 = 30, y1 = 80, x2 = 330, y2 = 130;
    Cable cable("c", physics, x1, y1, x2, y2);
    std::int64_t now = 0;
    Advance(cable, now, 6000);
    // The second difference of i · (39 − i) is −2, so this factor makes the spring force cancel
    // m·g at every interior point. Points 19 and 20 hang lowest, 380 · sag below the straight
    // line.
    const double sag = physics.mMass * physics.mGravity / (2.0 * physics.mSpringStrength);
    const auto& points = cable.GetPoints();
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const double along = i / 39.0;
        EXPECT_NEAR(points[i].mX, x1 + (x2 - x1) * along, 1e-6) << i;
        EXPECT_NEAR(points[i].mY, y1 + (y2 - y1) * along + sag * i * (39.0 - i), 1e-6) << i;
    }
}

TEST(CablePhysics, ALevelCableStaysMirrorSymmetric)
{
    Physics physics;
    physics.mFingerX = 200.0; // on the axis of symmetry, within reach
    physics.mFingerY = 130.0;
    Cable cable("c", physics, 5, 100, 395, 100);
    std::int64_t now = 0;
    // The counts add up on the same cable, so symmetry is checked after 1, 38 and 288 substeps.
    // With 40 points none lies on the axis; points 19 and 20 start at 195 and 205.
    for (int substeps : {1, 37, 250})
    {
        Advance(cable, now, substeps);
        const auto& points = cable.GetPoints();
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const CablePoint& mirror = points[points.size() - 1 - i];
            EXPECT_NEAR(points[i].mY, mirror.mY, 1e-9) << i;
            EXPECT_NEAR(points[i].mX - 200.0, 200.0 - mirror.mX, 1e-9) << i;
        }
    }
}

TEST(CablePhysics, DoubledGravityDoublesEveryDisplacementOutOfTheFingersReach)
{
    Physics single;
    // The finger force is not linear in position, so it has to be out of reach for displacements
    // to scale with gravity. Setting it before the copy below gives both cables the same finger.
    single.mFingerX = -5000.0;
    Physics doubled = single;
    doubled.mGravity *= 2.0;
    Cable a("a", single, 20, 60, 380, 90);
    Cable b("b", doubled, 20, 60, 380, 90);
    // Copied, because the displacements are measured from these rest positions after the cable has
    // moved on. Cable b has the same ends and so the same start.
    const std::vector<CablePoint> start = a.GetPoints();
    std::int64_t nowA = 0, nowB = 0;
    for (int substeps : {1, 13, 140})
    {
        Advance(a, nowA, substeps);
        Advance(b, nowB, substeps);
        for (std::size_t i = 1; i + 1 < start.size(); ++i)
        {
            const double da = a.GetPoints()[i].mY - start[i].mY;
            const double db = b.GetPoints()[i].mY - start[i].mY;
            EXPECT_NEAR(db, 2.0 * da, 1e-9 * std::max(1.0, std::fabs(db))) << i;
            EXPECT_NEAR(b.GetPoints()[i].mX - start[i].mX, 2.0 * (a.GetPoints()[i].mX - start[i].mX), 1e-9) << i;
        }
    }
}

TEST(CablePhysics, NoFingerForceAtTheFingerOrBeyondItsReach)
{
    // Point 20 of a level chain spaced 10 px: its reach is √20 · 20 ≈ 89.4 px.
    struct SCase
    {
        const char* mWhat;
        double mFingerX, mFingerY;
        bool mPushed;
    };
    // In the last case the finger is 50 px below point 20, so it pushes with 1 − 50/89.4, about
    // 0.44 of the full strength.
    const SCase cases[] = {
        {"exactly at the point", 200.0, 100.0, false},
        {"just beyond the reach", 200.0, 100.0 + std::sqrt(20.0) * 20.0 + 1e-6, false},
        {"far away", 200.0, 5000.0, false},
        {"within the reach", 200.0, 150.0, true},
    };
    for (const SCase& c : cases)
    {
        Physics physics;
        physics.mFingerX = c.mFingerX;
        physics.mFingerY = c.mFingerY;
        Physics without = physics;
        without.mFingerX = -1e6;
        // Gravity off, so nothing moves point 20 in the first velocity pass but the finger.
        physics.mGravity = without.mGravity = 0.0;
        Cable pushed("p", physics, 0, 100, 390, 100);
        Cable reference("r", without, 0, 100, 390, 100);
        pushed.Step(10);
        reference.Step(10);
        const CablePoint& p = pushed.GetPoints()[20];
        const CablePoint& r = reference.GetPoints()[20];
        EXPECT_EQ(p.mLastForceY != r.mLastForceY, c.mPushed) << c.mWhat << ": " << p.mLastForceY;
        if (c.mPushed)
        {
            // y grows downwards, so a push up and away from a finger at y 150 is negative.
            EXPECT_LT(p.mLastForceY, 0.0) << "pushed away from the finger below";
        }
    }
}

// The largest distance of the middle point from its rest, over the last 200 of 2000 substeps.
double LateSwing(double inAirDamping)
{
    Physics physics;
    physics.mGravity = 0.0;
    physics.mAirDamping = inAirDamping;
    physics.mFingerX = -1e6;
    Cable cable("c", physics, 0, 100, 390, 100);
    // The bulge gives point 20 the full 30 px, and without gravity its rest stays at y 100.
    cable.Displace(0.0, 30.0);
    std::int64_t now = 0;
    double swing = 0.0;
    for (int substep = 0; substep < 2000; ++substep)
    {
        // One substep at a time, so that every position in the window is sampled and no peak is
        // missed. A maximum is needed because a swinging point also passes through its rest.
        Advance(cable, now, 1);
        if (substep >= 1800)
            swing = std::max(swing, std::fabs(cable.GetPoints()[20].mY - 100.0));
    }
    return swing;
}

TEST(CablePhysics, UndampedItSwingsOnDampedItCalmsDown)
{
    const double initial = 30.0; // the middle point's bulge
    // More than 24 px of swing must remain without damping, and less than 0.3 px with it.
    EXPECT_GT(LateSwing(0.0), 0.8 * initial);
    EXPECT_LT(LateSwing(0.04), 0.01 * initial);
}

TEST(CablePhysics, MassZeroKeepsTheChainWhereResetPutIt)
{
    Physics physics;
    physics.mMass = 0.0;
    Cable cable("c", physics, 10, 10, 200, 60);
    const std::vector<CablePoint> start = cable.GetPoints();
    // 5000 ms runs the full 100 substeps, yet the positions must match exactly, since an inverse
    // mass of 0 keeps the velocities at 0.
    cable.Step(5000);
    for (std::size_t i = 0; i < start.size(); ++i)
    {
        EXPECT_EQ(cable.GetPoints()[i].mX, start[i].mX);
        EXPECT_EQ(cable.GetPoints()[i].mY, start[i].mY);
    }
}

TEST(CablePhysics, EndsMoveAndTheInteriorFollows)
{
    Physics physics;
    Cable cable("c", physics, 0, 0, 10.3, 0);
    const std::vector<CablePoint> start = cable.GetPoints();
    cable.SetEnd(14, 0); // 14 − 10.3 truncates to 3
    // The truncated shift of 3 is spread in proportion to the index, so point 13 moves by 1. The
    // end itself is set to 14 and so moves by the full 3.7.
    for (std::size_t i = 1; i < 39; ++i)
        EXPECT_DOUBLE_EQ(cable.GetPoints()[i].mX, start[i].mX + i * 3.0 / 39.0) << i;
    EXPECT_EQ(cable.GetPoints().back().mX, 14.0);
    EXPECT_DOUBLE_EQ(cable.GetLength(), 14.0);
    cable.SetStart(2, -3);
    EXPECT_DOUBLE_EQ(cable.GetLength(), std::hypot(12.0, 3.0));

    Cable bulge("b", physics, 0, 0, 390, 0);
    bulge.Displace(2.0, 10.0);
    // The bulge is centred on point 20, which gets the full displacement. Its weight does not fall
    // to 0 near the plugs: point 1 has t = −19/39.5 and still moves by about 77 percent, while the
    // ends stay put.
    for (std::size_t i : {1u, 20u, 38u})
    {
        const double t = (static_cast<double>(i) - 20.0) / 39.5;
        EXPECT_DOUBLE_EQ(bulge.GetPoints()[i].mY, 10.0 * (1.0 - t * t)) << i;
        EXPECT_DOUBLE_EQ(bulge.GetPoints()[i].mX, 10.0 * i + 2.0 * (1.0 - t * t)) << i;
    }
    EXPECT_EQ(bulge.GetPoints().front().mY, 0.0);
    EXPECT_EQ(bulge.GetPoints().back().mY, 0.0);
}

TEST(CablePhysics, FadesOnlyWithoutTheFingerAndWhileHoveredInTheMiddle)
{
    // A juce::Component stores its alpha in 8 bits, so it can match the float opacity to within a
    // step of 1/255 or so, not exactly.
    const auto alphaMatches = [](Cable& inCable) {
        return std::fabs(inCable.GetStyle().getAlpha() - inCable.GetStyle().GetOpacity()) <= 1.5f / 255.0f;
    };
    Physics physics;
    physics.mMass = 0.0; // a straight chain, so that the hover is easy to place
    physics.mFingerActive = false;
    physics.mFingerX = 195.0; // over the middle, far from both plugs
    physics.mFingerY = 100.0;
    Cable cable("c", physics, 0, 100, 390, 100);
    cable.Step(0);
    EXPECT_FLOAT_EQ(cable.GetStyle().GetOpacity(), 1.0f); // hovered, but not yet for 301 ms
    std::int64_t now = 0;
    const float expected[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.2f};
    for (float opacity : expected)
    {
        // Every further 301 ms of hovering takes off another 0.1, until the opacity stops at 0.2.
        cable.Step(now += 301);
        EXPECT_NEAR(cable.GetStyle().GetOpacity(), opacity, 1e-6f) << now;
        EXPECT_TRUE(alphaMatches(cable));
    }
    // Changed after the cable was built from this object, so the test depends on Step seeing the
    // current Physics. Recovery takes 0.1 per 25 ms step and ends at 0.8, not at the initial 1.
    physics.mFingerX = 2.0; // over a plug: back up to 0.8
    for (float opacity : {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.8f})
    {
        cable.Step(now += 25);
        EXPECT_NEAR(cable.GetStyle().GetOpacity(), opacity, 1e-6f);
        EXPECT_TRUE(alphaMatches(cable));
    }

    Physics active;
    active.mFingerX = 195.0;
    active.mFingerY = 100.0;
    Cable pushed("p", active, 0, 100, 390, 100);
    // Hovered for far longer than the delay, but an active finger keeps the cable fully opaque.
    pushed.Step(5000);
    EXPECT_EQ(pushed.GetStyle().GetOpacity(), 1.0f);

    Physics away;
    away.mFingerActive = false;
    Cable fresh("f", away, 0, 100, 390, 100);
    fresh.Step(10);
    EXPECT_FLOAT_EQ(fresh.GetStyle().GetOpacity(), 0.8f);
    // With fading switched off, even 10 seconds of hovering must leave the opacity where it was,
    // at 0.8.
    fresh.SetNoFade(true);
    away.mFingerX = 195.0;
    away.mFingerY = 100.0;
    fresh.Step(10000);
    EXPECT_FLOAT_EQ(fresh.GetStyle().GetOpacity(), 0.8f);
}

} // namespace

} // namespace CablePhysics_test
} // namespace
