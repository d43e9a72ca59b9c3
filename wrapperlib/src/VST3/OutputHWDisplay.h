#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane {
namespace WrapperLib {

class BaseController;
class ParamValue;

// What the hardware controller's two-line display shows: texts are written into the edit
// controller's "Hardware Display" parameter, whose hardware action sends them. A parameter moved
// on the device shows its name and value 100 ms later (one text per burst of movements). Message
// thread.
class OutputHWDisplay : public juce::MultiTimer
{
public:
    enum TimerId
    {
        kBrowserTimer = 0,
        kParameterTimer = 1,
    };
    static constexpr int kBrowserDelayMs = 1000;
    static constexpr int kParameterDelayMs = 100;
    static constexpr std::size_t kLineLength = 16;
    // Mapped parameters that drive mapped parameters: the walk to the one shown stops here.
    static constexpr int kMaxMappingSteps = 8;

    explicit OutputHWDisplay(BaseController& inController);
    ~OutputHWDisplay() override;

    // Posted to the message thread as the parameter's new value.
    void DisplayText(const std::string& inText);
    // Applied at once (when the controller closes: nothing posted would be handled).
    void DisplayTextNow(const std::string& inText);
    void ShowParameter(std::uint32_t inParamId, float inValue);
    void timerCallback(int inTimerId) override;

    const std::string& GetParameterText() const { return mParameterText; }
    // A value's text as the display shows it: decimals from the precision or the size, the unit.
    static std::string FormatValue(double inValue, std::int32_t inPrecision, const std::string& inUnit);

private:
    // The "Hardware Display" parameter and the text cut to its size; none without that parameter.
    std::optional<std::uint32_t> DisplayValue(const std::string& inText, ParamValue& outValue) const;

    BaseController& mController;
    std::string mParameterText;
};

} // namespace WrapperLib
} // namespace Corvane
