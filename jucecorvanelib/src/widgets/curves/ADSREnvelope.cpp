/*
 * Shows an envelope as five linked points and turns drags of those points into parameter writes.
 * The constructor binds parameter ids to roles by their titles, and everything after that goes
 * through the role tables. ParameterChanged turns a parameter into pixels and moves the points,
 * while PointDragged does the reverse sum and writes parameters without moving a point itself, so
 * the two must keep the same scales. InitAfterBuild has to run once the size is known, because
 * point size, line glow and ball all scale against the height it records. The status decides
 * stacking, colours, and whether the points can be seen and hit.
 */
#include "jucecorvanelib/src/widgets/curves/ADSREnvelope.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ExpressionEvaluator.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace Utils = DeclarativeUI::UIBuilderUtils;

namespace {

constexpr int kPointReferenceSize = 26;
// Side of a point while the envelope has its reference height. OnResized scales it with the
// height, so an envelope shrunk from 200 to 100 gets points of 32.
constexpr float kPointSizeAtReference = 64.0f;

// These roles are held as horizontal distances and share the attack parameter's mapping. A new
// time role has to be listed here, or ParameterChanged would scale it by the height as a level.
bool IsTimeRole(int inRole)
{
    return inRole == ADSREnvelope::kAttack || inRole == ADSREnvelope::kDecay || inRole == ADSREnvelope::kRelease ||
           inRole == ADSREnvelope::kDelay;
}

// The expression of an attribute truncated to an integer, the default without the attribute.
int ExpressionAttribute(const char* inName, rapidxml::xml_node<char>* inNode, rapidxml::xml_node<char>* inStyle,
                        DeclarativeUI::SShared& ioShared, int inDefault)
{
    return Utils::ToInt(Utils::GetNumberAttribute(inName, inNode, inStyle, ioShared.mConstants, inDefault, Utils::kMaxInt),
                        inName);
}

} // namespace

ADSREnvelope::ADSREnvelope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           std::vector<std::uint32_t> inIds, std::vector<std::string> inTitles)
    : SmartComponent(inName), IViewControlled(inGenerator, inIds, this)
{
    // Unbound roles must hold kNoParamId, since the rest of the class tests for that value before
    // it uses a role.
    mRoleIds.fill(kNoParamId);
    for (std::size_t i = 0; i < inIds.size() && i < inTitles.size(); ++i)
    {
        // A title takes the first role whose word it contains, so the order of the words matters
        // where one could be found inside another. The position in kAdsrRoles is used as the ERole
        // value, so both must stay in the same order. If two titles match one role, the later id
        // wins, and ids without a title are left unbound.
        const auto* role = std::find_if(std::begin(Names::kAdsrRoles), std::end(Names::kAdsrRoles),
                                        [&](const char* inWord) { return inTitles[i].find(inWord) != std::string::npos; });
        if (role != std::end(Names::kAdsrRoles))
            mRoleIds[static_cast<std::size_t>(role - std::begin(Names::kAdsrRoles))] = inIds[i];
    }
    // The roles before kDelay, from attack to release, are mandatory. Moving kDelay in the enum
    // would change which roles are demanded.
    if (std::any_of(mRoleIds.begin(), mRoleIds.begin() + kDelay, [](std::uint32_t inId) { return inId == kNoParamId; }))
        throw CException(Names::kAdsrMandatoryRolesMissing, __FILE__, __LINE__);
    RegisterSlot<void(int, int)>(Names::kAdsrEnvelopeStatusSlot, [this](int inTarget, int inStatus) {
        // Targets count from 0 and mIndex from 1: an envelope with index 3 answers target 2. The
        // index is read when the slot fires, so Create can set it after construction.
        if (inTarget == mIndex - 1)
            SetStatus(inStatus);
    });
    RegisterSignal<void(double)>(Names::kSendLastPtPositionSignal, &mLastPointPositionSignal);
    RegisterSlot<void()>(Names::kLastPtPositionAskedSlot, [this] { SendLastPointPosition(); });
    // This mapping serves for all time roles. It must come after the check above, which guarantees
    // that the attack role has an id.
    mTimeMapping = GetParameterController(mRoleIds[kAttack])->GetMapping();
    for (int i = 0; i < kPointCount; ++i)
    {
        auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(i), this, i, juce::Point<int>(0, 0),
                                                      kPointReferenceSize);
        point->SetVisibleOnlyOnHover(true);
        // addChildComponent leaves the point hidden, so the visibility is chosen below.
        addChildComponent(point.get());
        mPoints[static_cast<std::size_t>(i)] = std::move(point);
    }
    // Point 1 carries the delay and the initial peak, and is of use here if at least one of them
    // is bound.
    GetPoint(1)->setVisible(mRoleIds[kDelay] != kNoParamId || mRoleIds[kInitialPeak] != kNoParamId);
    for (int i = 2; i < kPointCount; ++i)
        GetPoint(i)->setVisible(true);
    // Point 0 is the fixed start of the line. It is kept as a component so that Centre(0) works
    // like the others, but it can't be dragged.
    GetPoint(0)->setVisible(false);
    GetPoint(0)->setEnabled(false);
}

ADSREnvelope::~ADSREnvelope()
{
    // The points are children of this envelope and were given it as their owner, so they are
    // destroyed while its members still exist.
    for (int i = kPointCount - 1; i >= 0; --i)
        mPoints[static_cast<std::size_t>(i)].reset();
}

ADSREnvelope* ADSREnvelope::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    auto* style = Utils::GetNodeStyle(inNode, ioShared);
    // A flag is set by a value of at least 1 after truncation; without the attribute it is 0 and
    // thus off.
    const auto flag = [&](const char* inAttribute) {
        return ExpressionAttribute(inAttribute, inNode, style, ioShared, 0) > 0;
    };
    const int index = ExpressionAttribute(Names::kIndex, inNode, style, ioShared, -1);
    const bool pointOnHover = flag(Names::kPointOnHover);
    const bool displaySustainPoint = flag(Names::kDispSustainPoint);
    const auto* shape = Utils::GetAttribute(Names::kPointShape, inNode, style);
    // Any text other than exactly "circle" gives squares, as does a missing attribute.
    const int pointShape =
        shape && xml_tools::GetAttributeText(shape) == "circle" ? DraggablePoint::kCircle : DraggablePoint::kSquare;
    const bool usingRates = flag(Names::kUsingRates);
    const bool statusToThickness = flag(Names::kStatusToThickness);
    // Held by a unique_ptr until the end, so that a missing sustain image or another exception
    // below frees the envelope. The caller receives a raw pointer.
    auto envelope = std::make_unique<ADSREnvelope>(inName, ioShared.mParamControllerGenerator, params.mParamIds,
                                                   params.mParamNames);
    envelope->mIndex = index;
    envelope->mPointOnHover = pointOnHover;
    envelope->mDisplaySustainPoint = displaySustainPoint;
    for (const auto& point : envelope->mPoints)
        point->SetShape(pointShape);
    envelope->mUsingRates = usingRates;
    // This replaces the member's default of true: an envelope built here without the attribute
    // draws its lines with the same thickness in each status.
    envelope->mStatusToThickness = statusToThickness;
    if (displaySustainPoint)
    {
        const auto* image = Utils::GetAttribute(Names::kSustainPointImg, inNode, style);
        xml_tools::ThrowIfAttributeMissing(image, __FILE__, __LINE__, Names::kSustainPointImg,
                                           Names::kAdsrEnvelopeElement);
        envelope->mSustainPointImage =
            xml_tools::ReplaceConstants(xml_tools::GetAttributeText(image), ioShared.mStringConstants);
    }
    if (const auto* colour = Utils::GetAttribute(Names::kDefaultColor, inNode, style))
        envelope->mDefaultColour = AColour::ColourFromAttribute(colour, ioShared);
    if (const auto* colour = Utils::GetAttribute(Names::kHlColor, inNode, style))
        envelope->mHighlightColour = AColour::ColourFromAttribute(colour, ioShared);
    return envelope.release();
}

void ADSREnvelope::InitAfterBuild()
{
    // The height at this moment becomes scale 1. It is stored before OnResized, which divides by
    // it.
    mReferenceHeight = getHeight();
    SetStatus(kEditingStatus);
    OnResized();
}

void ADSREnvelope::SetStatus(int inStatus)
{
    widgetlog::GuardedFor(*this, "SetStatus", [&] {
        // Stored first, because SendLastPointPosition below checks mStatus before it sends.
        mStatus = inStatus;
        // Statuses 1 to 3 come to the front without taking keyboard focus and 0 goes behind the
        // siblings; other values leave the order as it is.
        if (inStatus >= 1 && inStatus <= 3)
            toFront(false);
        else if (inStatus == 0)
            toBack();
        juce::Colour pointColour = juce::Colours::white;
        bool onlyOnHover = true;
        if (inStatus == kEditingStatus)
        {
            onlyOnHover = mPointOnHover;
            pointColour = GetForegroundColour();
            if (isVisible())
                SendLastPointPosition();
        }
        for (const auto& point : mPoints)
        {
            point->setVisible(inStatus == kEditingStatus);
            point->SetVisibleOnlyOnHover(onlyOnHover);
            point->SetColour(pointColour);
        }
        // The loop shows all points in the editing status, so the start point has to be hidden
        // again.
        GetPoint(0)->setVisible(false);
        // Must follow the loop, which has just set the hover rule for all points: the sustain
        // point is exempt from it.
        if (mDisplaySustainPoint)
        {
            GetPoint(3)->SetBackgroundImage(mSustainPointImage);
            GetPoint(3)->SetVisibleOnlyOnHover(false);
        }
        repaint();
    });
}

void ADSREnvelope::OnResized()
{
    SmartComponent::OnResized();
    // Before the build has given a reference height the points keep the reference size.
    const float scale =
        mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
    const int side = static_cast<int>(scale * kPointSizeAtReference);
    for (const auto& point : mPoints)
        point->setSize(side, side);
    // Points 0, 1 and 4 rest on the bottom edge unless an initial or residual peak is bound, in
    // which case the loop below lifts them.
    for (const int point : {0, 1, 4})
        SetPointCentreY(GetPoint(point), getHeight());
    // Each bound role is applied again for the new size. An early time role still places later
    // points with widths from the old size, but their own turns correct that, and a bound delay
    // comes last and lays out points 1 to 4 once more.
    for (int role = 0; role < kRoleCount; ++role)
    {
        if (mRoleIds[static_cast<std::size_t>(role)] != kNoParamId)
            ParameterChanged(mRoleIds[static_cast<std::size_t>(role)]);
        else
            mRoleValues[static_cast<std::size_t>(role)] = 0.0f;
    }
    GetPoint(0)->SetCentrePosition(0, Centre(0).y);
    repaint();
}

void ADSREnvelope::SetPointCentreX(DraggablePoint* inPoint, int inX)
{
    // Without a width there is no layout yet, so the point stays where it is.
    if (getWidth() > 0)
        inPoint->setTopLeftPosition(inX - inPoint->getWidth() / 2, inPoint->getY());
}

void ADSREnvelope::SetPointCentreY(DraggablePoint* inPoint, int inY)
{
    // Points are square, so half the width serves as half the height.
    if (getHeight() > 0)
        inPoint->setTopLeftPosition(inPoint->getX(), inY - inPoint->getWidth() / 2);
}

int ADSREnvelope::RoleOf(std::uint32_t inParamId) const
{
    return static_cast<int>(std::find(mRoleIds.begin(), mRoleIds.end(), inParamId) - mRoleIds.begin());
}

void ADSREnvelope::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        const int role = RoleOf(inParamId);
        // Stops both the edited-point role, which moves nothing, and kRoleCount, which RoleOf
        // returns for an unknown id and which would index past the role arrays.
        if (role >= kEditedPoint)
            return;
        IParameterController* controller = GetParameterController(inParamId);
        const float width = static_cast<float>(getWidth());
        const float height = static_cast<float>(getHeight());
        // The stored unit depends on the role: pixels for times and levels, an index for the
        // phase, and the controller's value as it is for the phase position.
        float& value = mRoleValues[static_cast<std::size_t>(role)];
        if (IsTimeRole(role))
        {
            // The largest time spans a quarter of the width, so four full segments just fit: with
            // a width of 400, half the largest time gives 400 * 0.5 / 4 = 50 pixels. With rates
            // the value is turned round, so a high rate gives a short segment.
            const float largest = mTimeMapping.NormalizedToValue(1.0f);
            const float mapped = mTimeMapping.NormalizedToValue(std::clamp(controller->GetValue(), 0.0f, 1.0f));
            const float time = mUsingRates ? largest - mapped : mapped;
            // A mapping whose largest time is 0 has no width to spread.
            value = largest != 0.0f ? width * (time / (4.0f * largest)) : 0.0f;
        }
        else if (role == kPhase)
            value = static_cast<float>(controller->GetDiscreteIndex());
        else if (role == kPhasePosition)
            value = controller->GetValue();
        else
            value = controller->GetValue() * (height - 0.5f * static_cast<float>(GetPoint(0)->getHeight()));
        const int moved = static_cast<int>(value);
        const int bottom = getHeight();
        switch (role)
        {
        case kPeak:
            SetPointCentreY(GetPoint(2), bottom - moved);
            break;
        case kSustain:
            SetPointCentreY(GetPoint(3), bottom - moved);
            break;
        case kInitialPeak:
            SetPointCentreY(GetPoint(1), bottom - moved);
            break;
        case kResidualPeak:
            SetPointCentreY(GetPoint(0), bottom - moved);
            SetPointCentreY(GetPoint(4), bottom - moved);
            break;
        // Each time is a distance from the point before it, so a change has to carry on to the
        // points on its right; hence the fall through. Delay 20, attack 50, decay 30 and release
        // 40 put points 1 to 4 at 20, 70, 100 and 140. The order of these cases must stay that of
        // the points.
        case kDelay:
            SetPointCentreX(GetPoint(1), moved);
            [[fallthrough]];
        case kAttack:
            SetPointCentreX(GetPoint(2), Centre(1).x + static_cast<int>(mRoleValues[kAttack]));
            [[fallthrough]];
        case kDecay:
            SetPointCentreX(GetPoint(3), Centre(2).x + static_cast<int>(mRoleValues[kDecay]));
            [[fallthrough]];
        case kRelease:
            SetPointCentreX(GetPoint(4), Centre(3).x + static_cast<int>(mRoleValues[kRelease]));
            break;
        default:
            break;
        }
        repaint();
    });
}

bool ADSREnvelope::hitTest(int inX, int inY)
{
    // Outside the editing status the mouse passes through to what lies beneath. Within it, just
    // the rectangles of the points count, so the space between them lets the mouse through too.
    if (mStatus != kEditingStatus)
        return false;
    return std::any_of(mPoints.begin(), mPoints.end(),
                       [&](const std::unique_ptr<DraggablePoint>& inPoint) { return inPoint->getBounds().contains(inX, inY); });
}

void ADSREnvelope::Draw(juce::Graphics& inGraphics)
{
    inGraphics.fillAll(GetBackgroundColour());
    const juce::Colour foreground = GetForegroundColour();
    juce::Colour colour = mDefaultColour;
    float thickness = 3.0f;
    switch (mStatus)
    {
    case 1:
        colour = foreground.withAlpha(0.3f);
        thickness = mStatusToThickness ? 1.5f : 3.0f;
        break;
    case 2:
        colour = mHighlightColour.withAlpha(0.6f);
        thickness = mStatusToThickness ? 2.0f : 3.0f;
        break;
    case kEditingStatus:
        colour = foreground;
        break;
    default:
        thickness = mStatusToThickness ? 1.0f : 3.0f;
        break;
    }
    const bool shown = mStatus >= 1 && mStatus <= 3;
    const float height = static_cast<float>(getHeight());
    const float scale = mReferenceHeight > 0 ? height / static_cast<float>(mReferenceHeight) : 1.0f;
    juce::Path outline;
    juce::Path area;
    if (shown)
    {
        // The outline starts at the last point because the loop below runs from right to left. The
        // area first goes from point 0 down and along the bottom to point 4, and the same loop
        // then brings it back to point 0.
        outline.startNewSubPath(Centre(4).toFloat());
        area.startNewSubPath(Centre(0).toFloat());
        area.lineTo(0.0f, height);
        area.lineTo(static_cast<float>(Centre(4).x), height);
        area.lineTo(Centre(4).toFloat());
    }
    for (int i = 4; i >= 1; --i)
    {
        inGraphics.setColour(colour);
        area.lineTo(Centre(i - 1).toFloat());
        // The glow needs one joined path, which is drawn after the loop; the other statuses draw
        // each segment as a plain line.
        if (mStatus == kEditingStatus)
            outline.lineTo(Centre(i - 1).toFloat());
        else
            inGraphics.drawLine(juce::Line<float>(Centre(i - 1).toFloat(), Centre(i).toFloat()), thickness);
    }
    if (mStatus == kEditingStatus)
        ALookAndFeel::getInstance()->DrawGlowingPath(inGraphics, outline, colour, 4.0f * scale, 32.0f * scale);
    const juce::Colour areaColour = mStatus == 2 ? mHighlightColour : foreground;
    if (shown)
    {
        inGraphics.setColour(areaColour.withAlpha(mStatus == kEditingStatus ? 0.1f : 0.2f));
        inGraphics.fillPath(area);
    }
    const int phase = static_cast<int>(mRoleValues[kPhase]);
    // Phase 0 means that there is no ball. The test also guards the table below, which has entries
    // for 1 to 5.
    if (phase < 1 || phase > 5)
        return;
    juce::Colour ball = areaColour;
    if (mStatus != kEditingStatus)
        ball = ball.withMultipliedAlpha(0.4f);
    // Phase 4 starts and ends at point 3, so the ball rests there whatever the position says. In
    // phase 2 at position 0.5, with point 1 at (20, 200) and point 2 at (70, 40), the ball is
    // centred on (45, 120).
    constexpr std::pair<int, int> kSegments[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {3, 4}};
    const auto [from, to] = kSegments[phase - 1];
    const float position = mRoleValues[kPhasePosition];
    const int diameter = static_cast<int>(25.6f * scale);
    const juce::Point<int> a = Centre(from);
    const juce::Point<int> b = Centre(to);
    const juce::Point<int> centre = a + juce::Point<int>(static_cast<int>(static_cast<float>(b.x - a.x) * position),
                                                         static_cast<int>(static_cast<float>(b.y - a.y) * position));
    inGraphics.setColour(ball);
    inGraphics.fillEllipse(static_cast<float>(centre.x - diameter / 2), static_cast<float>(centre.y - diameter / 2),
                           static_cast<float>(diameter), static_cast<float>(diameter));
}

void ADSREnvelope::PointPressed(DraggablePoint* inPoint, int inIndex, const juce::Point<int>&, const juce::MouseEvent&)
{
    if (inIndex == 0)
        return;
    if (mRoleIds[kEditedPoint] != kNoParamId)
    {
        // Points 1 to 4 are spread over 0..1 as 0, 1/3, 2/3 and 1, while the signal carries the
        // plain index 0 to 3.
        SetValue(mRoleIds[kEditedPoint], false, static_cast<float>(inIndex - 1) / 3.0f);
        Emit<void(int)>("DiscreteParameterValueChanged", inIndex - 1);
    }
    if (mPointOnHover)
        inPoint->SetHighlighted(true);
}

void ADSREnvelope::PointReleased(DraggablePoint* inPoint, int inIndex, const juce::Point<int>&)
{
    if (inIndex != 0 && mPointOnHover)
        inPoint->SetHighlighted(false);
}

void ADSREnvelope::SignalRole(ERole inRole, float inValue)
{
    Emit<void(int, float)>("ParameterValueChangedWithParamId", static_cast<int>(mRoleIds[inRole]), inValue);
}

void ADSREnvelope::WriteRole(ERole inRole, float inValue, bool inSignalNow)
{
    // An unbound role is neither written nor signalled, so a point can be dragged when just one of
    // its two roles exists.
    if (mRoleIds[inRole] == kNoParamId)
        return;
    SetValue(mRoleIds[inRole], true, inValue);
    if (inSignalNow)
        SignalRole(inRole, inValue);
}

void ADSREnvelope::PointDragged(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inWantedCentre,
                                const juce::MouseEvent&)
{
    // Point 0 has no point before it to measure from, and its index would fall outside the two
    // tables below.
    if (inIndex <= 0 || inIndex >= kPointCount)
        return;
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // The time is the distance from the previous point over a quarter of the width: 50 pixels to
    // its right in a width of 400 gives 0.5. Dragging left of that point gives 0, so the points
    // keep their order.
    float t = width > 0.0f ? std::clamp(static_cast<float>(inWantedCentre.x - Centre(inIndex - 1).x) / (0.25f * width),
                                        0.0f, 1.0f)
                           : 0.0f;
    if (mUsingRates)
        t = 1.0f - t;
    // The same range as in ParameterChanged, so that a written level leads back to the same
    // height. It leaves half a point free, so at level 1 the point touches the top edge without
    // crossing it. In a height of 200 with points of 64, the range is 168.
    const float range = height - 0.5f * static_cast<float>(inPoint->getHeight());
    const float level =
        range > 0.0f ? std::clamp((height - static_cast<float>(inWantedCentre.y)) / range, 0.0f, 1.0f) : 0.0f;
    // The fraction is linear in time, as drawn on screen, so it goes through the mapping to become
    // the parameter's own normalised value.
    const float normalised = mTimeMapping.ValueToNormalized(t * mTimeMapping.NormalizedToValue(1.0f));
    static constexpr ERole kTimes[] = {kDelay, kAttack, kDecay, kRelease};
    static constexpr ERole kLevels[] = {kInitialPeak, kPeak, kSustain, kResidualPeak};
    const ERole time = kTimes[inIndex - 1];
    const ERole levelRole = kLevels[inIndex - 1];
    // Points 2 and 3 write both parameters before either signal; 1 and 4 signal after each write.
    const bool signalEach = inIndex == 1 || inIndex == 4;
    WriteRole(time, normalised, signalEach);
    WriteRole(levelRole, level, signalEach);
    // SignalRole doesn't test for an unbound role. It can be called directly here because points 2
    // and 3 use attack, peak, decay and sustain, which the constructor demands.
    if (!signalEach)
    {
        SignalRole(time, normalised);
        SignalRole(levelRole, level);
    }
}

void ADSREnvelope::SendLastPointPosition()
{
    if ((mStatus != 2 && mStatus != kEditingStatus) || !isVisible())
        return;
    const float width = static_cast<float>(getWidth());
    const juce::Component* parent = getParentComponent();
    const int left = GetPoint(4)->getX();
    float position = 0.3f;
    // The width cancels out, which leaves the right edge of the last point as a fraction of the
    // parent's width: left 236 plus 64 in a parent of 600 gives 0.5. The envelope's own offset in
    // the parent isn't added. Without a usable layout 0.3 is sent instead.
    if (left > 0 && width > 0.0f && parent && parent->getWidth() > 0)
        position = ((static_cast<float>(left + GetPoint(4)->getWidth())) / width) /
                   (static_cast<float>(parent->getWidth()) / width);
    mLastPointPositionSignal(static_cast<double>(position));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
