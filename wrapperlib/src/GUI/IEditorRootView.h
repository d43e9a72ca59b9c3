#pragma once

namespace Corvane::WrapperLib {

// What the editor's elements ask of the editor's root view (JucedViewComp, which lives with the
// plug view): a parameter selector's "Assign" opens the GUI of a product slot.
class IEditorRootView
{
public:
    virtual ~IEditorRootView() = default;
    // Emits the view's "OpenGuiSlot" signal with the slot index.
    virtual void OpenGuiSlot(int inSlot) = 0;
};

} // namespace Corvane::WrapperLib
