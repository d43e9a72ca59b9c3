#pragma once

#include "jucecorvanelib/src/widgets/displays/AngularVuMeter.h"
#include "preampprocessor/src/controller/VuNeedleLaw.h"

#include <rapidxml/rapidxml.hpp>

namespace Corvane {

namespace JuceCorvaneLib {
namespace DeclarativeUI {
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI
} // namespace JuceCorvaneLib

namespace Preamp {

// The product's needle meter: the framework's needle with the preamp's curve from meter value
// to angle (about 41 degrees at 0, 140 at 1).
class PreampVuMeter : public JuceCorvaneLib::AngularVuMeter
{
public:
    using AngularVuMeter::AngularVuMeter;

    float GetNeedleAngle(float inValue) override { return NeedleAngleOf(inValue); }

    // The meter's calibration curve (VuNeedleLaw.h).
    static float NeedleAngleOf(float inValue) { return VuNeedleAngle(inValue); }
};

// The product builder's element: a "preampvumeter" named by its "title" (text constants
// resolved), or null for any other element name. A missing title throws whatever the name.
JuceCorvaneLib::DeclarativeUI::SmartComponent* CreatePreampVuMeter(rapidxml::xml_node<char>* inNode,
                                                                    JuceCorvaneLib::DeclarativeUI::SShared& ioShared);

} // namespace Preamp
} // namespace Corvane
