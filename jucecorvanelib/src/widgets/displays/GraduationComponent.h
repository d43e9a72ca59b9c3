#pragma once

#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <list>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

enum GraduationStyle
{
    kBottomToTop = 0,
    kTopToBottom = 1,
    kLeftToRight = 2,
    kRightToLeft = 3
};

// A scale beside a knob or meter: ticks with labels at whole multiples of a step, laid out
// through a value mapping (a parameter's, copied once, or one given by the element). Both ends
// always carry a tick; intermediate ticks too close to their neighbour are dropped.
class GraduationComponent : public DeclarativeUI::SmartComponent
{
public:
    struct Graduation
    {
        int mPosition = 0; // pixels along the scale axis from the top or left edge
        float mValue = 0.0f; // label value, factor applied
    };

    // Bounds the layout loop: a tiny step would otherwise lay out millions of candidates.
    static constexpr int kMaxTicks = 4096;

    // A step that is not greater than 0 is refused (the layout would never advance).
    GraduationComponent(const std::string& inName, int inMargin, const MappingTools::Mapping& inMapping,
                        float inGraduationStep, int inStyle, float inFactor, int inMinDistance);

    // "graduation".
    static GraduationComponent* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& ioShared);

    // A label as drawn: precision -1 picks the decimals by magnitude; never a negative zero.
    static std::string LabelText(float inValue, int inPrecision);

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;

    void SetPadding(int inPadding);
    void SetMapping(const MappingTools::Mapping& inMapping);
    void SetGraduationStep(float inStep);
    void SetStyle(int inStyle);

    const std::list<Graduation>& GetGraduations() const { return mGraduations; }
    const MappingTools::Mapping& GetMapping() const { return mMapping; }

    void ComputeGraduations();

private:
    bool IsVertical() const { return mStyle == kBottomToTop || mStyle == kTopToBottom; }
    float ScaleFactor() const;

    int mPadding = 0;
    MappingTools::Mapping mMapping;
    float mGraduationStep = 0.1f;
    int mStyle = kBottomToTop;
    float mFactor = 1.0f;
    int mMinDistance = 15;
    int mRefHeight = 0;
    int mRefWidth = 0;
    std::list<Graduation> mGraduations;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
