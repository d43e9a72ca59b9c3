#pragma once

// The voicing of the model: the table points behind the equaliser bands, the input stage and
// the output level. Each band is a few primitive sections whose settings are read from these
// tables and interpolated linearly between their points (drennikv_TableLookup.h).

namespace drennikv
{
namespace voicing
{

constexpr int kNumGainRows = 5; // gain positions at 0, 0.25, 0.5, 0.75, 1 of a band's gain

// Input gain stage: 7 points over the Input Gain value.
constexpr int kNumInputGainPoints = 7;
constexpr double kSideChainGainDb[kNumInputGainPoints] = {13, 15, 17.379999, 15.6, 15, 18, 12.95};
constexpr double kCircuitUpperClipDb[kNumInputGainPoints] = {-12.7, -12.7, -12.7, -12.7, -13, -12.5, -10.5};
constexpr double kCircuitLowerClipDb[kNumInputGainPoints] = {-17.299999, -17.299999, -17.299999, -17.299999,
                                                             -17.299999, -17.799999, -13.3};

// Output level over the Input Gain value: 0 dB up to the middle, then up to +3 dB.
constexpr int kNumOutputLevelPoints = 3;
constexpr double kOutputLevelDb[kNumOutputLevelPoints] = {0, 0, 3};

// High shelf: 5 points over the HighShelf Gain value (-18, -9, 0, +9, +18 dB).
constexpr int kNumHighShelfPoints = 5;
constexpr double kHighShelfOrder1Frequency[kNumHighShelfPoints] = {1463, 1602, 1800, 1463, 1132};
constexpr double kHighShelfOrder1GainDb[kNumHighShelfPoints] = {-17.92, -6.96, 0, 8.3, 20.799999};
constexpr double kHighShelfBellGainDb[kNumHighShelfPoints] = {2.8, 2, 0, -1.54, -2.5};
constexpr double kHighShelfBellFrequency = 880;
constexpr double kHighShelfBellQ = 0.63;

// Presence: 5 gain rows by 6 columns (360, 700, 1600, 3200, 4800, 7200 Hz).
constexpr int kNumPresenceColumns = 6;
using PresenceTable = double[kNumGainRows][kNumPresenceColumns];
constexpr PresenceTable kPresenceBellFrequency = {
    {335, 700, 1613, 3265, 5170, 6987},
    {330, 700, 1613, 3411, 5170, 7116},
    {325, 705, 1613, 3550, 5350, 7300},
    {340, 710, 1613, 3337, 5536, 7594},
    {340, 710, 1613, 3194, 5272, 7000},
};
constexpr PresenceTable kPresenceBellQ = {
    {1.56, 1.51, 1.64, 1.45, 2.33, 3.23},
    {0.43, 0.45, 0.51, 0.4, 0.76, 0.76},
    {0.3, 0.3, 0.3, 0.3, 0.3, 0.3},
    {0.44, 0.61, 0.6, 0.4, 0.73, 1},
    {1.4, 1.57, 1.66, 1.34, 2.2, 3},
};
constexpr PresenceTable kPresenceBellGainDb = {
    {-18.42, -17.16, -18, -18.799999, -19.5, -19.799999},
    {-5.1, -5.2, -7.36, -7.34, -7.69, -5.9},
    {0, 0, 0, 0, 0, 0},
    {8.4, 9.2, 9.22, 8.8, 9.2, 7.7},
    {19.059999, 19.200001, 19.299999, 18.969999, 19.1, 18.5},
};
constexpr PresenceTable kPresenceShelfFrequency = {
    {12182, 12182, 12182, 12182, 12420, 12480},
    {12182, 12182, 12182, 12182, 12420, 12182},
    {12182, 12182, 12182, 12182, 12420, 12420},
    {12182, 12182, 12182, 12281, 12420, 12420},
    {12182, 12182, 12182, 12281, 12420, 12420},
};
constexpr PresenceTable kPresenceShelfGainDb = {
    {0, 0, 0, -0.15, -0.15, -0.2},
    {0, 0, 0, -0.1, -0.1, -0.1},
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0.1, 0.1, 0.1},
    {0, 0, 0, 0.1, 0.15, 0.15},
};
constexpr double kPresenceShelfQ = 7;
constexpr PresenceTable kPresenceOrder1Frequency = {
    {5600, 7300, 9100, 20000, 20000, 20000},
    {5600, 7330, 9100, 20000, 20000, 20000},
    {5600, 8000, 9500, 20000, 20000, 20000},
    {5600, 8400, 10650, 20000, 20000, 20000},
    {5600, 5650, 10650, 20000, 20000, 20000},
};
constexpr PresenceTable kPresenceOrder1GainDb = {
    {0.4, 1.1, 2.4, 3.3, 3.44, 4.4},
    {0.4, 1.1, 1.8, 3, 2.63, 3.36},
    {0, 0, 0, 0, 0, 0},
    {-0.4, -0.8, -1.4, 0, -0.32, 0},
    {-0.4, -0.8, -2.18, -0.8, -1.28, 0},
};

// Low shelf: 5 gain rows by 4 columns (35, 60, 110, 220 Hz).
constexpr int kNumLowShelfColumns = 4;
using LowShelfTable = double[kNumGainRows][kNumLowShelfColumns];
constexpr LowShelfTable kLowShelfFrequency = {
    {176, 294, 435, 635},
    {160, 262, 334, 522},
    {120, 240, 240, 535},
    {137, 278, 435, 548},
    {179, 311, 465, 770},
};
constexpr LowShelfTable kLowShelfQ = {
    {0.5, 0.64, 0.6, 0.56},
    {0.6, 0.66, 0.62, 0.63},
    {0.6, 0.6, 0.6, 0.63},
    {0.6, 0.6, 0.6, 0.63},
    {0.5, 0.6, 0.6, 0.55},
};
constexpr LowShelfTable kLowShelfGainDb = {
    {-13, -17, -18.5, -18.4},
    {-7, -8.9, -6.73, -9.2},
    {0, 0, 0, 0},
    {8, 8.45, 6.78, 6.4},
    {14.3, 14, 15.66, 15},
};
constexpr LowShelfTable kLowShelfBellFrequency = {
    {580, 812, 983, 1700},
    {551, 635, 764, 1296},
    {450, 300, 450, 1522},
    {344, 434, 590, 1914},
    {480, 646, 1216, 2132},
};
constexpr LowShelfTable kLowShelfBellQ = {
    {0.4, 0.7, 0.7, 0.7},
    {0.4, 0.6, 0.78, 0.7},
    {0.5, 0.55, 0.7, 0.8},
    {0.7, 0.8, 0.7, 0.9},
    {0.78, 0.7, 0.7, 0.8},
};
constexpr LowShelfTable kLowShelfBellGainDb = {
    {2, 1.62, 1.94, 1},
    {1.52, 1.86, 1.38, 1.21},
    {0, 0, 0, 0},
    {-1.41, -1.4, -1.68, -0.36},
    {-1, -1, -0.88, -0.4},
};

// High-pass: 4 points over the HighPass Freq value (50, 80, 160, 300 Hz).
constexpr int kNumHighPassPoints = 4;
constexpr double kHighPassOrder2Frequency[kNumHighPassPoints] = {37, 64, 140, 273};
constexpr double kHighPassOrder2Q[kNumHighPassPoints] = {1, 1.5, 1.5, 1.7};
constexpr double kHighPassOrder1Frequency[kNumHighPassPoints] = {27, 67, 90, 321};
constexpr double kHighPassShelfFrequency[kNumHighPassPoints] = {120, 254, 400, 580};
constexpr double kHighPassShelfGainDb[kNumHighPassPoints] = {-4.1, -5.18, -7.8, -5.5};
constexpr double kHighPassShelfQ = 0.54;

// Transformer circuits: pre-filter bell of circuit 2 and the two saturation curves.
constexpr double kTransformerBellFrequency = 9;
constexpr double kTransformerBellQ = 1.6;
constexpr double kTransformerBellGainDb = 6.1;

struct TransformerCurve
{
    double mThresholdDb;
    double mSlope;
    double mKneeWidth;
    double mInputGainDb;
    double mOutputGainDb;
};
constexpr TransformerCurve kTransformerCircuit1 = {-52.0, 0.7, 0.4, 0.0, 0.0};
constexpr TransformerCurve kTransformerCircuit2 = {-59.0, 0.7, 0.899, 0.0, 0.0};

// Fixed parts of the circuit stage's side chain and of the matrices.
constexpr double kSideChainFrequency = 10;
constexpr double kSideChainQ = 1;
constexpr double kNoiseLevelDb = -120;
constexpr float kMatrixRate = 0.001f; // glides in single precision, widened

} // namespace voicing
} // namespace drennikv
