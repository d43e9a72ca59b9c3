/*
 * Runs a two-sided hand-over between the component and its render pass. SetBlur and OnResized
 * change the members and then call PublishFrame, which packs them into one SBlurFrame under
 * mFrameMutex. RenderOpenGL takes a copy of that frame and works from it alone, so a picture is
 * never drawn with the size or amount of another. The OpenGL objects in mGL belong to the render
 * pass: they are made on first use and dropped in OpenGLContextClosing, after which the next pass
 * starts afresh.
 */
#include "jucecorvanelib/src/widgets/general/BlurableComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/LookAndFeel/OpenGLHelpers.h"

#include <juce_opengl/juce_opengl.h>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::OpenGLViewContext;

namespace {

// Stands for a name not generated yet; it is tested before generating and again before deleting.
constexpr unsigned int kNoGLName = 0xFFFFFFFFu;

} // namespace

// What the render pass keeps between frames, in the context it renders with.
struct BlurableComponent::SGLObjects
{
    juce::OpenGLTexture mSnapshotTexture;
    // SetBlur raises the snapshot number before publishing, so the first snapshot is number 1 and
    // differs from this 0, which forces the first load.
    std::uint64_t mLoadedSnapshot = 0;
    unsigned int mIntermediateTexture = kNoGLName;
    unsigned int mFramebuffer = kNoGLName;
};

BlurableComponent::BlurableComponent(const std::string& inName) : SmartComponent(inName)
{
    SetContinuousRepaint(true);
}

// Defaulted here, where SGLObjects is complete, because the unique_ptr member needs the full type
// to delete it.
BlurableComponent::~BlurableComponent() = default;

BlurableComponent* BlurableComponent::Create(const std::string& inName)
{
    return new BlurableComponent(inName);
}

void BlurableComponent::SetBlur(std::int32_t inMode, float inAmount)
{
    // Only the step from off to on enters here. Going from kBlurHorizontal to kBlurBoth skips both
    // branches; a second entry would save the already disabled click flags and picture the
    // component without its children.
    if (inMode != kBlurOff && mBlurMode == kBlurOff)
    {
        getInterceptsMouseClicks(mSavedClicksSelf, mSavedClicksChildren);
        setInterceptsMouseClicks(false, false);
        // Must come before the children are hidden, or they would be missing from the picture.
        mSnapshot = RenderToImage();
        ++mSnapshotNumber;
        mHiddenChildren.clear();
        for (const SChildRecord& record : GetChildRecords())
            if (record.mChild->isVisible())
            {
                // Held as a SafePointer, so a child deleted during the blur reads as null when the
                // blur ends.
                mHiddenChildren.emplace_back(record.mChild);
                record.mChild->setVisible(false);
            }
        repaint();
    }
    else if (inMode == kBlurOff && mBlurMode != kBlurOff)
    {
        setInterceptsMouseClicks(mSavedClicksSelf, mSavedClicksChildren);
        // Only what the snapshot hid: a page's child hidden for its own reasons stays hidden.
        for (const auto& child : mHiddenChildren)
            if (child != nullptr)
                child->setVisible(true);
        mHiddenChildren.clear();
        mSnapshot = juce::Image();
        repaint();
    }
    // Written after the branches, since both compare the new mode with the old one.
    mBlurMode = inMode;
    if (inMode != kBlurOff)
        mBlurAmount = inAmount;
    PublishFrame();
}

void BlurableComponent::PublishFrame()
{
    SBlurFrame frame;
    frame.mMode = mBlurMode;
    frame.mAmount = mBlurAmount;
    frame.mSnapshot = mSnapshot;
    frame.mSnapshotNumber = mSnapshotNumber;
    frame.mWidth = getWidth();
    frame.mHeight = getHeight();
    // Locked only once the frame is filled, so the render pass waits for no more than a swap.
    const std::lock_guard<std::mutex> lock(mFrameMutex);
    std::swap(mFrame, frame); // the replaced snapshot is let go outside the lock
}

BlurableComponent::SBlurFrame BlurableComponent::TakeFrame() const
{
    const std::lock_guard<std::mutex> lock(mFrameMutex);
    // The copy shares the snapshot's pixels, as juce::Image is reference counted, and keeps them
    // alive if SetBlur drops its own image meanwhile.
    return mFrame;
}

bool BlurableComponent::IsDrawnByOpenGL() const
{
    return mRenderContext != nullptr && OpenGLViewContext::IsOpenGLAllowed();
}

void BlurableComponent::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    // Without a render pass the content stays visible, unblurred, while its children are hidden.
    if (mBlurMode == kBlurOff || mSnapshot.isNull() || IsDrawnByOpenGL())
        return;
    inGraphics.drawImage(mSnapshot, getLocalBounds().toFloat());
}

void BlurableComponent::OnResized()
{
    SmartComponent::OnResized();
    PublishFrame();
}

void BlurableComponent::RenderOpenGL()
{
    using namespace juce::gl;
    const SBlurFrame frame = TakeFrame();
    if (frame.mMode == kBlurOff || frame.mSnapshot.isNull() || !mRenderContext ||
        juce::OpenGLContext::getCurrentContext() == nullptr)
        return;
    if (!mGL)
        mGL = std::make_unique<SGLObjects>();
    if (mGL->mLoadedSnapshot != frame.mSnapshotNumber)
    {
        mGL->mSnapshotTexture.loadImage(frame.mSnapshot);
        mGL->mLoadedSnapshot = frame.mSnapshotNumber;
    }
    const auto width = static_cast<float>(frame.mWidth);
    const auto height = static_cast<float>(frame.mHeight);
    const juce::Rectangle<int> area(0, 0, frame.mWidth, frame.mHeight);
    // Sets the uniforms on whichever program the render context holds, so it has to follow
    // CreateShaderProgram in each pass.
    const auto setUniforms = [&](const char* inAxis, float inLength, float inBlurSize) {
        if (juce::OpenGLShaderProgram* program = mRenderContext->GetShaderProgram())
        {
            program->setUniform(inAxis, inLength);
            program->setUniform("texture0", 0);
            program->setUniform("blurSize", inBlurSize);
            program->setUniform("bloom", 1.0f);
        }
    };
    unsigned int source = mGL->mSnapshotTexture.getTextureID();
    if (frame.mMode == kBlurBoth)
    {
        mRenderContext->CreateShaderProgram(OpenGLViewContext::kBlurX);
        // The first of two passes runs at half the amount: for 10 it blurs with 6 across, and the
        // last pass with 11 down.
        setUniforms("width", width, frame.mAmount * 0.5f + 1.0f);
        glActiveTexture(GL_TEXTURE0);
        if (mGL->mIntermediateTexture == kNoGLName || mGL->mFramebuffer == kNoGLName)
        {
            glGenTextures(1, &mGL->mIntermediateTexture);
            glGenFramebuffers(1, &mGL->mFramebuffer);
            mFramebuffersMade.fetch_add(1);
        }
        OpenGLHelpers::BlurTexture(source, mGL->mIntermediateTexture, mGL->mFramebuffer, area, false, true);
        source = mGL->mIntermediateTexture;
    }
    // False for kBlurBoth, whose horizontal pass is already in the intermediate texture, so the
    // last pass is then vertical.
    const bool horizontal = frame.mMode == kBlurHorizontal;
    mRenderContext->CreateShaderProgram(horizontal ? OpenGLViewContext::kBlurX : OpenGLViewContext::kBlurY);
    setUniforms(horizontal ? "width" : "height", horizontal ? width : height, frame.mAmount + 1.0f);
    OpenGLHelpers::DrawTexture(source, area, false, false);
    mRenderContext->CreateShaderProgram(OpenGLViewContext::kNoShader);
}

void BlurableComponent::OpenGLContextClosing()
{
    if (mGL && juce::OpenGLContext::getCurrentContext() != nullptr)
    {
        using namespace juce::gl;
        mGL->mSnapshotTexture.release();
        // A new context makes new ones.
        if (mGL->mIntermediateTexture != kNoGLName)
            glDeleteTextures(1, &mGL->mIntermediateTexture);
        if (mGL->mFramebuffer != kNoGLName)
            glDeleteFramebuffers(1, &mGL->mFramebuffer);
    }
    // Also forgets the loaded snapshot number, so a blur still running loads its picture again in
    // the next context.
    mGL.reset();
    SmartComponent::OpenGLContextClosing();
}

bool BlurableComponent::NeedsContinuousRepaint() const
{
    // The component's own flag, set in the constructor, counts only while it has no children;
    // otherwise the children decide.
    if (GetChildRecords().empty())
        return IsContinuouslyRepainting();
    // Hidden children count too: the snapshot hides them while they still animate.
    for (const SChildRecord& record : GetChildRecords())
        if (record.mChild->NeedsContinuousRepaint())
            return true;
    return false;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
