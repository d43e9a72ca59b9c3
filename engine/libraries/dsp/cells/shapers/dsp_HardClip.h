#pragma once

namespace dsp
{

// Clip levels: upper positive or +infinity, lower negative or -infinity (a disabled side).
struct ClipLimits
{
    double upper;
    double lower;
};

// Limits from levels below full scale in dB; a disabled side becomes an infinite limit.
void setClipLimits(ClipLimits& outLimits, bool inLowerEnabled, bool inUpperEnabled, double inLowerDb,
                   double inUpperDb);

// Each output sample is the input limited to [lower, upper], both limits first rounded to single
// precision. In-place use is allowed.
void clipBuffer(const double* inSamples, double* outSamples, int inNumSamples, const ClipLimits& inLimits);

} // namespace dsp
