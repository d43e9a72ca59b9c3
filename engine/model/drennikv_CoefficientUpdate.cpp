// The coefficient update of the engine: parameter values and the sample rate turned into the
// targets of the coefficient block, with the product's voicing tables.

#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1HighPass.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1HighShelf.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Bell.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_HighShelf2Q.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_LowShelf2Q.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2HighPass.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2LowPassNaive.h"
#include "engine/libraries/dsp/sections/dsp_SectionForms.h"
#include "engine/libraries/dsp/sections/dsp_SvfCoefficients.h"
#include "engine/model/drennikv_ModelEngine.h"
#include "engine/model/drennikv_Parameters.h"
#include "engine/model/drennikv_TableLookup.h"
#include "engine/model/drennikv_VoicingTables.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace drennikv
{

namespace
{

using Ids = DrennikVParameterIds;

// computeTransformerCoefficients copies a plain array of doubles over the shaper record byte by
// byte, which works only while the record has no padding and no extra members.
static_assert(sizeof(dsp::TRK::Coefficients) == dsp::TRK::kNumCoefficients * sizeof(double),
              "the shaper record is the nine values of the curve");

// Writes as many values as the list holds, starting at outSection, without knowing the size of the
// target. The matrix code passes four, so the target needs room for four doubles.
void setSection(double* outSection, std::initializer_list<double> inValues)
{
    std::copy(inValues.begin(), inValues.end(), outSection);
}

// Packs the values for a Bell design; the output gain stays at 0 dB, so inGainDb is the only gain
// the design receives.
dsp::Bell::Parameters bellParameters(double inFrequency, double inQ, double inGainDb)
{
    dsp::Bell::Parameters parameters{};
    parameters.frequency = inFrequency;
    parameters.q = inQ;
    parameters.gainDb = inGainDb;
    parameters.outputGainDb = 0.0;
    return parameters;
}

dsp::Order1HighShelf::Parameters order1ShelfParameters(double inFrequency, double inGainDb)
{
    dsp::Order1HighShelf::Parameters parameters{};
    parameters.frequency = inFrequency;
    parameters.gainDb = inGainDb;
    // The tables for first-order shelves therefore hold lower-corner frequencies; another mode
    // would shift the shelves without any table changing.
    parameters.frequencyMode = dsp::Order1HighShelf::kLowerCorner;
    parameters.outputGainDb = 0.0;
    return parameters;
}

// Fills the record for high and low shelves alike: LowShelf2Q takes the same parameters and the
// frequency modes of HighShelf2Q. The mode is an argument because the presence shelf is placed by
// its centre and the low shelves by their upper corner.
dsp::HighShelf2Q::Parameters shelf2QParameters(double inFrequency, double inQ, double inGainDb,
                                               std::uint32_t inFrequencyMode)
{
    dsp::HighShelf2Q::Parameters parameters{};
    parameters.frequency = inFrequency;
    // One Q serves both sides of the shelf, so callers can't shape the two knees separately.
    parameters.lowSideQ = inQ;
    parameters.highSideQ = inQ;
    parameters.gainDb = inGainDb;
    parameters.frequencyMode = inFrequencyMode;
    parameters.outputGainDb = 0.0;
    return parameters;
}

// Must stay outside the range of real channel indices, because designChannels compares it with
// inChannel before it looks at the index.
constexpr int kEveryChannel = -1;

// Linked, designs channel 1 and makes channel 2 a copy of it; apart, designs the channel given
// (or both) from its own values: a change of one channel costs one design. False, with the block
// partly written, when a channel's design failed.
template <typename Design>
bool designChannels(ModelCoefficients& outBlock, bool inLinked, int inChannel, Design inDesign)
{
    // The link takes precedence over inChannel: a change to a channel 2 parameter while linked
    // designs channel 1 again from channel 1's value, and the channel 2 value has no effect until
    // the link is released.
    if (inLinked)
    {
        if (!inDesign(outBlock.mChannel[0], 0))
            return false;
        // Copies the whole channel record, not just the section that was designed, so drive, clip
        // levels and all filters of channel 2 match channel 1 afterwards.
        outBlock.mChannel[1] = outBlock.mChannel[0];
        return true;
    }
    // The channel that was not asked for is skipped before inDesign runs, so its coefficients stay
    // as they are. With kEveryChannel, a failure on channel 1 ends the loop before channel 2 is
    // designed.
    for (int c = 0; c < kNumModelChannels; ++c)
        if ((inChannel == kEveryChannel || inChannel == c) && !inDesign(outBlock.mChannel[c], c))
            return false;
    return true;
}

// The channel a per-channel parameter belongs to: channel 1's ids are odd from the transformer
// circuit on.
int channelOf(int inParameterId)
{
    // Channel 1's circuit id gives 0 and the id after it gives 1. Ids below the circuit must not
    // come here, since the remainder of a negative difference could be -1, which equals
    // kEveryChannel.
    return (inParameterId - Ids::kCh1TransformerCircuit) % 2;
}

} // namespace

bool DrennikVPrivateEngine::isLinked() const
{
    return isSwitchOn(value(Ids::kStereoLink));
}

// Rebuilds the whole block from the current parameter values. It stops at the first design that
// fails and returns false, leaving a mix of new and old coefficients in outBlock, so a caller can
// use the block as a whole only after true.
bool DrennikVPrivateEngine::computeAllCoefficients(ModelCoefficients& outBlock) const
{
    computeEnableFlags(outBlock);
    // One id stands for each group of parameters: the presence frequency also covers the presence
    // gain, and the high-pass frequency also covers its switch. Going through computeChannelUpdate
    // with kEveryChannel matters, because computeParameterUpdate would derive channel 0 from these
    // ids and leave channel 2 undesigned when unlinked.
    for (const int id : {Ids::kCh1InputGain, Ids::kCh1PresenceFreq, Ids::kCh1HighShelfGain, Ids::kCh1LowShelfFreq,
                         Ids::kCh1HighPassFreq})
        if (!computeChannelUpdate(id, kEveryChannel, outBlock))
            return false;
    // The transformer records sit outside mChannel, so neither the loop above nor the linked copy
    // in designChannels reaches them.
    if (!computeTransformerCoefficients(outBlock))
        return false;
    computeMatrixCoefficients(outBlock);
    return true;
}

// Writes each switch twice, as a flag and as a mix target of 1.0 or 0.0. It covers both channels
// on each call, whichever switch changed.
void DrennikVPrivateEngine::computeEnableFlags(ModelCoefficients& outBlock) const
{
    const bool effectOn = isSwitchOn(value(Ids::kEnableEffect));
    outBlock.mEffectOn = effectOn ? 1 : 0;
    outBlock.mEffectMixTarget = effectOn ? 1.0 : 0.0;

    const bool linked = isLinked();
    for (int c = 0; c < kNumModelChannels; ++c)
    {
        // Channel 2's switch is expected directly after channel 1's in the id order, as
        // kCh1EnableEQ + c shows; the other per-channel reads here rest on the same layout. When
        // linked, both channels read channel 1's switch.
        const bool eqOn = isSwitchOn(value(linked ? Ids::kCh1EnableEQ : Ids::kCh1EnableEQ + c));
        outBlock.mEqOn[c] = eqOn ? 1 : 0;
        outBlock.mEqMixTarget[c] = eqOn ? 1.0 : 0.0;
    }
}

// Entry for a single changed parameter. Ids from the transformer circuit on name one channel, so
// an unlinked change redesigns just that one; lower ids are passed on with kEveryChannel.
bool DrennikVPrivateEngine::computeParameterUpdate(int inParameterId, ModelCoefficients& outBlock) const
{
    return computeChannelUpdate(inParameterId,
                                inParameterId >= Ids::kCh1TransformerCircuit ? channelOf(inParameterId) : kEveryChannel,
                                outBlock);
}

// Recomputes what depends on one parameter, for inChannel or both; channel 2 follows channel 1
// when linked. False when a design failed.
bool DrennikVPrivateEngine::computeChannelUpdate(int inParameterId, int inChannel, ModelCoefficients& outBlock) const
{
    const bool linked = isLinked();
    switch (inParameterId)
    {
    case Ids::kEnableEffect:
    case Ids::kCh1EnableEQ:
    case Ids::kCh2EnableEQ:
        computeEnableFlags(outBlock);
        break;
    case Ids::kStereoLink:
        // Switching the link changes which parameter values channel 2 reads everywhere, so nothing
        // less than a full rebuild will do. The recursion ends there, as computeAllCoefficients
        // never passes kStereoLink back in.
        return computeAllCoefficients(outBlock);
    case Ids::kStereoMode:
    case Ids::kCh1PhaseReverse:
    case Ids::kCh2PhaseReverse:
    case Ids::kCh1OutputTrim:
    case Ids::kCh2OutputTrim:
        computeMatrixCoefficients(outBlock);
        break;
    case Ids::kCh1TransformerCircuit:
    case Ids::kCh2TransformerCircuit:
        // Ignores inChannel and rebuilds both transformers.
        return computeTransformerCoefficients(outBlock);
    case Ids::kCh1InputGain:
    case Ids::kCh2InputGain:
        // The lambda cannot fail, so the result of designChannels is dropped; the shelf and
        // presence cases below do the same.
        designChannels(outBlock, linked, inChannel, [this](ChannelCoefficients& channel, int c) {
            computeInputGainCoefficients(channel, value(Ids::kCh1InputGain + c));
            return true;
        });
        // Input gain also sets drive, compensation and the output level, which are computed along
        // with the matrices.
        computeMatrixCoefficients(outBlock);
        break;
    case Ids::kCh1HighShelfGain:
    case Ids::kCh2HighShelfGain:
        designChannels(outBlock, linked, inChannel, [this](ChannelCoefficients& channel, int c) {
            computeHighShelfCoefficients(channel, value(Ids::kCh1HighShelfGain + c));
            return true;
        });
        break;
    case Ids::kCh1PresenceFreq:
    case Ids::kCh2PresenceFreq:
    case Ids::kCh1PresenceGain:
    case Ids::kCh2PresenceGain:
        // Frequency and gain share one case because the presence tables are looked up with both,
        // so moving either one changes all three sections.
        designChannels(outBlock, linked, inChannel, [this](ChannelCoefficients& channel, int c) {
            computePresenceCoefficients(channel, value(Ids::kCh1PresenceFreq + c), value(Ids::kCh1PresenceGain + c));
            return true;
        });
        break;
    case Ids::kCh1LowShelfFreq:
    case Ids::kCh2LowShelfFreq:
    case Ids::kCh1LowShelfGain:
    case Ids::kCh2LowShelfGain:
        designChannels(outBlock, linked, inChannel, [this](ChannelCoefficients& channel, int c) {
            computeLowShelfCoefficients(channel, value(Ids::kCh1LowShelfFreq + c), value(Ids::kCh1LowShelfGain + c));
            return true;
        });
        break;
    case Ids::kCh1EnableHighPass:
    case Ids::kCh2EnableHighPass:
    case Ids::kCh1HighPassFreq:
    case Ids::kCh2HighPassFreq:
        // Unlike the cases above, this design can be refused by computeSvfCoefficients, so its
        // result has to reach the caller.
        return designChannels(outBlock, linked, inChannel, [this](ChannelCoefficients& channel, int c) {
            return computeHighPassCoefficients(isSwitchOn(value(Ids::kCh1EnableHighPass + c)), channel,
                                               value(Ids::kCh1HighPassFreq + c));
        });
    // An id without a case leaves the block untouched and still counts as success.
    default:
        break;
    }
    return true;
}

// Input gain steers the circuit's side-chain filter and its clip levels. The side chain keeps a
// fixed frequency and Q and only its gain follows the table. Drive and output level also depend on
// input gain but are set in computeMatrixCoefficients.
void DrennikVPrivateEngine::computeInputGainCoefficients(ChannelCoefficients& outChannel, float inInputGain) const
{
    const double g = inInputGain;
    dsp::Order2LowPassNaive::Parameters sideChain{};
    sideChain.frequency = voicing::kSideChainFrequency;
    sideChain.q = voicing::kSideChainQ;
    sideChain.gainDb = lookupTable(voicing::kSideChainGainDb, g);
    dsp::Order2LowPassNaive::computeDigitalCoefficients(sideChain, outChannel.mCircuitSideChain, mSampleRate);

    outChannel.mCircuitOutputClip.upper = dsp::linearFromDb(lookupTable(voicing::kCircuitUpperClipDb, g));
    // The table holds a level in dB, which can only describe a magnitude; the minus sign turns it
    // into the negative bound, so an entry of 0 dB clips at -1.0. Separate tables allow the two
    // bounds to differ.
    outChannel.mCircuitOutputClip.lower = -dsp::linearFromDb(lookupTable(voicing::kCircuitLowerClipDb, g));
}

// One control drives two sections: a first-order shelf whose frequency and gain both move, and a
// bell at a fixed frequency and Q whose gain alone moves.
void DrennikVPrivateEngine::computeHighShelfCoefficients(ChannelCoefficients& outChannel, float inGain) const
{
    const double h = inGain;
    dsp::Order1HighShelf::computeDigitalCoefficients(
        order1ShelfParameters(lookupTable(voicing::kHighShelfOrder1Frequency, h),
                              lookupTable(voicing::kHighShelfOrder1GainDb, h)),
        outChannel.mHighShelfOrder1, mSampleRate);
    dsp::Bell::computeDigitalCoefficients(bellParameters(voicing::kHighShelfBellFrequency, voicing::kHighShelfBellQ,
                                                         lookupTable(voicing::kHighShelfBellGainDb, h)),
                                          outChannel.mHighShelfBell, mSampleRate);
}

void DrennikVPrivateEngine::computePresenceCoefficients(ChannelCoefficients& outChannel, float inFrequency,
                                                        float inGain) const
{
    // Both values are table coordinates, not hertz or decibels; the physical figures come out of
    // lookupTable.
    const double f = inFrequency;
    const double g = inGain;
    dsp::Bell::computeDigitalCoefficients(bellParameters(lookupTable(voicing::kPresenceBellFrequency, f, g),
                                                         lookupTable(voicing::kPresenceBellQ, f, g),
                                                         lookupTable(voicing::kPresenceBellGainDb, f, g)),
                                          outChannel.mPresenceBell, mSampleRate);
    // Only the Q is constant here; frequency and gain move with both controls.
    dsp::HighShelf2Q::computeDigitalCoefficients(
        shelf2QParameters(lookupTable(voicing::kPresenceShelfFrequency, f, g), voicing::kPresenceShelfQ,
                          lookupTable(voicing::kPresenceShelfGainDb, f, g), dsp::HighShelf2Q::kCentre),
        outChannel.mPresenceShelf, mSampleRate);
    dsp::Order1HighShelf::computeDigitalCoefficients(
        order1ShelfParameters(lookupTable(voicing::kPresenceOrder1Frequency, f, g),
                              lookupTable(voicing::kPresenceOrder1GainDb, f, g)),
        outChannel.mPresenceOrder1, mSampleRate);
}

// Designs a shelf and a bell from two-dimensional tables, so both must be redone together when
// either control moves.
void DrennikVPrivateEngine::computeLowShelfCoefficients(ChannelCoefficients& outChannel, float inFrequency,
                                                        float inGain) const
{
    const double f = inFrequency;
    const double g = inGain;
    dsp::LowShelf2Q::computeDigitalCoefficients(
        shelf2QParameters(lookupTable(voicing::kLowShelfFrequency, f, g), lookupTable(voicing::kLowShelfQ, f, g),
                          lookupTable(voicing::kLowShelfGainDb, f, g), dsp::HighShelf2Q::kUpperCorner),
        outChannel.mLowShelf, mSampleRate);
    dsp::Bell::computeDigitalCoefficients(bellParameters(lookupTable(voicing::kLowShelfBellFrequency, f, g),
                                                         lookupTable(voicing::kLowShelfBellQ, f, g),
                                                         lookupTable(voicing::kLowShelfBellGainDb, f, g)),
                                          outChannel.mLowShelfBell, mSampleRate);
}

// Sets three sections in series of meaning: a second-order high-pass, a first-order high-pass and
// a low shelf. Switched off, all three get pass-through values and the call cannot fail.
bool DrennikVPrivateEngine::computeHighPassCoefficients(bool inOn, ChannelCoefficients& outChannel,
                                                        float inFrequency) const
{
    if (!inOn)
    {
        // The sections keep running and glide to pass-through, so the high-pass fades out.
        dsp::setPassThrough<dsp::SvfForm>(outChannel.mHighPassSvf);
        dsp::setPassThrough<dsp::FirstOrderForm>(outChannel.mHighPassOrder1);
        dsp::setPassThrough<dsp::BiquadForm>(outChannel.mHighPassShelf);
        return true;
    }

    const double f = inFrequency;
    dsp::Order2HighPass::Parameters order2{};
    order2.frequency = lookupTable(voicing::kHighPassOrder2Frequency, f);
    order2.q = lookupTable(voicing::kHighPassOrder2Q, f);
    order2.dcGain = 0.0;
    order2.gainDb = 0.0;
    double biquad[dsp::Order2HighPass::kNumCoefficients];
    dsp::Order2HighPass::computeDigitalCoefficients(order2, biquad, mSampleRate);
    // The only step here that can fail comes first. As a refused conversion writes nothing, all
    // three section records then keep their previous values.
    if (!dsp::computeSvfCoefficients(biquad, outChannel.mHighPassSvf))
        return false;

    dsp::Order1HighPass::Parameters order1{};
    order1.frequency = lookupTable(voicing::kHighPassOrder1Frequency, f);
    order1.dcGain = 0.0;
    order1.gainDb = 0.0;
    dsp::Order1HighPass::computeDigitalCoefficients(order1, outChannel.mHighPassOrder1, mSampleRate);

    // The shelf stays a biquad and needs no conversion; only the second-order high-pass runs in
    // state-variable form.
    dsp::LowShelf2Q::computeDigitalCoefficients(
        shelf2QParameters(lookupTable(voicing::kHighPassShelfFrequency, f), voicing::kHighPassShelfQ,
                          lookupTable(voicing::kHighPassShelfGainDb, f), dsp::HighShelf2Q::kUpperCorner),
        outChannel.mHighPassShelf, mSampleRate);
    return true;
}

// Builds the filter and the shaper curve of both channels from the circuit switch. The curves and
// the bell are constants, so besides the switches and the link only the sample rate affects the
// result. A false return may leave channel 1 updated and channel 2 not.
bool DrennikVPrivateEngine::computeTransformerCoefficients(ModelCoefficients& outBlock) const
{
    const bool linked = isLinked();
    for (int c = 0; c < kNumModelChannels; ++c)
    {
        TransformerCoefficients& transformer = outBlock.mTransformer[c];
        if (c == 1 && linked)
        {
            // Relies on the loop having finished channel 1 first.
            transformer = outBlock.mTransformer[0];
            break;
        }
        const bool circuit2 = isSwitchOn(value(Ids::kCh1TransformerCircuit + c));
        const voicing::TransformerCurve& curve =
            circuit2 ? voicing::kTransformerCircuit2 : voicing::kTransformerCircuit1;
        if (circuit2)
        {
            double bell[dsp::Bell::kNumCoefficients];
            dsp::Bell::computeDigitalCoefficients(bellParameters(voicing::kTransformerBellFrequency,
                                                                 voicing::kTransformerBellQ,
                                                                 voicing::kTransformerBellGainDb),
                                                  bell, mSampleRate);
            // The bell is designed as a biquad in a local array and converted, because mFilter
            // holds state-variable coefficients.
            if (!dsp::computeSvfCoefficients(bell, transformer.mFilter))
                return false;
        }
        else
        {
            // The first circuit has no bell, but the filter record must still be overwritten, or
            // the bell of the second circuit would remain after a switch back.
            dsp::setPassThrough<dsp::SvfForm>(transformer.mFilter);
        }
        double shaper[dsp::TRK::kNumCoefficients];
        dsp::TRK::computeCoefficients(shaper, curve.mThresholdDb, curve.mSlope, curve.mKneeWidth,
                                      curve.mInputGainDb, curve.mOutputGainDb);
        // The shaper is computed into a flat array of doubles and then copied onto the record; the
        // static_assert at the top ties the two sizes together.
        std::memcpy(&transformer.mShaper, shaper, sizeof(shaper));
    }
    return true;
}

// Computes more than the matrices: drive, compensation and noise level of each channel are written
// here too. It therefore has to run after a change of input gain, output trim, phase, stereo mode
// or link.
void DrennikVPrivateEngine::computeMatrixCoefficients(ModelCoefficients& outBlock) const
{
    const bool linked = isLinked();
    double phase[kNumModelChannels];
    double outputGain[kNumModelChannels];
    for (int c = 0; c < kNumModelChannels; ++c)
    {
        // When linked, both passes read channel 1's values, so channel 2 gets identical phase,
        // trim and drive without a copy.
        const int channel = linked ? 0 : c;
        phase[c] = isSwitchOn(value(Ids::kCh1PhaseReverse + channel)) ? -1.0 : 1.0;

        const double g = value(Ids::kCh1InputGain + channel);
        const double o = value(Ids::kCh1OutputTrim + channel);
        const double levelDb = lookupTable(voicing::kOutputLevelDb, g);
        // Maps 0 to 1 onto -24 to +24 dB, with 0.5 giving 48 * 0.5 - 24 = 0 dB.
        const double trimDb = (24.0 - (-24.0)) * o + (-24.0);
        // Multiplying the two linear gains adds their decibels: a level of -3 dB and a trim of +6
        // dB make +3 dB.
        outputGain[c] = dsp::linearFromDb(levelDb) * dsp::linearFromDb(trimDb);

        // -44 dB at 0, -20 dB in the middle, +4 dB at the top; compensated after the model.
        const double driveDb = ((30.0 - (-18.0)) * g + (-18.0)) + (-26.0);
        ChannelCoefficients& record = outBlock.mChannel[c];
        record.mDrive = dsp::linearFromDb(driveDb);
        // The exact reciprocal, so drive and compensation cancel to unity at any setting and input
        // gain changes how hard the model is driven rather than this part of the level.
        record.mCompensation = 1.0 / record.mDrive;
        record.mNoiseLevel = dsp::linearFromDb(voicing::kNoiseLevelDb);
    }

    const double s1 = phase[0];
    const double s2 = phase[1];
    const double g1 = outputGain[0];
    const double g2 = outputGain[1];
    if (isSwitchOn(value(Ids::kStereoMode)))
    {
        // Channel 1 carries the mid, channel 2 the side; phase acts on left and right first.
        setSection(outBlock.mInputMatrix, {0.5 * s1, 0.5 * s1, 0.5 * s2, -0.5 * s2});
        // The halves sit on the input side only, so with unity gains and no phase reversal the two
        // matrices cancel: left 0.8 and right 0.2 become mid 0.5 and side 0.3, and their sum and
        // difference give back 0.8 and 0.2.
        setSection(outBlock.mOutputMatrix, {g1, g1, g2, -g2});
    }
    else
    {
        // Without mid/side the off-diagonal terms are zero, so the channels don't mix and each
        // keeps its own phase sign and output gain.
        setSection(outBlock.mInputMatrix, {s1, 0.0, 0.0, s2});
        setSection(outBlock.mOutputMatrix, {g1, 0.0, 0.0, g2});
    }
    // Takes channel 1's sign alone, without the factor 0.5 of the mid/side matrix, whichever
    // stereo mode is set.
    outBlock.mMonoInputGain = s1;
    outBlock.mInputMatrixRate = static_cast<double>(voicing::kMatrixRate);
    outBlock.mOutputMatrixRate = static_cast<double>(voicing::kMatrixRate);
}

} // namespace drennikv
