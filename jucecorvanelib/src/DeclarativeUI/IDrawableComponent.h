#pragma once

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// A component that edits with the mouse; a container that takes a gesture over it clears the
// flag, and while it is cleared the component's drags and releases do nothing.
class IDrawableComponent
{
public:
    virtual ~IDrawableComponent() = default;

    void SetMouseEdit(bool inOn) { mMouseEdit = inOn; }
    bool GetMouseEdit() const { return mMouseEdit; }

protected:
    bool mMouseEdit = true;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
