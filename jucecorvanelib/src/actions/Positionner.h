#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "positionner": keeps a component above, below, left or right of a reference component (a
// shift in fractions of its own size, optionally with the reference's width or height and its
// requested visibility), or on the last item of a filter panel. It places the component when the
// reference moves or changes its visibility and on its slot "reposition"; a resize alone moves
// nothing.
class Positionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    enum EDirection : std::int32_t
    {
        kTop = 0,
        kBottom = 1,
        kLeft = 2,
        kRight = 3,
        kReplaceLast = 4
    };

    struct SPositionnerInfo
    {
        std::int32_t mDirection = kTop;
        // In fractions of the moved component's height (top, bottom) or width (left, right).
        float mOffset = 0.0f;
        // Take the reference's x and width (top, bottom) or y and height (left, right).
        bool mAdaptSize = false;
        bool mAdaptVisibility = true;
    };

    Positionner(const std::string& inTitle, DeclarativeUI::SmartComponent* inMovedComponent,
                DeclarativeUI::SmartComponent* inReferenceComponent, const SPositionnerInfo& inInfo);

    static Positionner* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                               DeclarativeUI::SShared& inShared);

    void Reposition();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentBoundsChanged(DeclarativeUI::SmartComponent*) override { Reposition(); }
    void onSmartComponentMoved(DeclarativeUI::SmartComponent*) override { Reposition(); }
    void onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent*, bool) override { Reposition(); }
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent*) override;

    const SPositionnerInfo& GetInfo() const { return mInfo; }

private:
    juce::Rectangle<int> PlacementBeside(const juce::Rectangle<int>& inReference) const;

    // Not listened to: the pointer tells when it is gone.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mMovedComponent;
    DeclarativeUI::SmartComponent* mReferenceComponent = nullptr;
    SPositionnerInfo mInfo;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
