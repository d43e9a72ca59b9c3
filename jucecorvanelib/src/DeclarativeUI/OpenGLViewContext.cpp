/*
 * Keeps a view's clip stacks, render image and shader programs for its render pass. PushClip and
 * PopClip work as nested pairs, and each ends by applying a scissor and a viewport through the
 * clip target. The owner's bounds, turned into pixels by ToPixels, size both the render image and
 * the clip used once the stacks are empty. Shader programs are built on first use and kept until
 * ReleaseShaders.
 */
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <cmath>
#include <cstdio>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

class GLClipTarget final : public OpenGLViewContext::IClipTarget
{
public:
    void EnableScissorTest() override { juce::gl::glEnable(juce::gl::GL_SCISSOR_TEST); }
    void SetScissor(const juce::Rectangle<int>& inPixels) override
    {
        juce::gl::glScissor(inPixels.getX(), inPixels.getY(), inPixels.getWidth(), inPixels.getHeight());
    }
    void SetViewport(const juce::Rectangle<int>& inPixels) override
    {
        juce::gl::glViewport(inPixels.getX(), inPixels.getY(), inPixels.getWidth(), inPixels.getHeight());
    }
};

std::atomic<bool>& OpenGLAllowed()
{
    static std::atomic<bool> allowed{false};
    return allowed;
}

} // namespace

void OpenGLViewContext::SetOpenGLAllowed(bool inAllowed)
{
    OpenGLAllowed() = inAllowed;
}

bool OpenGLViewContext::IsOpenGLAllowed()
{
    return OpenGLAllowed();
}

OpenGLViewContext::OpenGLViewContext(const juce::Component* inOwner, std::unique_ptr<IClipTarget> inTarget)
    : mOwner(inOwner), mTarget(inTarget ? std::move(inTarget) : std::make_unique<GLClipTarget>())
{
}

OpenGLViewContext::~OpenGLViewContext() = default;

bool OpenGLViewContext::IsImageTooSmall() const
{
    // An owner that is null or has no area never asks for an image, which lets ResizeRenderImage
    // use the owner unchecked after this test.
    if (!mOwner || mOwner->getWidth() < 1 || mOwner->getHeight() < 1)
        return false;
    const juce::Rectangle<int> pixels = ToPixels(mOwner->getBounds(), mScale);
    return !mImage || pixels.getWidth() > mImage->getWidth() || pixels.getHeight() > mImage->getHeight();
}

void OpenGLViewContext::ResizeRenderImage()
{
    if (!mContinuousRepaint)
    {
        mImage.reset();
        return;
    }
    // A smaller owner alone does not shrink the image. Once one side is too short, a new cleared
    // image takes the owner's current pixels on both sides: with an image of 200 by 100, an owner
    // of 100 by 150 gives 100 by 150, and no content is copied over.
    if (!IsImageTooSmall())
        return;
    const juce::Rectangle<int> pixels = ToPixels(mOwner->getBounds(), mScale);
    mImage = std::make_unique<juce::Image>(juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);
}

namespace {

constexpr const char* kPassThroughVertex = R"(
varying vec2 texCoord0;
void main()
{
    texCoord0 = gl_MultiTexCoord0.xy;
    gl_Position = gl_ProjectionMatrix * gl_ModelViewMatrix * gl_Vertex;
}
)";

constexpr const char* kTextureFragment = R"(
uniform sampler2D texture0;
varying vec2 texCoord0;
void main()
{
    gl_FragColor = texture2D(texture0, texCoord0);
}
)";

// The weight divides the quotient by pi (not a bell curve): the product has always looked so.
#define TOLVA_BLUR_FRAGMENT(SIZE_UNIFORM, OFFSET)                                                         \
    "uniform sampler2D texture0;\n"                                                                      \
    "uniform float " SIZE_UNIFORM ";\n"                                                                  \
    "uniform float blurSize;\n"                                                                          \
    "uniform float bloom;\n"                                                                             \
    "varying vec2 texCoord0;\n"                                                                          \
    "void main()\n"                                                                                      \
    "{\n"                                                                                                \
    "    float radius = max(blurSize, 0.0);\n"                                                           \
    "    float steps = floor(min(radius * 0.7, sqrt(radius) * 3.141592653589793));\n"                   \
    "    float r = steps > 0.0 ? radius / steps : 0.0;\n"                                                \
    "    float t = bloom / (2.0 * steps + 1.0);\n"                                                       \
    "    float texel = 1.0 / " SIZE_UNIFORM ";\n"                                                        \
    "    vec4 sum = texture2D(texture0, texCoord0) * t;\n"                                               \
    "    for (float i = 1.0; i <= steps; i += 1.0)\n"                                                    \
    "    {\n"                                                                                            \
    "        float v = (cos(i / (steps + 1.0) / 3.141592653589793) + 1.0) * 0.5;\n"                      \
    "        vec2 offset = " OFFSET ";\n"                                                                \
    "        sum += texture2D(texture0, texCoord0 + offset) * v * t;\n"                                  \
    "        sum += texture2D(texture0, texCoord0 - offset) * v * t;\n"                                  \
    "    }\n"                                                                                            \
    "    gl_FragColor = sum;\n"                                                                          \
    "}\n"

// The number of samples on each side is capped as the radius grows: blurSize 10 gives min(7, 9.9),
// so 7 steps of about 1.43 texels, and 100 gives min(70, 31.4), so 31 steps of about 3.23. A size
// of 1 or less gives no steps, just the centre times bloom. The weights lie between 0.97 and 1, so
// the result is close to an even average scaled by bloom.
constexpr const char* kBlurXFragment = TOLVA_BLUR_FRAGMENT("width", "vec2(i * texel * r, 0.0)");
constexpr const char* kBlurYFragment = TOLVA_BLUR_FRAGMENT("height", "vec2(0.0, i * texel * r)");
#undef TOLVA_BLUR_FRAGMENT

} // namespace

std::pair<const char*, const char*> OpenGLViewContext::GetShaderSources(int inType)
{
    switch (inType)
    {
        case kBlurX:
            return {kPassThroughVertex, kBlurXFragment};
        case kBlurY:
            return {kPassThroughVertex, kBlurYFragment};
        case kTexture:
            return {kPassThroughVertex, kTextureFragment};
        // Not GLSL: CreateShaderProgram returns before it asks for the sources of a type that has
        // no program.
        default:
            return {"nothing", "nothing"};
    }
}

void OpenGLViewContext::CreateShaderProgram(int inType)
{
    if (inType < 0 || inType > kTexture)
        return;
    // Stored before the context is tested: without one, GetCurrentShader reports the new type
    // although no program was put to use.
    mCurrentShader = inType;
    juce::OpenGLContext* context = juce::OpenGLContext::getCurrentContext();
    if (inType == kNoShader)
    {
        if (context)
            context->extensions.glUseProgram(0);
        return;
    }
    if (!context)
        return;
    // A program belongs to the context it was built with and stays in its slot, so the log below
    // is printed at the build, not on each use.
    auto& program = mShaders[static_cast<std::size_t>(inType)];
    if (!program)
    {
        program = std::make_unique<juce::OpenGLShaderProgram>(*context);
        const auto sources = GetShaderSources(inType);
        // The sources use the compatibility built-ins (gl_Vertex, the fixed matrices): a GLSL
        // 1.50 translation must ask for the compatibility profile to keep them.
        const auto compatible = [](juce::String inCode) {
            return inCode.replaceFirstOccurrenceOf("#version 150\n", "#version 150 compatibility\n");
        };
        program->addVertexShader(compatible(juce::OpenGLHelpers::translateVertexShaderToV3(sources.first)));
        program->addFragmentShader(compatible(juce::OpenGLHelpers::translateFragmentShaderToV3(sources.second)));
        program->link();
        const juce::String log = program->getLastError();
        if (log.isNotEmpty())
            std::printf("%s\n", log.toRawUTF8());
    }
    program->use();
}

juce::OpenGLShaderProgram* OpenGLViewContext::GetShaderProgram() const
{
    // Type 0 has a slot that stays empty, and type 4 lies past the end of the array.
    if (mCurrentShader < kBlurX || mCurrentShader > kTexture)
        return nullptr;
    return mShaders[static_cast<std::size_t>(mCurrentShader)].get();
}

// Deleting a program calls GL, so the context it was made for must still be current. The next
// CreateShaderProgram builds it anew.
void OpenGLViewContext::ReleaseShaders()
{
    for (auto& program : mShaders)
        program.reset();
}

juce::Rectangle<int> OpenGLViewContext::ToPixels(const juce::Rectangle<int>& inArea, float inScale)
{
    const double scale = static_cast<double>(inScale);
    // Rounding outwards keeps the pixels the area only partly covers, so position counts as well
    // as size: at scale 1.5, x 1 and width 2 span 1.5 to 4.5 and give 1 to 5, width 4, while x 0
    // and width 2 give width 3.
    const int left = static_cast<int>(std::floor(inArea.getX() * scale));
    const int top = static_cast<int>(std::floor(inArea.getY() * scale));
    const int right = static_cast<int>(std::ceil(inArea.getRight() * scale));
    const int bottom = static_cast<int>(std::ceil(inArea.getBottom() * scale));
    return juce::Rectangle<int>::leftTopRightBottom(left, top, right, bottom);
}

juce::Rectangle<int> OpenGLViewContext::GetCurrentScissor() const
{
    return mScissorStack.empty() ? juce::Rectangle<int>() : mScissorStack.back();
}

void OpenGLViewContext::PushClip(juce::Rectangle<int>& ioArea)
{
    ioArea = ToPixels(ioArea, mScale);
    // The viewport keeps the full area while the scissor narrows, so a partly hidden component is
    // cut off, not squeezed. At scale 2, a clip of 0, 0, 100, 100 and then one of 50, 50, 100, 100
    // give a second viewport of 100, 100, 200, 200 and a scissor of 100, 100, 100, 100. Areas that
    // do not meet push an empty scissor, which keeps the stacks equally deep.
    const juce::Rectangle<int> scissor = mScissorStack.empty() ? ioArea : mScissorStack.back().getIntersection(ioArea);
    mViewportStack.push_back(ioArea);
    mScissorStack.push_back(scissor);
    Apply(scissor, ioArea);
}

void OpenGLViewContext::PopClip()
{
    if (!mViewportStack.empty())
        mViewportStack.pop_back();
    if (!mScissorStack.empty())
        mScissorStack.pop_back();
    // Reached after the outermost clip, and also by a pop without a push. Without an owner the
    // rectangle is empty and nothing passes the scissor.
    if (mViewportStack.empty() || mScissorStack.empty())
    {
        const juce::Rectangle<int> whole =
            mOwner ? ToPixels(mOwner->getLocalBounds(), mScale) : juce::Rectangle<int>();
        Apply(whole, whole);
        return;
    }
    Apply(mScissorStack.back(), mViewportStack.back());
}

void OpenGLViewContext::Apply(const juce::Rectangle<int>& inScissor, const juce::Rectangle<int>& inViewport)
{
    // GL state is shared by all code drawing in the context, so the test is switched on again with
    // each change of clip.
    mTarget->EnableScissorTest();
    mTarget->SetScissor(inScissor);
    mTarget->SetViewport(inViewport);
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
