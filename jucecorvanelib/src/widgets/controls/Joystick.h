#pragma once

#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IMidiAssignmentManager;
namespace DeclarativeUI {
struct SShared;
}

// A turn by an angle and a scale about a pivot: (x, y) goes to
// pivot + scale * R(angle) * ((x, y) - pivot), R computed in double precision.
struct SRotation
{
    float mAngle;
    float mPivotX;
    float mPivotY;
    float mScale;

    juce::Point<double> Apply(double inX, double inY) const;
};

// The joystick's grid turned by 45 degrees and back; the angle is 0.785379 rad, not pi / 4.
inline constexpr SRotation kJoystickForward{-0.785379f, 0.5f, 0.5f, 0.70710677f};
inline constexpr SRotation kJoystickInverse{0.785379f, 0.5f, 0.5f, 1.4142135f};

struct JoystickAttribute
{
    std::string mImagePath;
    std::int32_t mImageNb = 0;
    MappingTools::Mapping mXMapping{"linear", -1, 0.0f, 1.0f};
    MappingTools::Mapping mYMapping{"linear", -1, 0.0f, 1.0f};
    std::int32_t mMappingPrecision = -1;
    bool mHasMapping = false;
    bool mRotate = false;
};

// A two-axis control (X then Y) drawn as one frame of an image strip: the frame follows the two
// values on a square grid, plain or turned by 45 degrees. A drag moves both values from where
// they stood at mouse down; a double click resets them.
class Joystick : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr const char* kImageKey = "image";

    Joystick(const std::string& inTitle, const JoystickAttribute& inAttributes,
             DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inParamIds);
    ~Joystick() override;

    // "joystick".
    static Joystick* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                            IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared);
    static JoystickAttribute ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                            const DeclarativeUI::SShared& inShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void Draw(juce::Graphics& inGraphics) override;
    void FitSizeToImage(const std::string& inKey) override;
    // A position of the drawing in the grid's space: y turned upwards, or the grid turned back.
    virtual void ToParameterSpace(float& ioX, float& ioY) const;
    void ParameterChanged(std::uint32_t inParamId) override;
    std::string GetParamValueAsString(std::uint32_t inIndex) override;

    // 1-based.
    std::uint32_t GetCurrentFrame() const { return mCurrentFrame; }
    std::int32_t GetImageNb() const { return mImageNb; }
    std::uint32_t ComputeFrame(float inX, float inY) const;

private:
    IParameterController& X();
    IParameterController& Y();
    bool InAssignMode();

    std::int32_t mImageNb;
    float mStartX = 0.5f;
    float mStartY = 0.5f;
    std::uint32_t mCurrentFrame = 1;
    std::vector<std::uint32_t> mParamIds;
    MappingTools::Mapping mXMapping{"linear", -1, 0.0f, 1.0f};
    MappingTools::Mapping mYMapping{"linear", -1, 0.0f, 1.0f};
    bool mRotate;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
