#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

struct SShared;

// "function-generator": drives its first parameter with a periodic function of time, one value
// every increment-time ms, written as a GUI change (limited to 0..1). A second parameter, when
// bound, sets the period: increment-time at 1, max-time at 0. It runs from its creation to its
// deletion.
class FunctionGenerator : public IViewControlled, public ISmartComponentListener, public Slots, public juce::Timer
{
public:
    enum FunctionType
    {
        kSquare = 0,
        kLinear = 1,
        kExponential = 2,
        kSine = 3,
        kCosine = 4,
        kPureSine = 5,
        kPureCosine = 6,
        kRandom = 7
    };

    struct FunctionGeneratorAttributes
    {
        int functionTime = 0;
        int incrementTime = 0;
        int maxTime = 10000;
        FunctionType type = kSquare;
        bool reverse = false;
        float minVal = 0.0f;
        float maxVal = 1.0f;
    };

    FunctionGenerator(const std::string& inTitle, const FunctionGeneratorAttributes& inAttributes,
                      IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inParamIds);
    ~FunctionGenerator() override;

    static FunctionGenerator* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     SShared& inShared);
    static FunctionGeneratorAttributes GetFunctionGeneratorAttributes(const rapidxml::xml_node<char>* inNode);
    static FunctionType GetFunctionType(const std::string& inText);

    // Bound parameters' changes do not steer the generator.
    void ParameterChanged(std::uint32_t) override {}
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void timerCallback() override;

    float GetValue() const { return mValue; }
    int GetStep() const { return mStep; }
    int GetNbSteps() const { return mNbSteps; }
    int GetFunctionTime() const { return mFunctionTime; }
    FunctionType GetType() const { return mType; }

private:
    void Tick();
    void UpdateFunctionTime();
    void ResetValue();
    void ComputeValue();

    float mValue;
    int mStep = 0;
    int mIncrementTime;
    int mFunctionTime;
    int mMaxTime;
    bool mReverse;
    float mMinVal;
    float mMaxVal;
    int mNbSteps = 0;
    FunctionType mType;
    FunctionType mConfiguredType;
    std::vector<std::uint32_t> mParamIds;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
