#pragma once

#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/curves/DraggablePoint.h"

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A delay-attack-decay-sustain-release envelope as a line through five points laid out from the
// left edge, each time segment at most a quarter of the width on the attack parameter's time
// mapping; points 1 to 4 are dragged to write their time and level parameters, and a ball shows
// the sounding phase. A status chosen through "adsrenvelope_status" draws it behind or in front
// of its siblings, or (status 3) lets the points be edited.
class ADSREnvelope : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::IViewControlled,
                     public DraggablePoint::Owner
{
public:
    enum ERole
    {
        kAttack,
        kPeak,
        kDecay,
        kSustain,
        kRelease,
        kDelay,
        kInitialPeak,
        kResidualPeak,
        kPhase,
        kPhasePosition,
        kEditedPoint,
        kRoleCount
    };
    static constexpr int kPointCount = 5;
    static constexpr int kEditingStatus = 3;

    ADSREnvelope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 std::vector<std::uint32_t> inIds, std::vector<std::string> inTitles);
    ~ADSREnvelope() override;

    static ADSREnvelope* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                DeclarativeUI::SShared& ioShared);

    bool hitTest(int inX, int inY) override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void PointDragged(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inWantedCentre,
                      const juce::MouseEvent& inEvent) override;
    void PointReleased(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inCentre) override;
    void PointPressed(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inCentre,
                      const juce::MouseEvent& inEvent) override;

    void SetStatus(int inStatus);
    int GetStatus() const { return mStatus; }
    void SendLastPointPosition();
    std::uint32_t GetRoleId(ERole inRole) const { return mRoleIds[inRole]; }
    float GetRoleValue(ERole inRole) const { return mRoleValues[inRole]; }
    DraggablePoint* GetPoint(int inIndex) const { return mPoints[static_cast<std::size_t>(inIndex)].get(); }

private:
    void SetPointCentreX(DraggablePoint* inPoint, int inX);
    void SetPointCentreY(DraggablePoint* inPoint, int inY);
    // The first role bound to a parameter id, kRoleCount when none.
    int RoleOf(std::uint32_t inParamId) const;
    void WriteRole(ERole inRole, float inValue, bool inSignalNow);
    void SignalRole(ERole inRole, float inValue);
    juce::Point<int> Centre(int inPoint) const { return GetPoint(inPoint)->GetCentre(); }

    int mStatus = kEditingStatus;
    juce::Colour mDefaultColour = juce::Colour(0x4C6551D0u);
    juce::Colour mHighlightColour = juce::Colour(0x0000A8FFu);
    bool mStatusToThickness = true;
    int mIndex = 0;
    int mReferenceHeight = 0;
    std::array<std::uint32_t, kRoleCount> mRoleIds{};
    std::array<float, kRoleCount> mRoleValues{};
    std::array<std::unique_ptr<DraggablePoint>, kPointCount> mPoints;
    MappingTools::Mapping mTimeMapping;
    bool mUsingRates = false;
    bool mPointOnHover = false;
    bool mDisplaySustainPoint = false;
    std::string mSustainPointImage;
    boost::signals2::signal<void(double)> mLastPointPositionSignal;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
