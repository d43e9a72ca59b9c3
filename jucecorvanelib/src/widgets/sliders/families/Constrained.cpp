/*
 * Limits a drag so that the value stays between two other parameters of the same slider, less a
 * margin. SetAttributes finds the bounds by title and reads the margins, RefreshLimits turns the
 * bounds' positions into cached limits, and ApplyDelta applies those limits to each drag step. The
 * cache is renewed when a bound changes value or an index gets another parameter id. The template
 * bodies live here, so the views that use them are instantiated at the end.
 */
#include "jucecorvanelib/src/widgets/sliders/families/Constrained.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

template <typename Self>
void WithParamConstrainer<Self>::SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               const DeclarativeUI::SShared& inShared,
                                               const DeclarativeUI::ParametersAttributes& inParams)
{
    namespace ub = DeclarativeUI::UIBuilderUtils;
    namespace names = SliderNames;
    Self& slider = this->GetSlider();
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    // A negative index means that no parameter has the title. One bound is enough, and having
    // neither is an error.
    mUpperParamIndex =
        SliderFeatureTools::FindTitledIndex(inParams, names::kTitleConstrainUpper, slider.GetNbParams(), inName);
    mLowerParamIndex =
        SliderFeatureTools::FindTitledIndex(inParams, names::kTitleConstrainLower, slider.GetNbParams(), inName);
    if (mUpperParamIndex < 0 && mLowerParamIndex < 0)
        throw CException("(" + inName + names::kErrConstrainTitles, __FILE__, __LINE__);
    const auto margin = [&](const char* inAttribute) {
        return static_cast<float>(
            ub::GetNumberAttribute(inAttribute, inNode, style, inShared.mConstants, 0.0, ub::kMaxFloat));
    };
    // Margins are in slider positions and default to 0. They must be set before the loop below,
    // since RefreshLimits uses them.
    mUpperMargin = margin(names::kConstrainUpperMargin);
    mLowerMargin = margin(names::kConstrainLowerMargin);
    // Limits from the bounds' values now, not from their first change: a drag after creation is
    // already limited.
    for (const std::int32_t index : {mUpperParamIndex, mLowerParamIndex})
        if (index >= 0)
            RefreshLimits(slider.GetParamIdFromIdx(index));
}

template <typename Self>
std::int64_t WithParamConstrainer<Self>::BoundId(std::int32_t inIndex)
{
    // The wider signed type keeps -1 apart from all real ids; in 32 bits it would equal the
    // largest unsigned id.
    return inIndex < 0 ? -1 : static_cast<std::int64_t>(this->GetSlider().GetParamIdFromIdx(inIndex));
}

template <typename Self>
void WithParamConstrainer<Self>::RefreshLimits(std::uint32_t inParamId)
{
    const auto id = static_cast<std::int64_t>(inParamId);
    // Tested separately because one parameter may serve as both bounds.
    const bool upper = id == BoundId(mUpperParamIndex);
    const bool lower = id == BoundId(mLowerParamIndex);
    if (!upper && !lower)
        return;
    const float position = this->GetSlider().GetSliderValue(inParamId);
    // The margins narrow the room from both sides: with bounds at 0.8 and 0.2 and margins of 0.1,
    // the limits are 0.7 and 0.3.
    if (upper)
        mUpperLimit = position - mUpperMargin;
    if (lower)
        mLowerLimit = position + mLowerMargin;
}

template <typename Self>
void WithParamConstrainer<Self>::ParameterChanged(std::uint32_t inParamId)
{
    RefreshLimits(inParamId);
}

// The index may now stand for another bound, whose position can differ without any value having
// changed.
template <typename Self>
void WithParamConstrainer<Self>::OnParamIdChanged(std::size_t, std::uint32_t inParamId)
{
    RefreshLimits(inParamId);
}

// With an upper limit of 0.7, a drag from 0.65 by 0.2 ends at 0.7. The lower limit is applied last
// and so wins if the two cross: limits of 0.5 below and 0.3 above give 0.5.
template <typename Self>
float WithParamConstrainer<Self>::ApplyDelta(std::uint32_t inParamId, float inValue, float inDelta)
{
    const auto id = static_cast<std::int64_t>(inParamId);
    // The bounds themselves are not limited by this feature when they are dragged.
    if (id == BoundId(mUpperParamIndex) || id == BoundId(mLowerParamIndex))
        return kNoDeltaOverride;
    // A limited result of exactly -1 is the composer's "no opinion": the drag is then free.
    return std::max(mLowerLimit, std::min(mUpperLimit, inValue + inDelta));
}

// Each view needs its feature and its composer instantiated here, matching the extern declarations
// in the header. A further view needs both pairs as well as a destructor below.
template class WithParamConstrainer<ConstrainedISlider>;
template class SliderComposer<ConstrainedISlider, ISlider, WithParamConstrainer>;
template class WithParamConstrainer<ConstrainedSoftBar>;
template class SliderComposer<ConstrainedSoftBar, SoftBar, WithParamConstrainer>;
template class WithParamConstrainer<ConstrainedSoftKnob>;
template class SliderComposer<ConstrainedSoftKnob, SoftKnob, WithParamConstrainer>;
template class WithParamConstrainer<ConstrainedImageSlider>;
template class SliderComposer<ConstrainedImageSlider, ImageSlider, WithParamConstrainer>;
template class WithParamConstrainer<ConstrainedTextSlider>;
template class SliderComposer<ConstrainedTextSlider, TextSlider, WithParamConstrainer>;
template class WithParamConstrainer<ConstrainedImageTextSlider>;
template class SliderComposer<ConstrainedImageTextSlider, ImageTextSlider, WithParamConstrainer>;

// Defined here rather than in the header, where the included SliderComposerImpl.h is available.
ConstrainedISlider::~ConstrainedISlider() = default;
ConstrainedSoftBar::~ConstrainedSoftBar() = default;
ConstrainedSoftKnob::~ConstrainedSoftKnob() = default;
ConstrainedImageSlider::~ConstrainedImageSlider() = default;
ConstrainedTextSlider::~ConstrainedTextSlider() = default;
ConstrainedImageTextSlider::~ConstrainedImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
