/*
 * Round-trip tests for closed-form solvers that turn targets for the squared magnitude |H|^2 into
 * first- and second-order analog sections. The variable x is squared angular frequency throughout,
 * and the magnitudes handed over are already squared. A known section supplies its own magnitudes
 * and stationary points, a solver gets them, and the returned coefficients are compared with the
 * section's. The stationary points come from a separate derivation, which is itself checked
 * against a numerical slope. A second group of tests feeds impossible targets and watches the
 * return value and sentinel-filled outputs.
 */
#include "engine/libraries/dsp/filter_design/dsp_MatchingSolvers.h"
#include "engine/tests/support/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
namespace matching_solvers_test
{

// Each solver is fed the magnitudes of a section of its own form and must return that section;
// it is also fed targets without a real solution, where it must refuse and write nothing.

namespace
{

using namespace response;

// (c s^2 + d1 s + k w) / (s^2 + d2 s + w), evaluated directly.
struct Section
{
    // At x = 0, |H|^2 equals k^2, and for large x it tends to c^2, so k fixes the gain at DC and c
    // the gain at high frequency. w is a squared frequency: 4000 rad/s is stored as 4000 * 4000.
    double c, d1, d2, w, k;

    // Takes x, not a frequency, so the root is taken before the evaluation and the result is
    // squared afterwards. Passing a plain frequency here would give a wrong target without any
    // error.
    double magnitude(double inX) const
    {
        const double analog[6] = {c, d1, k * w, 1.0, d2, w};
        const double m = analogMagnitude(analog, 2, std::sqrt(inX));
        return m * m;
    }

    // Stationary points of |H|^2 in x: with N = c^2 x^2 + (d1^2 - 2kcw) x + k^2 w^2 and
    // D = x^2 + (d2^2 - 2w) x + w^2, N'D - ND' is a quadratic in x.
    std::vector<double> stationaryPoints() const
    {
        // These are the coefficients of N and D with r = c^2 and u = w^2. They depend on d1 and d2
        // only through their squares.
        const double r = c * c, alpha = d1 * d1 - 2.0 * k * c * w, beta = d2 * d2 - 2.0 * w, u = w * w;
        // The x^3 terms of N'D and ND' cancel, which leaves p0 x^2 + p1 x + p2. For the bell, r =
        // k^2 = 1 makes p1 zero and p2 = -u p0, so the roots are +w and -w.
        const double p0 = r * beta - alpha, p1 = 2.0 * u * (r - k * k), p2 = u * (alpha - k * k * beta);
        std::vector<double> points;
        // Only real, positive roots are frequencies. The imaginary part is judged relative to the
        // root's size because the roots here reach 1e7 and more, where rounding residue would
        // exceed a small absolute limit.
        for (const Complex& root : quadraticRoots(p0, p1, p2))
            if (std::fabs(root.imag()) < 1e-9 * std::abs(root) && root.real() > 0.0)
                points.push_back(root.real());
        // Ascending order is relied on by the tests: index 0 is the lowest stationary point and
        // back() the highest.
        std::sort(points.begin(), points.end());
        return points;
    }
};

// Numerical slope of |H|^2 in x, relative to the value.
double relativeSlope(const Section& inSection, double inX)
{
    // The step scales with x so that the central difference behaves alike at 1e5 and 1e8.
    // Multiplying by x and dividing by the value makes the slope dimensionless, so one threshold
    // suits each section.
    const double h = inX * 1e-5;
    return (inSection.magnitude(inX + h) - inSection.magnitude(inX - h)) / (2.0 * h) * inX /
           inSection.magnitude(inX);
}

// The limit is on relative error because the compared values range from about 1 for c to above 1e8
// for the squared damping terms.
void expectRecovered(double inValue, double inExpected, const char* inName)
{
    EXPECT_LT(relativeError(inValue, inExpected), 1e-7) << inName << " = " << inValue << ", expected " << inExpected;
}

// The solver's outputs are the section's own values (c only where the solver gives it).
void expectSection(const Section& inSection, double inD1Squared, double inD2Squared, double inW,
                   double inC = std::nan(""))
{
    // Squares are compared because |H|^2 does not depend on the signs of d1 and d2, so a solver
    // working from magnitudes cannot determine them.
    expectRecovered(inD1Squared, inSection.d1 * inSection.d1, "d1^2");
    expectRecovered(inD2Squared, inSection.d2 * inSection.d2, "d2^2");
    expectRecovered(inW, inSection.w, "w");
    if (!std::isnan(inC))
        expectRecovered(inC, inSection.c, "c");
}

// Bell-like (k = 1): one stationary point.
const Section kBell{1.0, 2.0 * 6283.0 * 1.8, 2.0 * 6283.0 * 0.45, 6283.0 * 6283.0, 1.0};
// Shelf with overshoot on both sides (k = 1, c = 4): two stationary points.
const Section kResonantShelf{4.0, 2.0 * 0.25 * 2.0 * 4000.0, 0.2 * 4000.0, 4000.0 * 4000.0, 1.0};
// High-pass with a floor and a peak (c = 1).
const Section kFloorHighPass{1.0, 150.0, 300.0, 600.0 * 600.0, 0.3};
// Floor section with c free.
const Section kFloorFree{1.4, 500.0, 420.0, 700.0 * 700.0, 0.2};

// Guards the fixtures themselves: a wrong stationary point would make the extremum solvers appear
// to fail. The counts also protect the indexing and back() calls in the later tests.
TEST(SolverFixtures, StationaryPointsAreStationary)
{
    for (const Section& section : {kBell, kResonantShelf, kFloorHighPass, kFloorFree})
        for (double x : section.stationaryPoints())
            EXPECT_LT(std::fabs(relativeSlope(section, x)), 1e-6) << x;
    // The second root is -w, which the positivity test drops; what remains is x = w, about 3.95e7.
    EXPECT_EQ(kBell.stationaryPoints().size(), 1u);
    EXPECT_GE(kFloorFree.stationaryPoints().size(), 1u);
    // The two points are a dip near x = 3.2e6 and a peak near 1.65e7. Later tests read both x[0]
    // and x[1].
    EXPECT_EQ(kResonantShelf.stationaryPoints().size(), 2u);
    EXPECT_GE(kFloorHighPass.stationaryPoints().size(), 1u);
}

TEST(Order1Solvers, RecoverTheirSections)
{
    // (B1 s + B0) / (s + A0)
    const double b1 = 0.3, b0 = 500.0, a0 = 2000.0;
    // The squared magnitude of the section. At x = 0 it is (500 / 2000)^2 = 0.0625, the value
    // passed as the DC target.
    const auto m = [&](double x) { return (b1 * b1 * x + b0 * b0) / (x + a0 * a0); };
    double outB1 = 0.0, outB0 = 0.0, outA0 = 0.0;
    // The points 1e6 and 9e8 are 1000 and 30000 rad/s, one on each side of the pole at 2000, so
    // that both the DC and the high-frequency behaviour shape the targets.
    EXPECT_TRUE(dsp::matchOrder1DcAndTwoPoints((b0 / a0) * (b0 / a0), 1e6, m(1e6), 9e8, m(9e8), outB1, outB0, outA0));
    expectRecovered(outB1, b1, "B1");
    expectRecovered(outB0, b0, "B0");
    expectRecovered(outA0, a0, "A0");

    // Unity gain at DC forces B0 = A0, so a0 replaces b0 in the numerator and B0 is expected to be
    // 2000, not 500. The higher point is passed first here, which exercises the other argument
    // order.
    const auto unity = [&](double x) { return (b1 * b1 * x + a0 * a0) / (x + a0 * a0); };
    EXPECT_TRUE(dsp::matchOrder1UnityDcAndTwoPoints(9e8, unity(9e8), 1e6, unity(1e6), outB1, outB0, outA0));
    expectRecovered(outB1, b1, "B1");
    expectRecovered(outB0, a0, "B0");
    expectRecovered(outA0, a0, "A0");
}

TEST(Order2Solvers, ExtremumAndTwoPointsRecoversABell)
{
    const Section& s = kBell;
    const double x0 = s.stationaryPoints()[0];
    double d1Squared = 0.0, d2Squared = 0.0, w = 0.0, c = 0.0;
    // Three values plus the zero slope at x0 give four conditions for four unknowns. The peak
    // value is (d1 / d2)^2 = (1.8 / 0.45)^2 = 16, and the other points sit at half and about 5.5
    // times the centre frequency.
    dsp::matchOrder2ExtremumAndTwoPoints(x0, s.magnitude(x0), 0.25 * x0, s.magnitude(0.25 * x0), 30.0 * x0,
                                         s.magnitude(30.0 * x0), d1Squared, d2Squared, w, c);
    expectSection(s, d1Squared, d2Squared, w, c);
}

TEST(Order2Solvers, TwoExtremaRecoversAResonantShelf)
{
    const Section& s = kResonantShelf;
    const std::vector<double> x = s.stationaryPoints();
    double d1Squared = 0.0, d2Squared = 0.0, w = 0.0, c = 0.0;
    // Each extremum contributes its value and a zero slope, so two of them determine all four
    // outputs. No k is passed; the section used has k = 1.
    EXPECT_TRUE(
        dsp::matchOrder2TwoExtrema(x[0], s.magnitude(x[0]), x[1], s.magnitude(x[1]), d1Squared, d2Squared, w, c));
    expectSection(s, d1Squared, d2Squared, w, c);
}

TEST(Order2Solvers, FourPointsRecoversAnySection)
{
    for (const Section& s : {kBell, kResonantShelf})
    {
        // The fixed points reach well below and above w of both sections, 1.6e7 for the shelf and
        // about 3.95e7 for the bell, and need not be stationary.
        const double x[4] = {1e5, 4e6, 3e7, 6e8};
        double d1Squared = 0.0, d2Squared = 0.0, w = 0.0, c = 0.0;
        EXPECT_TRUE(dsp::matchOrder2FourPoints(x[0], s.magnitude(x[0]), x[1], s.magnitude(x[1]), x[2],
                                               s.magnitude(x[2]), x[3], s.magnitude(x[3]), d1Squared, d2Squared, w, c));
        expectSection(s, d1Squared, d2Squared, w, c);
    }
}

TEST(Order2Solvers, ExtremumPairFindsTheOtherExtremum)
{
    const Section& s = kResonantShelf;
    const std::vector<double> x = s.stationaryPoints();
    // Each extremum takes a turn as the one whose position is known. Of the other, the solver gets
    // only the height, and it must return the position along with the coefficients.
    for (int first = 0; first < 2; ++first)
    {
        const int other = 1 - first;
        double d1Squared = 0.0, d2Squared = 0.0, w = 0.0, otherExtremum = 0.0;
        EXPECT_TRUE(dsp::matchOrder2ExtremumPair(x[first], s.magnitude(x[first]), s.magnitude(x[other]), s.c, d1Squared,
                                                 d2Squared, w, otherExtremum));
        expectSection(s, d1Squared, d2Squared, w);
        expectRecovered(otherExtremum, x[other], "other extremum");
    }
}

TEST(Order2Solvers, ExtremumAndPointAndTwoPointsRecoverWithCOrWGiven)
{
    const Section& s = kResonantShelf;
    // Index 1 is the peak, the higher of the shelf's two extrema. The extra point at 0.01 * xa
    // lies at a tenth of its frequency.
    const double xa = s.stationaryPoints()[1];
    double d1Squared = 0.0, d2Squared = 0.0, w = 0.0;
    EXPECT_TRUE(dsp::matchOrder2ExtremumAndPoint(xa, s.magnitude(xa), 0.01 * xa, s.magnitude(0.01 * xa), s.c, d1Squared,
                                                 d2Squared, w));
    expectSection(s, d1Squared, d2Squared, w);

    // This solver takes w as an input and does not return it, so the section's own value is stored
    // for the comparison below.
    w = s.w; // given to the solver
    EXPECT_TRUE(
        dsp::matchOrder2TwoPoints(2e6, s.magnitude(2e6), 5e7, s.magnitude(5e7), s.c, s.w, d1Squared, d2Squared));
    expectSection(s, d1Squared, d2Squared, w);
}

TEST(Order2Solvers, FloorSolversRecoverTheirSections)
{
    {
        const Section& s = kFloorFree;
        // This section has a single positive stationary point, near x = 5.9e5, because its
        // quadratic has roots of opposite sign.
        const double x0 = s.stationaryPoints().back();
        double d1Squared = 0.0, d2Squared = 0.0, w = 0.0, c = 0.0;
        EXPECT_TRUE(dsp::matchOrder2FloorExtremumAndTwoPoints(x0, s.magnitude(x0), 0.01 * x0, s.magnitude(0.01 * x0),
                                                              20.0 * x0, s.magnitude(20.0 * x0), s.k, d1Squared,
                                                              d2Squared, w, c));
        expectSection(s, d1Squared, d2Squared, w, c);

        const double x[4] = {1e3, 5e4, 4e5, 9e6};
        EXPECT_TRUE(dsp::matchOrder2FloorFourPoints(s.k, x[0], s.magnitude(x[0]), x[1], s.magnitude(x[1]), x[2],
                                                    s.magnitude(x[2]), x[3], s.magnitude(x[3]), d1Squared, d2Squared, w,
                                                    c));
        expectSection(s, d1Squared, d2Squared, w, c);
    }
    {
        const Section& s = kFloorHighPass;
        // The section first dips near x = 9.0e4 and then peaks near 4.5e5. back() selects the
        // peak; the dip would fail the next assertion.
        const double x0 = s.stationaryPoints().back();
        ASSERT_GT(s.magnitude(x0), 1.0);
        // Where |H| crosses 1 on its way up to the peak: N = D with c = 1.
        const double alpha = s.d1 * s.d1 - 2.0 * s.k * s.w, beta = s.d2 * s.d2 - 2.0 * s.w;
        // With c = 1 the x^2 terms cancel, leaving (alpha - beta) x = w^2 (1 - k^2). Here that is
        // 1.17936e11 / 436500, about 2.7e5, which falls between the dip and the peak.
        const double x1 = s.w * s.w * (1.0 - s.k * s.k) / (alpha - beta);
        ASSERT_GT(x1, 0.0);
        // Confirms the derived crossing before it is used, since the solver is told only the
        // position x1 and takes the value there to be 1.
        ASSERT_NEAR(s.magnitude(x1), 1.0, 1e-12);
        double d1Squared = 0.0, d2Squared = 0.0, w = 0.0;
        EXPECT_TRUE(dsp::matchOrder2FloorExtremumAndUnityPoint(s.k, x0, s.magnitude(x0), x1, d1Squared, d2Squared, w));
        expectSection(s, d1Squared, d2Squared, w);

        // With k given and c fixed at 1, three unknowns remain, so three ordinary points are
        // enough.
        EXPECT_TRUE(dsp::matchOrder2FloorThreePoints(s.k, 4e4, s.magnitude(4e4), 3.6e5, s.magnitude(3.6e5), 5e6,
                                                     s.magnitude(5e6), d1Squared, d2Squared, w));
        expectSection(s, d1Squared, d2Squared, w);
    }
}

// A "section" given directly by N(x) = r x^2 + alpha x + k^2 u and D(x) = x^2 + beta x + u, so
// that targets without a real section (u < 0 or r < 0) can be made.
struct Polynomials
{
    // u takes the place of w^2 and r that of c^2. Storing the squares directly is what lets them
    // be negative.
    double u, r, alpha, beta, k;
    double magnitude(double x) const { return (r * x * x + alpha * x + k * k * u) / (x * x + beta * x + u); }
    double stationaryPoint() const
    {
        // The same quadratic as for Section, with u and r used directly. The larger root is
        // wanted: for negativeC the roots have opposite signs, so it is the positive one.
        const double p0 = r * beta - alpha, p1 = 2.0 * u * (r - k * k), p2 = u * (alpha - k * k * beta);
        const std::vector<Complex> roots = quadraticRoots(p0, p1, p2);
        return std::max(roots[0].real(), roots[1].real());
    }
};

// Outputs start at a sentinel that a refusing solver must leave alone.
constexpr double kUntouched = 12345.0;

// A solver's outputs, in the order it writes them.
struct Outputs
{
    // The four members cover the largest output count. A solver with fewer outputs leaves the
    // later members at the sentinel, so one set of comparisons serves all cases.
    double a = kUntouched, b = kUntouched, c = kUntouched, d = kUntouched;
};

struct RefusedCase
{
    std::string name;
    // Wraps a solver with its arguments bound, so that solvers with different signatures share one
    // loop. It passes on the solver's own result, where false means refused.
    std::function<bool(Outputs&)> call;
};

TEST(SolverFailures, RefuseWithoutWritingWhereTheEquationsHaveNoRealSolution)
{
    // Here c^2 would be -0.5. The numerator stays positive up to about x = 6.1e3, so the targets
    // around the stationary point near 738 are positive and only the solution is impossible.
    const Polynomials negativeC{1e6, -0.5, 3e3, 500.0, 0.5};
    // Here w^2 would be -1e6 while c^2 is 1. The denominator is positive above about x = 414, so
    // the points used later give positive magnitudes.
    const Polynomials negativeW{-1e6, 1.0, 4e3, 2e3, 0.0};
    const double c0 = negativeC.stationaryPoint();
    ASSERT_GT(c0, 0.0);
    ASSERT_GT(negativeC.magnitude(c0), 0.0);

    // Each name states the condition meant to fail. For "order 1 DC: A0^2 < 0", a DC value of 1
    // with 3 at x = 1 and 2 at x = 2 leads to 1.5 A0^2 = -1, so A0^2 = -2/3. For "B1^2 < 0", the
    // values 4, 1 and 0.5 give A0^2 = 0.4 and B1^2 = -0.2.
    const std::vector<RefusedCase> cases = {
        {"order 1 DC: x1 = x2",
         [](Outputs& o) { return dsp::matchOrder1DcAndTwoPoints(1.0, 5.0, 2.0, 5.0, 3.0, o.a, o.b, o.c); }},
        {"order 1 DC: denominator 0",
         [](Outputs& o) { return dsp::matchOrder1DcAndTwoPoints(1.0, 1.0, 1.0, 2.0, 1.0, o.a, o.b, o.c); }},
        {"order 1 DC: A0^2 < 0",
         [](Outputs& o) { return dsp::matchOrder1DcAndTwoPoints(1.0, 1.0, 3.0, 2.0, 2.0, o.a, o.b, o.c); }},
        {"order 1 DC: M0 A0^2 < 0",
         [](Outputs& o) { return dsp::matchOrder1DcAndTwoPoints(-1.0, 1.0, 0.5, 2.0, 0.6, o.a, o.b, o.c); }},
        {"order 1 DC: B1^2 < 0",
         [](Outputs& o) { return dsp::matchOrder1DcAndTwoPoints(4.0, 1.0, 1.0, 2.0, 0.5, o.a, o.b, o.c); }},
        {"order 1 unity: xa = xb",
         [](Outputs& o) { return dsp::matchOrder1UnityDcAndTwoPoints(5.0, 2.0, 5.0, 3.0, o.a, o.b, o.c); }},
        {"order 1 unity: denominator 0",
         [](Outputs& o) { return dsp::matchOrder1UnityDcAndTwoPoints(1.0, 1.0, 2.0, 1.0, o.a, o.b, o.c); }},
        {"order 1 unity: A0^2 < 0",
         [](Outputs& o) { return dsp::matchOrder1UnityDcAndTwoPoints(1.0, 3.0, 2.0, 2.0, o.a, o.b, o.c); }},
        {"order 1 unity: B1^2 < 0",
         [](Outputs& o) { return dsp::matchOrder1UnityDcAndTwoPoints(1.0, 0.9, 2.0, 0.5, o.a, o.b, o.c); }},
        {"two extrema: Ma = Mb",
         [](Outputs& o) { return dsp::matchOrder2TwoExtrema(1.0, 2.0, 4.0, 2.0, o.a, o.b, o.c, o.d); }},
        {"two extrema: Ma <= 0",
         [](Outputs& o) { return dsp::matchOrder2TwoExtrema(1.0, 0.0, 4.0, 2.0, o.a, o.b, o.c, o.d); }},
        {"two extrema: Mb <= 0",
         [](Outputs& o) { return dsp::matchOrder2TwoExtrema(1.0, 2.0, 4.0, -1.0, o.a, o.b, o.c, o.d); }},
        {"two extrema: negative square",
         [](Outputs& o) { return dsp::matchOrder2TwoExtrema(1.0, 2.0, 2.0, 3.0, o.a, o.b, o.c, o.d); }},
        {"four points: c^2 not finite", [](Outputs& o)
         { return dsp::matchOrder2FourPoints(1.0, 2.0, 1.0, 2.0, 3.0, 1.5, 4.0, 1.2, o.a, o.b, o.c, o.d); }},
        {"extremum pair: first ratio < 0",
         [](Outputs& o) { return dsp::matchOrder2ExtremumPair(1e6, 2.0, 0.5, 2.0, o.a, o.b, o.c, o.d); }},
        {"extremum pair: second ratio < 0",
         [](Outputs& o) { return dsp::matchOrder2ExtremumPair(1e6, 0.5, 2.0, 2.0, o.a, o.b, o.c, o.d); }},
        {"extremum and point: ratio < 0",
         [](Outputs& o) { return dsp::matchOrder2ExtremumAndPoint(1e6, 2.0, 4e6, 3.0, 2.0, o.a, o.b, o.c); }},
        {"two points: xa = xb",
         [](Outputs& o) { return dsp::matchOrder2TwoPoints(1e6, 2.0, 1e6, 3.0, 2.0, 1e3, o.a, o.b); }},
        {"two points: Ma = Mb",
         [](Outputs& o) { return dsp::matchOrder2TwoPoints(1e6, 2.0, 4e6, 2.0, 2.0, 1e3, o.a, o.b); }},
        {"floor extremum and two points: c^2 < 0",
         [&](Outputs& o)
         {
             const Polynomials& p = negativeC;
             return dsp::matchOrder2FloorExtremumAndTwoPoints(c0, p.magnitude(c0), 0.1 * c0, p.magnitude(0.1 * c0),
                                                              0.5 * c0, p.magnitude(0.5 * c0), p.k, o.a, o.b, o.c, o.d);
         }},
        {"floor extremum and unity point: k^2 = M0",
         [](Outputs& o) { return dsp::matchOrder2FloorExtremumAndUnityPoint(0.5, 1e6, 0.25, 2e5, o.a, o.b, o.c); }},
        {"floor extremum and unity point: w^2 < 0",
         [](Outputs& o) { return dsp::matchOrder2FloorExtremumAndUnityPoint(0.0, 1e6, 0.5, 2e5, o.a, o.b, o.c); }},
        {"floor extremum and unity point: (M0 - 1) x1 = 0",
         [](Outputs& o) { return dsp::matchOrder2FloorExtremumAndUnityPoint(0.5, 1e6, 1.0, 2e5, o.a, o.b, o.c); }},
        {"floor three points: determinant 0",
         [](Outputs& o) { return dsp::matchOrder2FloorThreePoints(0.5, 1e6, 0.8, 1e6, 0.8, 4e6, 0.9, o.a, o.b, o.c); }},
        {"floor four points: c^2 < 0",
         [&](Outputs& o)
         {
             // These points lie beyond the numerator's zero near 6.1e3, so the targets themselves
             // are negative too, yet they still fit the polynomials with c^2 = -0.5.
             const Polynomials& p = negativeC;
             return dsp::matchOrder2FloorFourPoints(p.k, 1e4, p.magnitude(1e4), 1e5, p.magnitude(1e5), 5e5,
                                                    p.magnitude(5e5), 2e6, p.magnitude(2e6), o.a, o.b, o.c, o.d);
         }},
    };
    for (const RefusedCase& refused : cases)
    {
        // Fresh outputs for each case, so a write made by one solver cannot show up under the next
        // case's name.
        Outputs o;
        EXPECT_FALSE(refused.call(o)) << refused.name;
        EXPECT_EQ(o.a, kUntouched) << refused.name;
        EXPECT_EQ(o.b, kUntouched) << refused.name;
        EXPECT_EQ(o.c, kUntouched) << refused.name;
        EXPECT_EQ(o.d, kUntouched) << refused.name;
    }
    // Negative w^2 from otherwise consistent four-point floor targets.
    Outputs o;
    // The targets fit negativeW exactly, with k = 0 and c^2 = 1, so the negative w^2 is what makes
    // them unsolvable.
    EXPECT_FALSE(dsp::matchOrder2FloorFourPoints(negativeW.k, 2e6, negativeW.magnitude(2e6), 5e6,
                                                 negativeW.magnitude(5e6), 2e7, negativeW.magnitude(2e7), 9e7,
                                                 negativeW.magnitude(9e7), o.a, o.b, o.c, o.d));
    EXPECT_EQ(o.a, kUntouched);
}

// The bell's solver takes absolute values instead of failing; its callers check the squares.
TEST(SolverFailures, ExtremumAndTwoPointsNeverRefuses)
{
    // Targets no section meets: negative squares, which the callers refuse (values worked out
    // by hand from the closed form).
    double d1Squared = 0.0, d2Squared = 0.0, w = 0.0, c = 0.0;
    dsp::matchOrder2ExtremumAndTwoPoints(1e6, 0.5, 4e6, 3.0, 9e6, 0.1, d1Squared, d2Squared, w, c);
    // EXPECT_NEAR takes an absolute tolerance, so it is scaled by the expected value to allow a
    // relative error of 1e-9. w and c come out positive here; only the two squares reveal that no
    // section fits.
    EXPECT_NEAR(w, 737209.7807744857, 1e-9 * 737209.78);
    EXPECT_NEAR(c, 0.8784868413555109, 1e-9);
    EXPECT_NEAR(d1Squared, -1193872.2513246757, 1e-9 * 1193872.25);
    EXPECT_NEAR(d2Squared, -2416884.7862771163, 1e-9 * 2416884.79);

    // Three times the same point: the closed form is 0 / 0 throughout, and no square passes the
    // callers' check.
    dsp::matchOrder2ExtremumAndTwoPoints(1e6, 2.0, 1e6, 2.0, 1e6, 2.0, d1Squared, d2Squared, w, c);
    EXPECT_TRUE(std::isnan(w));
    EXPECT_TRUE(std::isnan(c));
    // Written as a negated >= because that holds for NaN as well as for negative numbers, whereas
    // a test for < 0 would fail on NaN.
    EXPECT_FALSE(d1Squared >= 0.0);
    EXPECT_FALSE(d2Squared >= 0.0);
}

} // namespace

} // namespace matching_solvers_test
} // namespace
