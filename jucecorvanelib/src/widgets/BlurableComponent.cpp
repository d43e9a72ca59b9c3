/*
 * Creates the container and records blur requests; an amount that comes with mode 0 is dropped, so
 * the previous one stays readable.
 */
#include "jucecorvanelib/src/widgets/BlurableComponent.h"

namespace Corvane {
namespace JuceCorvaneLib {

BlurableComponent* BlurableComponent::Create(const std::string& inName)
{
    return new BlurableComponent(inName);
}

void BlurableComponent::SetBlur(std::int32_t inMode, float inAmount)
{
    mBlurMode = inMode;
    if (inMode != kBlurOff)
        mBlurAmount = inAmount;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
