/*
 * Rotates a component's text on a timer that runs only while spinning is switched on and the
 * component is visible. SetSpinning and visibilityChanged each check both conditions, so they may
 * come in either order, and each tick advances the angle by a step fixed at construction.
 */
#include "jucecorvanelib/src/widgets/displays/Spinner.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <cmath>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

Spinner::Spinner(const std::string& inName, float inPeriodSeconds) : SmartComponent(inName)
{
    const float millis = inPeriodSeconds * 1000.0f;
    // A period so long that its milliseconds overflow a float becomes infinite and is refused too.
    // A negative one passes and turns the other way. For 2 seconds the step is 0.0628 radians, and
    // 100 ticks make one turn.
    if (millis == 0.0f || !std::isfinite(millis))
        throw CException("Spinner " + inName + ": period must be a finite number other than 0", __FILE__, __LINE__);
    // 40 pi: one full turn per period at one tick every 20 ms.
    mAngleStep = static_cast<float>(125.66370614359172 / static_cast<double>(millis));
    RegisterSlot<void(int)>(Names::kSetSpinningSlot, [this](int inOn) { SetSpinning(inOn != 0); });
}

Spinner::~Spinner()
{
    // Stops the ticks before the members that timerCallback uses are destroyed.
    stopTimer();
}

Spinner* Spinner::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& ioShared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const Utils::XmlNode* style = Utils::GetNodeStyle(inNode, ioShared);
    bool spinning = true;
    if (const auto* attribute = Utils::GetAttribute(Names::kSpinning, inNode, style))
        spinning = xml_tools::StringToBool(attribute->value(), inTitle, Names::kSpinning);
    const double period = Utils::GetMandatoryNumberAttribute(Names::kPeriod, inNode, style, ioShared.mConstants,
                                                             std::string(), Utils::kMaxFloat);
    auto spinner = std::make_unique<Spinner>(inTitle, static_cast<float>(period));
    spinner->SetSpinning(spinning);
    return spinner.release();
}

void Spinner::SetSpinning(bool inOn)
{
    // Kept even while hidden, so that visibilityChanged can start the timer later.
    mSpinning = inOn;
    if (!inOn)
    {
        stopTimer();
        mAngle = 0.0f;
        SetTextRotation(0.0f);
        repaint();
    }
    else if (isVisible() && !isTimerRunning())
    {
        startTimer(kTickMs);
    }
}

void Spinner::visibilityChanged()
{
    widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [&] {
        SmartComponent::visibilityChanged();
        if (mSpinning && isVisible())
            startTimer(kTickMs);
        else
            stopTimer();
    });
}

void Spinner::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [&] {
        // Wrapping keeps the angle within one turn, so float precision does not degrade over a
        // long run: 6.27 + 0.0628 becomes about 0.05.
        mAngle = static_cast<float>(std::fmod(static_cast<double>(mAngle + mAngleStep), 6.283185307179586));
        SetTextRotation(mAngle);
        repaint();
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
