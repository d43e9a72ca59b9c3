#pragma once

namespace dsp
{

// First-order section with fixed coefficients (b0, b1, a0, a1), designed when the sample rate
// is set.
struct FirstOrderFilter
{
    static constexpr int kNumCoefficients = 4;

    double mS;
    double mB0;
    double mB1;
    double mA0;
    double mA1;

    void reset()
    {
        mS = 0.0;
        mB0 = 1.0;
        mB1 = 0.0;
        mA0 = 1.0;
        mA1 = 0.0;
    }

    void setCoefficients(const double* inCoefficients)
    {
        mB0 = inCoefficients[0];
        mB1 = inCoefficients[1];
        mA0 = inCoefficients[2];
        mA1 = inCoefficients[3];
    }

    void process(const double* inSamples, double* outSamples, int inCount)
    {
        const double b0 = mB0;
        const double b1 = mB1;
        const double a1 = mA1;
        double s = mS;
        for (int i = 0; i < inCount; ++i)
        {
            const double x = inSamples[i];
            const double y = b0 * x + s;
            s = b1 * x - a1 * y;
            outSamples[i] = y;
        }
        mS = s;
    }
};

} // namespace dsp
