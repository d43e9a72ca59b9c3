/*
 * Turns a moved parameter into a two-line text and writes texts into the reserved parameter that
 * the hardware display shows. ShowParameter builds the text, keeps it in mParameterText and starts
 * the timers; timerCallback later hands it to DisplayText, which posts it. Where the browser timer
 * was started, it then replaces the parameter with the preset browser's text. DisplayText and
 * DisplayTextNow both go through DisplayValue, so without a reserved parameter both do nothing.
 */
#include "wrapperlib/src/VST3/OutputHWDisplay.h"

#include "basictools/NumberText.h"

#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/IHardwareBrowser.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace Corvane {
namespace WrapperLib {

namespace {

constexpr std::uint32_t kHardwareDisplayReservedIndex = 3;
constexpr int kBrowserInstrumentId = 1;

// Timer callbacks run from the message loop, so an exception is logged here instead of travelling
// up into it.
template <typename Work>
void Guarded(const char* inWhere, Work&& inWork)
{
    try
    {
        inWork();
    }
    catch (const std::exception& e)
    {
        wlog::Log("midi", kLogError, "OutputHWDisplay::", inWhere, ": ", e.what());
    }
    catch (...)
    {
        wlog::Log("midi", kLogError, "OutputHWDisplay::", inWhere, ": unknown exception");
    }
}

std::int32_t DefaultPrecision(double inValue)
{
    if (std::isnan(inValue))
        return 0;
    // Zero is singled out because the size rule below would give it three decimals.
    if (inValue == 0.0)
        return 2;
    const double size = std::fabs(inValue);
    // Larger values get fewer decimals: 0.5 gets 3, 5 gets 2, 50 gets 1 and 500 none.
    return size < 1.0 ? 3 : size < 10.0 ? 2 : size < 100.0 ? 1 : 0;
}

} // namespace

OutputHWDisplay::OutputHWDisplay(BaseController& inController) : mController(inController) {}

OutputHWDisplay::~OutputHWDisplay()
{
    // The base class outlives mParameterText during destruction, so both timers stop before the
    // members go.
    stopTimer(kBrowserTimer);
    stopTimer(kParameterTimer);
}

std::optional<std::uint32_t> OutputHWDisplay::DisplayValue(const std::string& inText, ParamValue& outValue) const
{
    std::uint32_t id = 0;
    if (!mController.GetReservedParamId(kHardwareDisplayReservedIndex, id, 0))
        return std::nullopt;
    const std::uint64_t size = mController.GetDescriptor(id).mData.GetDataSize();
    // A longer text is cut to the parameter's data size; a shorter one keeps its own length, with
    // no padding or terminator.
    outValue.SetData(inText.data(), std::min<std::uint64_t>(size, inText.size()));
    return id;
}

void OutputHWDisplay::DisplayText(const std::string& inText)
{
    ParamValue value;
    if (const std::optional<std::uint32_t> id = DisplayValue(inText, value))
        mController.PostToGuiThread(IPresetManagerController::kSetValue, ChangeReason::kController, *id, value);
}

void OutputHWDisplay::DisplayTextNow(const std::string& inText)
{
    ParamValue value;
    if (const std::optional<std::uint32_t> id = DisplayValue(inText, value))
        mController.GetParamInterface(*id).SetValue(value, ChangeReason::kController);
}

std::string OutputHWDisplay::FormatValue(double inValue, std::int32_t inPrecision, const std::string& inUnit)
{
    const std::int32_t precision = inPrecision == -1 ? DefaultPrecision(inValue) : inPrecision;
    const double scale = std::pow(10.0, precision);
    double rounded = std::round(inValue * scale) / scale;
    // Rounding -0.001 to two decimals gives a negative zero; setting plain zero keeps a minus sign
    // out of the text.
    if (std::fabs(rounded) < DBL_EPSILON)
        rounded = 0.0;
    return numbertext::FixedText(rounded, precision) + " " + inUnit;
}

void OutputHWDisplay::ShowParameter(std::uint32_t inParamId, float inValue)
{
    std::string name;
    std::uint32_t paramId = inParamId;
    ParamMappingMgr& mapping = mController.GetParamMappingMgr();
    // Follows single-target mappings to the parameter that is really moved, keeping the name given
    // by the last mapping. Eight steps are followed; a ninth mapping, as in a loop, ends without a
    // text.
    for (int step = 0;; ++step)
    {
        const ParamDescriptor& descriptor = mController.GetDescriptor(paramId);
        if (!descriptor.mMappable || descriptor.mNbMapping != 1)
            break;
        const std::optional<std::uint32_t> target = mapping.GetMappingTarget(paramId);
        if (!target || step == kMaxMappingSteps)
            return;
        name = mapping.GetMappedParamNames(paramId, true);
        paramId = *target;
    }
    const ParamDescriptor& descriptor = mController.GetDescriptor(paramId);
    if (!descriptor.IsAutomatable())
        return;
    if (name.empty())
        name = mController.GetParamInterface(paramId).GetName();
    // A name of 14 characters just leaves room for the colon and line break. A longer one loses
    // the break, but the header then fills all 16 characters, so the value still begins the second
    // line.
    const std::string header = (name + ":\n").substr(0, kLineLength);

    std::string valueText;
    if (!descriptor.mItems.empty())
    {
        const std::size_t count = descriptor.mItems.size();
        // With four items, 0.5 gives position 2, and 1.0 gives 4, which the clamp brings back to
        // 3.
        const double position = std::floor(static_cast<double>(inValue) * static_cast<double>(count));
        valueText = descriptor.mItems[static_cast<std::size_t>(std::clamp(position, 0.0, static_cast<double>(count - 1)))];
    }
    else
    {
        const double value = descriptor.mMapping.NormalizedToValue(std::clamp(inValue, 0.0f, 1.0f));
        valueText = FormatValue(value, descriptor.mMapping.mPrecision, descriptor.mUnitName);
    }
    if (valueText.empty())
        return;
    mParameterText = header + valueText.substr(0, kLineLength);

    // A running timer is left alone: restarting it at each movement would hold the text back until
    // the movement ends. The text was replaced above, so the newest value is shown.
    if (!isTimerRunning(kParameterTimer))
        startTimer(kParameterTimer, kParameterDelayMs);
    // This delay does restart, so the browser text returns one second after the last movement.
    stopTimer(kBrowserTimer);
    if (JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId() == kBrowserInstrumentId)
        startTimer(kBrowserTimer, kBrowserDelayMs);
}

void OutputHWDisplay::timerCallback(int inTimerId)
{
    Guarded("timerCallback", [&] {
        // JUCE timers repeat until stopped. Stopping first makes this a single shot even if the
        // work below throws.
        stopTimer(inTimerId);
        if (inTimerId == kParameterTimer)
        {
            DisplayText(mParameterText);
        }
        else if (inTimerId == kBrowserTimer)
        {
            const JuceCorvaneLib::IHardwareBrowser& browser = mController.GetHardwareBrowser();
            DisplayText(browser.GetHardwareFilterFlag() ? std::string("Category")
                                                        : browser.GetHardwareDisplayText(browser.GetCurrentSlot()));
        }
    });
}

} // namespace WrapperLib
} // namespace Corvane
