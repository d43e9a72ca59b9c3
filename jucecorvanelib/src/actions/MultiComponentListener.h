#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "multicomponentlistener": watches the visibility of a list of components (the pages of a
// panel, say) and on each change of any of them emits "sendfirstvisible" with the position of
// the first one whose own visibility flag is set; nothing when none is. It stops at the first
// deletion of a watched component.
class MultiComponentListener : public DeclarativeUI::ISmartComponentListener,
                               public DeclarativeUI::Signals,
                               public DeclarativeUI::Slots
{
public:
    explicit MultiComponentListener(const std::string& inName);

    static MultiComponentListener* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                          DeclarativeUI::SShared& inShared);

    void AddComponent(DeclarativeUI::SmartComponent* inComponent);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent*, bool) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent*) override { mComponents.clear(); }

private:
    std::vector<DeclarativeUI::SmartComponent*> mComponents;
    boost::signals2::signal<void(int)>* mSendFirstVisible = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
