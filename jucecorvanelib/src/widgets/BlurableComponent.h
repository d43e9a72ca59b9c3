#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// A container whose content can be shown motion-blurred while its owner moves it (the sliding
// tabbed group blurs its pages during a slide). For now it only keeps the requested mode and
// amount; the snapshot and its blurred drawing are not built yet.
class BlurableComponent : public DeclarativeUI::SmartComponent
{
public:
    static constexpr std::int32_t kBlurOff = 0;
    static constexpr std::int32_t kBlurHorizontal = 1;
    static constexpr std::int32_t kBlurVertical = 2;

    explicit BlurableComponent(const std::string& inName) : SmartComponent(inName) {}
    ~BlurableComponent() override = default;
    static BlurableComponent* Create(const std::string& inName);

    // Mode 0 switches the blur off (the amount is then left as it was).
    void SetBlur(std::int32_t inMode, float inAmount);
    std::int32_t GetBlurMode() const { return mBlurMode; }
    float GetBlurAmount() const { return mBlurAmount; }

private:
    std::int32_t mBlurMode = kBlurOff;
    float mBlurAmount = 0.0f;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
