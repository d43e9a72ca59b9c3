#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace juce {
class OpenGLTexture;
}

namespace Corvane {
namespace JuceCorvaneLib {

// A container whose content can be shown motion-blurred while its owner moves it (the sliding
// tabbed group blurs its pages during a slide): when a blur begins it takes a snapshot of itself
// with its children and hides them; the render pass then draws the snapshot through a blur
// shader until the blur is switched off. Without OpenGL the snapshot is painted as it is.
class BlurableComponent : public DeclarativeUI::SmartComponent
{
public:
    static constexpr std::int32_t kBlurOff = 0;
    static constexpr std::int32_t kBlurHorizontal = 1;
    static constexpr std::int32_t kBlurVertical = 2;
    static constexpr std::int32_t kBlurBoth = 3;

    // What one frame of the render pass draws, handed over from the message thread whole.
    struct SBlurFrame
    {
        std::int32_t mMode = kBlurOff;
        float mAmount = 0.0f;
        juce::Image mSnapshot;
        // Counts the snapshots taken, so that the render pass loads each one once.
        std::uint64_t mSnapshotNumber = 0;
        int mWidth = 0;
        int mHeight = 0;
    };

    explicit BlurableComponent(const std::string& inName);
    ~BlurableComponent() override;
    static BlurableComponent* Create(const std::string& inName);

    // A mode other than 0 while off takes the snapshot, hides the children and stops clicks; mode
    // 0 gives the clicks back and shows the children the snapshot hid (the amount is then left as
    // it was). Other calls change only the mode and the amount.
    void SetBlur(std::int32_t inMode, float inAmount);
    std::int32_t GetBlurMode() const { return mBlurMode; }
    float GetBlurAmount() const { return mBlurAmount; }
    const juce::Image& GetSnapshot() const { return mSnapshot; }
    // The frame as the render pass takes it; callable from any thread.
    SBlurFrame TakeFrame() const;
    // How many intermediate framebuffers the two-pass blur has made (one per context).
    int GetFramebuffersMade() const { return mFramebuffersMade.load(); }

    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void RenderOpenGL() override;
    void OpenGLContextClosing() override;
    bool NeedsContinuousRepaint() const override;

private:
    struct SGLObjects;

    void PublishFrame();
    bool IsDrawnByOpenGL() const;

    std::int32_t mBlurMode = kBlurOff;
    float mBlurAmount = 0.0f;
    juce::Image mSnapshot;
    std::uint64_t mSnapshotNumber = 0;
    bool mSavedClicksSelf = true;
    bool mSavedClicksChildren = true;
    std::vector<juce::Component::SafePointer<juce::Component>> mHiddenChildren;

    mutable std::mutex mFrameMutex;
    SBlurFrame mFrame; // under mFrameMutex

    // Render pass only.
    std::unique_ptr<SGLObjects> mGL;
    std::atomic<int> mFramebuffersMade{0};
};

} // namespace JuceCorvaneLib
} // namespace Corvane
