#pragma once

namespace dsp
{

// Static saturation curve of the transformer model: linear up to a knee centred on the
// threshold L, a quadratic knee, then a line of lower slope through (L, L).
class TRK
{
public:
    // Layout of the nine values written by computeCoefficients.
    struct Coefficients
    {
        double inputGain;
        double outputGain;
        double slope;
        double offset;
        double kneeStart;
        double kneeEnd;
        double kneeA;
        double kneeB;
        double kneeC;
    };
    static constexpr int kNumCoefficients = 9;

    static void computeCoefficients(double* outCoefficients, double inThresholdDb, double inSlope,
                                    double inKneeWidth, double inInputGainDb, double inOutputGainDb);
};

} // namespace dsp
