// What the message thread hands the OpenGL render pass, for ThreadSanitizer: a render thread
// takes frames while the message thread starts, changes and ends blurs, resizes, and moves a
// knob's parameter.
#include "jucecorvanelib/src/widgets/controls/OpenGLSlider.h"
#include "jucecorvanelib/src/widgets/general/BlurableComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {
namespace OpenGLHandOverThreads_test {

namespace {

using namespace Corvane::JuceCorvaneLib;

// Runs inTake on a thread of its own until inWrite has run and the thread has taken 100 frames;
// the number of frames inTake found torn.
int TornFramesWhile(const std::function<bool()>& inTake, const std::function<void()>& inWrite)
{
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::atomic<int> torn{0};
    std::thread render([&] {
        while (!stop.load())
        {
            if (!inTake())
                torn.fetch_add(1);
            frames.fetch_add(1);
        }
    });
    inWrite();
    while (frames.load() < 100)
        std::this_thread::yield();
    stop.store(true);
    render.join();
    return torn.load();
}

TEST(OpenGLHandOverThreads, TheBlurFrameIsTakenWholeWhileBlursChange)
{
    BlurableComponent page("page");
    page.setSize(64, 32);
    page.setVisible(true);
    const auto take = [&] {
        const BlurableComponent::SBlurFrame frame = page.TakeFrame();
        // Each blur below is set with an amount that names its mode.
        return frame.mMode == BlurableComponent::kBlurOff ||
               (!frame.mSnapshot.isNull() && static_cast<int>(frame.mAmount) % 3 + 1 == frame.mMode);
    };
    const auto write = [&] {
        for (int i = 0; i < 600; ++i)
        {
            if (i % 10 == 9)
                page.SetBlur(BlurableComponent::kBlurOff, 0.0f);
            else
                page.SetBlur(i % 3 + 1, static_cast<float>(i));
            if (i % 7 == 0)
                page.setSize(64 + i % 5, 32);
        }
    };
    EXPECT_EQ(TornFramesWhile(take, write), 0);
}

TEST(OpenGLHandOverThreads, TheKnobFaceIsTakenWholeWhileItsParameterMoves)
{
    DeclarativeUI::InMemoryParameterTable table;
    DeclarativeUI::InMemoryParameterTable::SParameter parameter;
    parameter.mId = 1;
    table.AddParameter(parameter);
    Corvane::SOpenGLSliderAttribute attributes;
    attributes.mDiscColour = juce::Colours::cyan;
    Corvane::OpenGLSlider knob("knob", SSliderAttribute(), &table, 1, attributes);
    knob.setSize(64, 64);
    const auto take = [&] {
        const Corvane::OpenGLSlider::SFace face = knob.TakeFace();
        return face.mValue >= 0.0f && face.mValue <= 1.0f && face.mDisc == juce::Colours::cyan;
    };
    const auto write = [&] {
        for (int i = 0; i < 600; ++i)
        {
            table.FindParameter(1)->mValue = static_cast<float>(i % 11) / 10.0f;
            knob.ParameterChanged(1);
            if (i % 7 == 0)
                knob.setSize(64 + i % 5, 64);
        }
    };
    EXPECT_EQ(TornFramesWhile(take, write), 0);
}

} // namespace

} // namespace OpenGLHandOverThreads_test
} // namespace
