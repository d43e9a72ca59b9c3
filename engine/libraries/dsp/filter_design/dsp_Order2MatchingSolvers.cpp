#include "engine/libraries/dsp/filter_design/dsp_MatchingSolvers.h"

#include <algorithm>
#include <cmath>

// The matched section (c s^2 + d1 s + k w) / (s^2 + d2 s + w) has, at x = Omega^2,
//   |H|^2 = N(x) / D(x),  N(x) = r x^2 + alpha x + k^2 u,  D(x) = x^2 + beta x + u,
// with u = w^2, r = c^2, alpha = d1^2 - 2 k c w and beta = d2^2 - 2 w. A magnitude M at x is the
// linear condition N(x) - M D(x) = 0, a stationary point at x0 the linear condition
// N'(x0) - M0 D'(x0) = 0. Every solver below solves these conditions in (u, r, alpha, beta).

namespace dsp
{

namespace
{

// One linear condition: coefficients of (u, r, alpha, beta) and the right-hand side.
struct Condition
{
    double u, r, alpha, beta, rhs;
};

// |H|^2 = M at x.
Condition magnitudeCondition(double inX, double inM, double inKSquared)
{
    return {inKSquared - inM, inX * inX, inX, -inM * inX, inM * inX * inX};
}

// d|H|^2/dx = 0 at x0 where |H|^2 = M0.
Condition stationaryCondition(double inX0, double inM0)
{
    return {0.0, 2.0 * inX0, 1.0, -inM0, 2.0 * inM0 * inX0};
}

// Solves A z = b. The match conditions span many orders of magnitude from row to row, and a
// magnitude is only met to the precision of its own row's residual, so the rows are
// equilibrated, factored with partial pivoting, and the solution refined on the residuals of
// the original rows. False for a singular or non-finite system.
template <int N>
class LinearSystem
{
public:
    LinearSystem(const double (&inMatrix)[N][N]) : mMatrix(inMatrix) {}

    bool solve(const double (&inRhs)[N], double (&outSolution)[N])
    {
        if (!factor())
            return false;
        substitute(inRhs, outSolution);
        for (int pass = 0; pass < kRefinements; ++pass)
        {
            double residual[N];
            for (int row = 0; row < N; ++row)
            {
                double sum = inRhs[row];
                for (int k = 0; k < N; ++k)
                    sum -= mMatrix[row][k] * outSolution[k];
                residual[row] = sum;
            }
            double correction[N];
            substitute(residual, correction);
            for (int k = 0; k < N; ++k)
                outSolution[k] += correction[k];
        }
        for (int k = 0; k < N; ++k)
            if (!std::isfinite(outSolution[k]))
                return false;
        return true;
    }

private:
    static constexpr int kRefinements = 3;

    bool factor()
    {
        for (int row = 0; row < N; ++row)
        {
            double largest = 0.0;
            for (int k = 0; k < N; ++k)
                largest = std::max(largest, std::fabs(mMatrix[row][k]));
            if (largest == 0.0 || !std::isfinite(largest))
                return false;
            mRowScale[row] = 1.0 / largest;
            for (int k = 0; k < N; ++k)
                mFactors[row][k] = mMatrix[row][k] * mRowScale[row];
            mOrder[row] = row;
        }
        for (int column = 0; column < N; ++column)
        {
            int pivot = column;
            for (int row = column + 1; row < N; ++row)
                if (std::fabs(mFactors[row][column]) > std::fabs(mFactors[pivot][column]))
                    pivot = row;
            if (mFactors[pivot][column] == 0.0 || !std::isfinite(mFactors[pivot][column]))
                return false;
            if (pivot != column)
            {
                for (int k = 0; k < N; ++k)
                    std::swap(mFactors[pivot][k], mFactors[column][k]);
                std::swap(mOrder[pivot], mOrder[column]);
            }
            for (int row = column + 1; row < N; ++row)
            {
                const double factor = mFactors[row][column] / mFactors[column][column];
                mFactors[row][column] = factor;
                for (int k = column + 1; k < N; ++k)
                    mFactors[row][k] -= factor * mFactors[column][k];
            }
        }
        return true;
    }

    void substitute(const double (&inRhs)[N], double (&outSolution)[N]) const
    {
        double y[N];
        for (int row = 0; row < N; ++row)
        {
            double sum = inRhs[mOrder[row]] * mRowScale[mOrder[row]];
            for (int k = 0; k < row; ++k)
                sum -= mFactors[row][k] * y[k];
            y[row] = sum;
        }
        for (int row = N - 1; row >= 0; --row)
        {
            double sum = y[row];
            for (int k = row + 1; k < N; ++k)
                sum -= mFactors[row][k] * outSolution[k];
            outSolution[row] = sum / mFactors[row][row];
        }
    }

    const double (&mMatrix)[N][N];
    double mFactors[N][N];
    double mRowScale[N];
    int mOrder[N];
};

template <int N>
bool solveLinear(const double (&inMatrix)[N][N], const double (&inRhs)[N], double (&outSolution)[N])
{
    LinearSystem<N> system(inMatrix);
    return system.solve(inRhs, outSolution);
}

// Frequencies are divided by a scale s (the largest x) so that the columns of the system are of
// comparable size: then u' = u / s^2, alpha' = alpha / s, beta' = beta / s, r' = r.
double frequencyScale(const double* inX, int inCount)
{
    double scale = 0.0;
    for (int i = 0; i < inCount; ++i)
        scale = std::max(scale, std::fabs(inX[i]));
    return scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

// Solves four conditions in all of (u, r, alpha, beta), in scaled frequencies.
bool solveFour(const Condition (&inConditions)[4], double inScale, FourPointSolution& outSolution)
{
    double matrix[4][4];
    double rhs[4];
    for (int i = 0; i < 4; ++i)
    {
        matrix[i][0] = inConditions[i].u;
        matrix[i][1] = inConditions[i].r;
        matrix[i][2] = inConditions[i].alpha;
        matrix[i][3] = inConditions[i].beta;
        rhs[i] = inConditions[i].rhs;
    }
    double solution[4];
    if (!solveLinear<4>(matrix, rhs, solution))
        return false;
    outSolution.u = solution[0] * inScale * inScale;
    outSolution.r = solution[1];
    outSolution.alpha = solution[2] * inScale;
    outSolution.beta = solution[3] * inScale;
    return std::isfinite(outSolution.u) && std::isfinite(outSolution.alpha) && std::isfinite(outSolution.beta);
}

// With u and r known, two conditions give alpha and beta.
bool solveAlphaBeta(double inU, double inR, const Condition& inFirst, const Condition& inSecond, double& outAlpha,
                    double& outBeta)
{
    double matrix[2][2] = {{inFirst.alpha, inFirst.beta}, {inSecond.alpha, inSecond.beta}};
    double rhs[2] = {inFirst.rhs - inFirst.u * inU - inFirst.r * inR,
                     inSecond.rhs - inSecond.u * inU - inSecond.r * inR};
    double solution[2];
    if (!solveLinear<2>(matrix, rhs, solution))
        return false;
    outAlpha = solution[0];
    outBeta = solution[1];
    return true;
}

// u = w^2 of a stationary point of value M at x when c^2 = r is known: from the magnitude and the
// slope condition together, u (M - k^2) = x^2 (M - r).
double squaredPoleFromExtremum(double inX, double inM, double inR, double inKSquared)
{
    return inX * inX * ((inM - inR) / (inM - inKSquared));
}

// The matched section of a solution in (u, r, alpha, beta); false when u or r is negative.
struct MatchedSection
{
    double d1Squared, d2Squared, w, c;
};

bool matchedSection(const FourPointSolution& inSolution, double inK, MatchedSection& outSection)
{
    if (!(inSolution.u >= 0.0 && inSolution.r >= 0.0))
        return false;
    const double w = std::sqrt(inSolution.u);
    const double c = std::sqrt(inSolution.r);
    outSection = {inSolution.alpha + 2.0 * inK * c * w, inSolution.beta + 2.0 * w, w, c};
    return true;
}

} // namespace

bool solveOrder2FourPointSystem(double inK, const double* inX, const double* inM, FourPointSolution& outSolution)
{
    const double scale = frequencyScale(inX, 4);
    const double kSquared = inK * inK;
    const Condition conditions[4] = {
        magnitudeCondition(inX[0] / scale, inM[0], kSquared), magnitudeCondition(inX[1] / scale, inM[1], kSquared),
        magnitudeCondition(inX[2] / scale, inM[2], kSquared), magnitudeCondition(inX[3] / scale, inM[3], kSquared)};
    return solveFour(conditions, scale, outSolution);
}

void matchOrder2ExtremumAndTwoPoints(double inX0, double inM0, double inXa, double inMa, double inXb, double inMb,
                                     double& outD1Squared, double& outD2Squared, double& outW, double& outC)
{
    const double x0 = inX0, m0 = inM0, xa = inXa, ma = inMa, xb = inXb, mb = inMb;
    const double d = ma - m0;
    const double e = ((mb - 1.0) * d * xa - (mb - m0) * (ma - 1.0) * xb) * x0 * x0 -
                     2.0 * (ma - mb) * (m0 - 1.0) * xa * xb * x0 +
                     ((xb - xa) * m0 + xa * mb - ma * xb) * (1.0 - m0) * xa * xb;
    const double f = (xa - xb) * (m0 - mb) * d * xa * xb * x0 * x0;
    // The larger root of e w^2 + f = 0, in the form that avoids cancellation.
    const double q = -std::sqrt(std::fabs(4.0 * e * f)) / 2.0;
    const double w = std::max(f / q, q / e);
    const double c = std::sqrt(std::fabs(x0 * x0 * m0 + (1.0 - m0) * w * w)) / x0;
    const double d1Squared = ((c * (m0 * xa - ma * x0) + 2.0 * d * w) * x0 * xa * c + m0 * ma * xa * x0 * x0 +
                              (w * w - (xa * xa + w * w) * ma) * m0 * x0 + (m0 - 1.0) * ma * xa * w * w) /
                             (d * xa * x0);
    const double d2Squared = (2.0 * x0 * c * c + 2.0 * m0 * w + d1Squared - 2.0 * m0 * x0 - 2.0 * w * c) / m0;
    outD1Squared = d1Squared;
    outD2Squared = d2Squared;
    outW = w;
    outC = c;
}

bool matchOrder2TwoExtrema(double inXa, double inMa, double inXb, double inMb, double& outD1Squared,
                           double& outD2Squared, double& outW, double& outC)
{
    if (!(inMa != inMb && inMa > 0.0 && inMb > 0.0))
        return false;
    // Both extrema fix c^2 = M + (1 - M) u / x^2; equating the two gives u.
    const double ratio = inXa / inXb;
    const double u = (inMb - inMa) * ratio * ratio / ((1.0 - inMa) - (1.0 - inMb) * ratio * ratio) * inXb * inXb;
    if (!(u >= 0.0 && std::isfinite(u)))
        return false;
    const double r = inMa + (1.0 - inMa) * (u / (inXa * inXa));
    if (!(r >= 0.0 && std::isfinite(r)))
        return false;
    double alpha = 0.0, beta = 0.0;
    if (!solveAlphaBeta(u, r, stationaryCondition(inXa, inMa), stationaryCondition(inXb, inMb), alpha, beta))
        return false;
    const double w = std::sqrt(u);
    const double c = std::sqrt(r);
    outD1Squared = alpha + 2.0 * c * w;
    outD2Squared = beta + 2.0 * w;
    outW = w;
    outC = c;
    return true;
}

bool matchOrder2FourPoints(double inX1, double inM1, double inX2, double inM2, double inX3, double inM3,
                           double inX4, double inM4, double& outD1Squared, double& outD2Squared, double& outW,
                           double& outC)
{
    const double x[4] = {inX1, inX2, inX3, inX4};
    const double m[4] = {inM1, inM2, inM3, inM4};
    FourPointSolution solution;
    if (!solveOrder2FourPointSystem(1.0, x, m, solution) || !std::isfinite(solution.r))
        return false;
    solution.r = std::max(0.0, solution.r);
    MatchedSection section{};
    if (!matchedSection(solution, 1.0, section))
        return false;
    outD1Squared = section.d1Squared;
    outD2Squared = section.d2Squared;
    outW = section.w;
    outC = section.c;
    return true;
}

bool matchOrder2ExtremumPair(double inXa, double inMa, double inMb, double inC, double& outD1Squared,
                             double& outD2Squared, double& outW, double& outOtherExtremum)
{
    const double r = inC * inC;
    const double ratioA = (inMa - r) / (inMa - 1.0);
    const double ratioB = (inMb - 1.0) / (inMb - r);
    if (!(ratioA >= 0.0 && std::isfinite(ratioA) && ratioB >= 0.0 && std::isfinite(ratioB)))
        return false;
    const double u = inXa * inXa * ratioA;
    // c^2 = Mb + (1 - Mb) u / xb^2 places the other stationary point.
    const double xb = std::sqrt(u * ratioB);
    double alpha = 0.0, beta = 0.0;
    if (!solveAlphaBeta(u, r, stationaryCondition(inXa, inMa), stationaryCondition(xb, inMb), alpha, beta))
        return false;
    const double w = std::sqrt(u);
    outD1Squared = alpha + 2.0 * inC * w;
    outD2Squared = beta + 2.0 * w;
    outW = w;
    outOtherExtremum = xb;
    return true;
}

bool matchOrder2ExtremumAndPoint(double inXa, double inMa, double inXb, double inMb, double inC,
                                 double& outD1Squared, double& outD2Squared, double& outW)
{
    const double r = inC * inC;
    const double ratio = (inMa - r) / (inMa - 1.0);
    if (!(ratio >= 0.0 && std::isfinite(ratio)))
        return false;
    const double u = inXa * inXa * ratio;
    double alpha = 0.0, beta = 0.0;
    if (!solveAlphaBeta(u, r, stationaryCondition(inXa, inMa), magnitudeCondition(inXb, inMb, 1.0), alpha, beta))
        return false;
    const double w = std::sqrt(u);
    outD1Squared = alpha + 2.0 * inC * w;
    outD2Squared = beta + 2.0 * w;
    outW = w;
    return true;
}

bool matchOrder2TwoPoints(double inXa, double inMa, double inXb, double inMb, double inC, double inW,
                          double& outD1Squared, double& outD2Squared)
{
    if (!(inXa != inXb && inMa != inMb))
        return false;
    const double r = inC * inC;
    const double u = inW * inW;
    double alpha = 0.0, beta = 0.0;
    if (!solveAlphaBeta(u, r, magnitudeCondition(inXa, inMa, 1.0), magnitudeCondition(inXb, inMb, 1.0), alpha,
                        beta))
        return false;
    outD1Squared = alpha + 2.0 * inC * inW;
    outD2Squared = beta + 2.0 * inW;
    return true;
}

bool matchOrder2FloorExtremumAndTwoPoints(double inX0, double inM0, double inXa, double inMa, double inXb,
                                          double inMb, double inK, double& outD1Squared, double& outD2Squared,
                                          double& outW, double& outC)
{
    const double x[3] = {inX0, inXa, inXb};
    const double scale = frequencyScale(x, 3);
    const double kSquared = inK * inK;
    const Condition conditions[4] = {
        magnitudeCondition(inX0 / scale, inM0, kSquared), stationaryCondition(inX0 / scale, inM0),
        magnitudeCondition(inXa / scale, inMa, kSquared), magnitudeCondition(inXb / scale, inMb, kSquared)};
    FourPointSolution solution;
    MatchedSection section{};
    if (!solveFour(conditions, scale, solution) || !matchedSection(solution, inK, section))
        return false;
    outD1Squared = std::max(0.0, section.d1Squared);
    outD2Squared = section.d2Squared;
    outW = section.w;
    outC = section.c;
    return true;
}

bool matchOrder2FloorExtremumAndUnityPoint(double inK, double inX0, double inM0, double inX1, double& outD1Squared,
                                           double& outD2Squared, double& outW)
{
    const double kSquared = inK * inK;
    if (kSquared == inM0)
        return false;
    const double u = squaredPoleFromExtremum(inX0, inM0, 1.0, kSquared);
    if (!(u >= 0.0) || (inM0 - 1.0) * inX1 == 0.0)
        return false;
    // Unity at x1 gives alpha - beta = (1 - k^2) u / x1; the slope at x0 gives
    // alpha - M0 beta = 2 x0 (M0 - 1).
    const double beta = -2.0 * inX0 + (1.0 - kSquared) * u / ((inM0 - 1.0) * inX1);
    const double alpha = beta + (1.0 - kSquared) * u / inX1;
    const double w = std::sqrt(u);
    outD1Squared = std::max(0.0, alpha + 2.0 * inK * w);
    outD2Squared = std::max(0.0, beta + 2.0 * w);
    outW = w;
    return true;
}

bool matchOrder2FloorThreePoints(double inK, double inX1, double inM1, double inX2, double inM2, double inX3,
                                 double inM3, double& outD1Squared, double& outD2Squared, double& outW)
{
    const double x[3] = {inX1, inX2, inX3};
    const double m[3] = {inM1, inM2, inM3};
    const double scale = frequencyScale(x, 3);
    const double kSquared = inK * inK;
    // c = 1: the x^2 term moves to the right-hand side.
    double matrix[3][3];
    double rhs[3];
    for (int i = 0; i < 3; ++i)
    {
        const Condition condition = magnitudeCondition(x[i] / scale, m[i], kSquared);
        matrix[i][0] = condition.u;
        matrix[i][1] = condition.alpha;
        matrix[i][2] = condition.beta;
        rhs[i] = condition.rhs - condition.r;
    }
    double solution[3];
    if (!solveLinear<3>(matrix, rhs, solution))
        return false;
    const double u = solution[0] * scale * scale;
    if (!(u >= 0.0 && std::isfinite(u)))
        return false;
    const double alpha = solution[1] * scale;
    const double beta = solution[2] * scale;
    const double w = std::sqrt(u);
    outD1Squared = std::max(0.0, alpha + 2.0 * inK * w);
    outD2Squared = std::max(0.0, beta + 2.0 * w);
    outW = w;
    return true;
}

bool matchOrder2FloorFourPoints(double inK, double inX1, double inM1, double inX2, double inM2, double inX3,
                                double inM3, double inX4, double inM4, double& outD1Squared, double& outD2Squared,
                                double& outW, double& outC)
{
    const double x[4] = {inX1, inX2, inX3, inX4};
    const double m[4] = {inM1, inM2, inM3, inM4};
    FourPointSolution solution;
    MatchedSection section{};
    if (!solveOrder2FourPointSystem(inK, x, m, solution) || !std::isfinite(solution.r) ||
        !matchedSection(solution, inK, section))
        return false;
    outD1Squared = std::max(0.0, section.d1Squared);
    outD2Squared = section.d2Squared;
    outW = section.w;
    outC = section.c;
    return true;
}

} // namespace dsp
