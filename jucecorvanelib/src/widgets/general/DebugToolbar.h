#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
class ISmartComponentListener;
class SmartComponentMover;
} // namespace DeclarativeUI

class Button;

// The developer's strip: the component mover and, once a listener is set, "Save" and
// "Rebuild" buttons whose clicks go to that listener.
class DebugToolbar : public DeclarativeUI::SmartComponent
{
public:
    DebugToolbar();
    ~DebugToolbar() override;

    // Replaces the buttons; null leaves none.
    void SetListener(DeclarativeUI::ISmartComponentListener* inListener);
    DeclarativeUI::SmartComponentMover* GetComponentMover() const { return mComponentMover.get(); }
    void AddButton(const std::string& inText);
    const std::vector<std::unique_ptr<Button>>& GetButtons() const { return mButtons; }

private:
    DeclarativeUI::ISmartComponentListener* mListener = nullptr;
    std::unique_ptr<DeclarativeUI::SmartComponentMover> mComponentMover;
    std::vector<std::unique_ptr<Button>> mButtons;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
