#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// Something painted inside a component: the component's own box, or a line or image the
// description attaches to it.
class IDrawable
{
public:
    virtual ~IDrawable() = default;

    virtual const std::string& GetName() const = 0;
    // The size of the component it is painted in.
    virtual void SetParentBounds(int inWidth, int inHeight) = 0;
    virtual void Paint(juce::Graphics& inGraphics) = 0;
    virtual std::unique_ptr<IDrawable> Clone() const = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
