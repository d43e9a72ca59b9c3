/*
 * Turns a live ring of audio samples into a stable one-period trace. A poll timer keeps asking for
 * the record's address; once ParameterChanged finds a live record, it takes over the sample rate
 * and starts the display timer. Each display tick first drops what the previous tick used, then
 * drains the ring into the pending samples, looks for a trigger crossing and resamples one period
 * into one value per column. Draw strokes those values, which are shared under the display mutex.
 * The trigger position, received count and search offset carry over from one tick to the next, so
 * the order of steps within a tick matters.
 */
#include "jucecorvanelib/src/widgets/displays/Oscilloscope.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "wrapperlib/src/Contents/AudioSampleRingBuffer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr float kDefaultPeriodSeconds = 0.02f;
const juce::Colour kTraceColour(0xFF21DD98);

std::int64_t SteadyNanoseconds()
{
    // The steady clock's epoch is arbitrary, so only differences between two readings mean
    // anything.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Holds a record's busy flag for a scope.
class BusyFlagHold
{
public:
    // Tying the release to the destructor frees the flag on early returns and exceptions too.
    // Copying is deleted because a second holder would release the same flag twice.
    explicit BusyFlagHold(AudioSampleRingBuffer& inRecord) : mRecord(inRecord) { mRecord.AcquireBusyFlag(); }
    ~BusyFlagHold() { mRecord.ReleaseBusyFlag(); }
    BusyFlagHold(const BusyFlagHold&) = delete;
    BusyFlagHold& operator=(const BusyFlagHold&) = delete;

private:
    AudioSampleRingBuffer& mRecord;
};

// How far p0 lies from a multiple of p.
float Misfit(float inP0, float inP)
{
    const float r = std::fmod(inP0, inP);
    // The distance goes to the nearer multiple, below or above: for 11 and 4 the remainder is 3,
    // and 12 is closer than 8, so the result is 1.
    return r < 0.5f * inP ? r : inP - r;
}

// Drops every later period that divides an earlier one exactly, until one is left.
void RemoveExactDivisors(std::vector<float>& ioPeriods)
{
    for (std::size_t i = 0; i < ioPeriods.size() && ioPeriods.size() > 1; ++i)
    {
        const float period = ioPeriods[i];
        // The erase begins after index i, so the period being compared survives while equal
        // duplicates of it go. With 0.5, 0.25 and 0.2, the 0.25 is dropped and 0.2 stays, as it
        // leaves a remainder.
        ioPeriods.erase(std::remove_if(ioPeriods.begin() + static_cast<std::ptrdiff_t>(i) + 1, ioPeriods.end(),
                                       [period](float inQ) { return std::fmod(period, inQ) == 0.0f; }),
                        ioPeriods.end());
    }
}

} // namespace

Oscilloscope::Oscilloscope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<std::uint32_t>& inParamIds)
    : Oscilloscope(inName, inGenerator, inParamIds, WidgetNames::kOscilloscopeElement)
{
}

Oscilloscope::Oscilloscope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<std::uint32_t>& inParamIds, const std::string& inElement)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inParamIds, this),
      mParamIds(inParamIds),
      mClock(SteadyNanoseconds),
      mInitTimer(this, inParamIds.empty() ? kNoParamId : inParamIds.front())
{
    // Must come before mParamIds[1] is read. The initialiser list has already run on the unchecked
    // list, which is why the poll timer falls back to kNoParamId when it is empty.
    RequireParamCount(mParamIds, 2, inElement, inName);
    SetTextColour(juce::Colour(0xFFAAAAAA));
    IParameterController* frequencies = GetParameterController(mParamIds[1]);
    if (!frequencies->IsData())
        throw CException("[Oscilloscope] Parameter used for frequencies data is not a data (" + inElement + " " + inName +
                             ", its second parameter).",
                         __FILE__, __LINE__);
    // The blob's size at construction fixes how many frequencies are kept; later updates overwrite
    // entries but never add any. ComputePeriod stores at most one period per frequency, so the
    // scratch reserved here never has to grow.
    mFrequencies.assign(frequencies->GetData().second / sizeof(float), 0.0f);
    mPeriodScratch.reserve(mFrequencies.size());
    UpdateTexts();
}

Oscilloscope::~Oscilloscope()
{
    // Both callbacks use members of this object, so they are stopped before any member is
    // destroyed.
    mInitTimer.stopTimer();
    stopTimer();
}

Oscilloscope* Oscilloscope::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& ioShared)
{
    return CreateFrom<Oscilloscope>(inNode, inTitle, ioShared);
}

void Oscilloscope::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    mInitTimer.startTimer(kAddressPollMs);
    mPeriodSeconds = kDefaultPeriodSeconds;
    // At the initial 44100 Hz this gives 882 samples. It holds until RecomputePeriod finds a
    // usable frequency.
    mPeriodSamples = static_cast<std::int32_t>(std::floor(mSampleRate * kDefaultPeriodSeconds));
    UpdateTexts();
}

void Oscilloscope::OnResized()
{
    SmartComponent::OnResized();
    // One value per column: at most the largest extent a layout holds, 4 MB; what a paint does
    // with them follows its clip.
    const std::lock_guard<std::mutex> lock(mDisplayMutex);
    // The lock covers the resize because it may move the storage while a render pass is reading.
    // Columns gained start at 0, the others keep their values until the next tick refills them.
    mDisplayValues.resize(static_cast<std::size_t>(std::max(0, getWidth())), 0.0f);
}

std::vector<float> Oscilloscope::CopyDisplayValues() const
{
    const std::lock_guard<std::mutex> lock(mDisplayMutex);
    return mDisplayValues;
}

void Oscilloscope::InitTimer::timerCallback()
{
    // Calls the owner's ParameterChanged by hand, as if the address had just been set. The poll
    // ends one tick after an address was accepted; from then on a new address arrives only through
    // ParameterChanged itself.
    widgetlog::Guarded(mOwner->getName().toStdString(), "address poll", [&] {
        if (mOwner->mSharedBuffer == nullptr)
            mOwner->ParameterChanged(mParamId);
        else
            stopTimer();
    });
}

void Oscilloscope::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        if (inParamId == mParamIds[0])
        {
            // Stopped first, so that each early return below leaves the display halted; it
            // restarts only after a live record was found.
            stopTimer();
            const std::pair<const void*, std::uint32_t> data = GetParameterController(inParamId)->GetData();
            if (!data.first)
                return;
            // Only the host's 8-byte address is one; any other value shows nothing.
            const void* address = nullptr;
            if (data.second == sizeof(address))
                std::memcpy(&address, data.first, sizeof(address));
            if (!address)
            {
                ForgetRecord();
                return;
            }
            const AudioSampleRingBuffer::LiveRecordGuard guard(address);
            AudioSampleRingBuffer* record = guard.Found();
            if (!record)
            {
                ForgetRecord();
                return;
            }
            mSharedBuffer = address;
            float rate = 0.0f;
            {
                // The flag is held just long enough to copy the rate, so the recomputation and
                // allocation in ApplySampleRate run with it free.
                const BusyFlagHold hold(*record);
                rate = record->mSampleRate;
            }
            if (rate > 0.0f)
                ApplySampleRate(rate);
            // Without this the first read would count the time since the last read of an earlier
            // record, or since the clock's epoch, as audio to fetch.
            mLastReadTime = mClock();
            startTimer(kDisplayTickMs);
        }
        else if (inParamId == mParamIds[1])
        {
            const std::pair<const void*, std::uint32_t> data = GetParameterController(inParamId)->GetData();
            // Bounded by both sides: a longer blob is cut to the stored count, and a shorter one
            // replaces only the leading entries, leaving the rest as they were.
            const std::size_t count = std::min<std::size_t>(mFrequencies.size(), data.first ? data.second / sizeof(float) : 0);
            if (count > 0) // an empty blob may have no storage at all
                std::memcpy(mFrequencies.data(), data.first, count * sizeof(float));
            // Only flagged here. The next display tick recomputes the period, so several changes
            // between two ticks cost one computation.
            mFrequenciesChanged = true;
        }
    });
}

void Oscilloscope::ApplySampleRate(float inSampleRate)
{
    mSampleRate = inSampleRate;
    // Samples taken at the old rate cannot be mixed with new ones. The new rate has to be stored
    // before RecomputePeriod, which converts seconds to samples with it.
    mSamples.clear();
    RecomputePeriod();
    // Enough room for what the ticks keep between drops, so that reading never reallocates.
    const std::size_t ringCells = static_cast<std::size_t>(inSampleRate / AudioSampleRingBuffer::kRingSecondsDivider) + 1;
    mSamples.reserve(static_cast<std::size_t>(mMinSampleCount) + 4 * ringCells);
}

void Oscilloscope::RecomputePeriod()
{
    if (const std::optional<float> period = ComputePeriod(mFrequencies, mSampleRate, mPeriodScratch))
    {
        mPeriodSeconds = *period;
        mPeriodSamples = static_cast<std::int32_t>(std::floor(mPeriodSeconds * mSampleRate));
    }
    // A tick draws only with more samples than this: for a period of 882 that is more than 1768.
    // It leaves room for a search into the first period and a whole period to show after the
    // crossing.
    mMinSampleCount = 2 * mPeriodSamples + 4;
    // The offset was a phase within the old period and means nothing in the new one.
    mSearchOffset = 0;
    UpdateTexts();
}

void Oscilloscope::UpdateTexts()
{
    mSampleRateText = "Sample rate : " + juce::String(mSampleRate, 6) + " Hz";
    mPeriodText = "Period : " + juce::String(mPeriodSeconds, 6) + " s";
}

void Oscilloscope::ForgetRecord()
{
    mSharedBuffer = nullptr;
    stopTimer();
    mSamples.clear();
    // The samples that were due to be dropped are gone already.
    mConsumePending = false;
    {
        const std::lock_guard<std::mutex> lock(mDisplayMutex);
        std::fill(mDisplayValues.begin(), mDisplayValues.end(), 0.0f);
    }
    repaint();
}

void Oscilloscope::ReadSharedBuffer()
{
    if (mFrequenciesChanged)
    {
        RecomputePeriod();
        mFrequenciesChanged = false;
    }
    if (!mSharedBuffer)
        return;
    // A clock that stood still or went back reads nothing and leaves the last read time alone, so
    // the interval is counted in full later.
    const std::int64_t now = mClock();
    const std::int64_t elapsed = now - mLastReadTime;
    if (elapsed <= 0)
        return;
    mLastReadTime = now;
    // A ring never holds more than a second of audio: a longer pause reads no more than that.
    const float wanted = std::min(std::trunc(static_cast<float>(elapsed) * 1e-9f * mSampleRate), mSampleRate);
    // The elapsed time expressed in samples: 20 ms at 44100 Hz asks for 882.
    mReceivedCount = static_cast<std::int32_t>(wanted);

    const AudioSampleRingBuffer::LiveRecordGuard guard(mSharedBuffer);
    AudioSampleRingBuffer* record = guard.Found();
    if (!record)
    {
        ForgetRecord();
        return;
    }
    // Declared after the guard, so the flag is released before the guard ends.
    const BusyFlagHold hold(*record);
    // A record whose rate is not set yet has no ring.
    if (!record->mRing)
        return;
    const std::size_t held = mSamples.size();
    const std::uint64_t capacity = record->mRing->mCellCount - 1;
    // The vector is grown first so that the ring can be read straight in behind the samples still
    // held, then cut back to what was really delivered.
    mSamples.resize(held + static_cast<std::size_t>(std::min<std::uint64_t>(capacity, static_cast<std::uint64_t>(mReceivedCount))));
    const std::uint64_t read = record->ReadSamples(mSamples.data() + held, mSamples.size() - held);
    mSamples.resize(held + static_cast<std::size_t>(read));
    // When nothing was delivered, the count estimated from the clock stays and feeds the drop and
    // search offset calculations.
    if (read > 0)
        mReceivedCount = static_cast<std::int32_t>(read);
}

void Oscilloscope::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [&] {
        if (mConsumePending)
        {
            // Has to run before ReadSharedBuffer, which overwrites the received count that belongs
            // to the trace shown last.
            const std::size_t drop = ConsumedCount(mTriggerPosition, mPeriodSamples, mReceivedCount, mSamples.size());
            mSamples.erase(mSamples.begin(), mSamples.begin() + static_cast<std::ptrdiff_t>(drop));
            mConsumePending = false;
        }
        ReadSharedBuffer();
        const std::size_t count = mSamples.size();
        // Returning here leaves the consume flag clear, so samples pile up over further ticks
        // until there are enough. The same holds for the return below, when the period after the
        // trigger is not complete yet.
        if (mPeriodSamples <= 0 || count <= static_cast<std::size_t>(std::max(0, mMinSampleCount)))
            return;
        mTriggerPosition = FindTriggerPosition(mSamples.data(), count, mSearchOffset);
        if (mTriggerPosition + static_cast<float>(mPeriodSamples) > static_cast<float>(count))
            return;
        mSearchOffset = NextSearchOffset(mReceivedCount, mPeriodSamples, mTriggerPosition);
        const bool silent = std::all_of(mSamples.begin(), mSamples.end(), [](float inSample) { return inSample == 0.0f; });
        // The first silent tick is still drawn, which flattens the trace; further silent ones skip
        // the refill and repaint but are consumed all the same.
        if (!silent || !mWasSilent)
        {
            {
                const std::lock_guard<std::mutex> lock(mDisplayMutex);
                FillDisplayValues(mSamples.data(), count, mTriggerPosition, mTriggerPosition, mPeriodSamples,
                                  mDisplayValues.data(), static_cast<int>(mDisplayValues.size()));
            }
            repaint();
        }
        mWasSilent = silent;
        mConsumePending = true;
    });
}

std::optional<float> Oscilloscope::ComputePeriod(const std::vector<float>& inFrequencies, float inSampleRate,
                                                 std::vector<float>& ioScratch)
{
    std::vector<float>& periods = ioScratch;
    periods.clear();
    // A frequency at or above half the rate has no period of whole samples worth showing.
    const float nyquist = 0.5f * inSampleRate;
    for (const float frequency : inFrequencies)
        if (frequency > 0.0f && frequency < nyquist)
            periods.push_back(1.0f / frequency);
    if (periods.empty())
        return std::nullopt;
    // Longest first, so that exact divisors lie behind the period they divide: 100, 200 and 400 Hz
    // collapse to 0.01 s alone.
    std::sort(periods.begin(), periods.end(), std::greater<float>());
    RemoveExactDivisors(periods);
    while (periods.size() >= 2)
    {
        RemoveExactDivisors(periods);
        if (periods.size() == 1)
            break;
        const float p0 = periods[0];
        // Index 0 stays in place while the rest is ordered by how badly it fits into p0, worst
        // first, with the longer period winning a tie.
        std::sort(periods.begin() + 1, periods.end(), [p0](float inA, float inB) {
            const float misfitA = Misfit(p0, inA);
            const float misfitB = Misfit(p0, inB);
            return misfitA != misfitB ? misfitA > misfitB : inA > inB;
        });
        const float p1 = periods[1];
        // A misfit of up to 5% of p0 gives k = 0, and p0 stands for both: 100 and 204 Hz miss by
        // about 0.0002 s, under the 0.0005 s allowed, and yield 0.01 s.
        const float k = std::max(0.0f, std::ceil((Misfit(p0, p1) - 0.05f * p0) / (0.05f * p1)));
        periods[1] = p0 + k * p1;
        // Each round merges two periods into one, so the list shrinks and the loop ends.
        periods.erase(periods.begin());
    }
    return std::min(periods.front(), kMaxPeriodSeconds);
}

float Oscilloscope::FindTriggerPosition(const float* inSamples, std::size_t inCount, std::uint64_t inSearchOffset)
{
    if (inCount < 2)
        return 0.0f;
    const auto [lowest, highest] = std::minmax_element(inSamples, inSamples + inCount);
    const float mn = *lowest;
    const float mx = *highest;
    const bool crossesZero = mn < -0.001f && mx >= 0.001f;
    const bool nearSilence = mn >= -0.001f && mx < 0.001f;
    // A signal that stays on one side of zero triggers at its middle: between 0.2 and 0.6 the
    // level is 0.4. A negative level looks for falling crossings instead of rising ones.
    const float level = crossesZero || nearSilence ? 0.0f : (mx - mn) * 0.5f + mn;
    const bool rising = level >= 0.0f;
    auto isCrossing = [&](std::size_t i) {
        // Strict on one side and inclusive on the other, so the two samples of a crossing always
        // differ and the division at the end never has a zero divisor.
        return rising ? inSamples[i] < level && level <= inSamples[i + 1]
                      : inSamples[i] > level && level >= inSamples[i + 1];
    };
    std::size_t found = 0;
    for (std::uint64_t i = inSearchOffset; i + 1 < inCount; ++i)
    {
        if (isCrossing(static_cast<std::size_t>(i)))
        {
            found = static_cast<std::size_t>(i);
            break;
        }
    }
    // Index 0 is also what remains when the search found nothing, so it is tested again. A
    // crossing at the very start is thus accepted even if the offset lies beyond it.
    if (!isCrossing(found))
        return 0.0f;
    // Linear interpolation between the two samples: from -0.25 at index 10 to 0.75 at index 11,
    // level 0 is met at 10.25.
    return static_cast<float>(found) +
           std::fabs(level - inSamples[found]) / std::fabs(inSamples[found + 1] - inSamples[found]);
}

void Oscilloscope::FillDisplayValues(const float* inSamples, std::size_t inCount, float inStart, float inTriggerPosition,
                                     std::int32_t inPeriodSamples, float* outValues, int inWidth)
{
    if (inWidth <= 0)
        return;
    const float period = static_cast<float>(inPeriodSamples);
    const float end = inTriggerPosition + period;
    auto sample = [&](std::int64_t j) {
        // Neighbours before the first sample or past the end read as 0, so the four-point window
        // below never leaves the buffer.
        const bool shown = j >= 0 && static_cast<float>(j) < end && static_cast<std::uint64_t>(j) < inCount;
        return shown ? inSamples[j] : 0.0f;
    };
    const float step = period / static_cast<float>(inWidth);
    float x = inStart;
    for (int column = 0; column < inWidth; ++column)
    {
        const float whole = std::floor(x);
        const std::int64_t i = static_cast<std::int64_t>(whole);
        const float t = x - whole;
        const float ym1 = sample(i - 1);
        const float y0 = sample(i);
        const float y1 = sample(i + 1);
        const float y2 = sample(i + 2);
        const float a = y1 - y0;
        const float b = y2 - ym1;
        // Coefficients of a fifth-degree curve between y0 and y1. It equals y0 at t = 0 and y1 at
        // t = 1, with slopes (y1 - ym1) / 2 and (y2 - y0) / 2 there, so neighbouring segments join
        // without a kink.
        const float c1 = 0.5f * (y1 - ym1);
        const float c2 = 0.5f * (y1 + ym1) - y0;
        const float c3 = 4.5f * a - 1.5f * b;
        const float c4 = 2.5f * b - 7.5f * a;
        const float c5 = 3.0f * a + ym1 - y2;
        outValues[column] = y0 + t * (c1 + t * (c2 + t * (c3 + t * (c4 + t * c5))));
        x += step;
    }
}

std::size_t Oscilloscope::ConsumedCount(float inTriggerPosition, std::int32_t inPeriodSamples,
                                        std::int32_t inReceivedCount, std::size_t inCount)
{
    // With a trigger at 100.4, a period of 882 and 882 received, 982 samples go. The cap at the
    // end matters when the samples were cleared in the meantime, where it makes the drop 0.
    const std::int64_t shown = static_cast<std::int64_t>(std::trunc(inTriggerPosition)) + inPeriodSamples;
    const std::int64_t most = std::max<std::int64_t>(shown, inReceivedCount);
    if (most < 0)
        return inCount;
    return std::min(static_cast<std::size_t>(most), inCount);
}

std::uint64_t Oscilloscope::NextSearchOffset(std::int32_t inReceivedCount, std::int32_t inPeriodSamples,
                                             float inTriggerPosition)
{
    // With no more than a period received, the drop ends one period after the trigger, so the next
    // search can start at the front.
    if (inPeriodSamples <= 0 || inReceivedCount <= inPeriodSamples)
        return 0;
    const float period = static_cast<float>(inPeriodSamples);
    const float received = static_cast<float>(inReceivedCount);
    // Moves the trigger on by whole periods until it lies past the received samples. With 882
    // received, a period of 400 and a trigger at 100.5, three periods give 1200 - 882 + 100.5 =
    // 418.5, and 418 modulo 400 is 18, just ahead of the repeated crossing at 18.5.
    const float offset = std::floor(std::ceil(received / period) * period - received + inTriggerPosition);
    return static_cast<std::uint64_t>(std::max(0.0f, offset)) % static_cast<std::uint64_t>(inPeriodSamples);
}

void Oscilloscope::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    inGraphics.setColour(GetTextColour());
    inGraphics.drawText(mSampleRateText, 10, 10, 300, 30, juce::Justification::topLeft, true);
    inGraphics.drawText(mPeriodText, 10, 40, 300, 30, juce::Justification::topLeft, true);
    const int width = getWidth();
    if (width < 1)
        return;
    const float middle = static_cast<float>(getHeight() / 2);
    // A stroke of 2 px reaches at most three half widths (a mitred joint) past a point: the
    // trace is built only over the columns the clip shows and those a few beyond, so that an
    // element far wider than its view strokes no more than the view shows.
    constexpr int kStrokeReach = 4;
    const juce::Rectangle<int> clip = inGraphics.getClipBounds();
    mTracePath.clear();
    {
        const std::lock_guard<std::mutex> lock(mDisplayMutex);
        // The value count is checked as well as the width, so that indexing stays inside the
        // vector if the two differ.
        const int columns = std::min(width, static_cast<int>(mDisplayValues.size()));
        auto yOf = [&](int inColumn) {
            // Positive values go up: at height 200 and zoom 1, a value of 0.5 lands at y = 50.
            // Nothing is clamped, so a larger zoom can carry points outside the component.
            return middle - std::trunc(mDisplayValues[static_cast<std::size_t>(inColumn)] * middle * mZoom);
        };
        const int first = std::max(0, clip.getX() - kStrokeReach);
        const int last = std::min(columns - 2, clip.getRight() + kStrokeReach);
        // The whole trace starts on the middle line at the left edge.
        if (first == 0)
            mTracePath.startNewSubPath(0.0f, middle);
        else if (first <= last)
            mTracePath.startNewSubPath(static_cast<float>(first), yOf(first));
        // From the left edge, column 0 is still to be added after the middle-line start; otherwise
        // the first column already opened the path.
        for (int i = first == 0 ? 0 : first + 1; i <= last; ++i)
            mTracePath.lineTo(static_cast<float>(i), yOf(i));
    }
    inGraphics.setColour(kTraceColour);
    // Stroked after the lock is released, since the path has its own points; a slow paint does not
    // hold up the timer's refill.
    inGraphics.strokePath(mTracePath, juce::PathStrokeType(2.0f));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
