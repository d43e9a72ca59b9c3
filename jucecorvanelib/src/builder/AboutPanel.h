#pragma once

#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// "aboutpanel": the pop-up with the product's version, name, architecture and build time,
// written into its empty "<name>_Version", "_Name", "_BuildArch" and "_BuildTime" children when
// the GUI is built. A click on its backdrop or content closes it.
class AboutPanel : public ATopLevelComponent
{
public:
    static constexpr const char* kVersion = "1.1.0.388";
    static constexpr const char* kProductName = "Tolva-Pre";
    static constexpr const char* kBuildArch = "64";

    explicit AboutPanel(const std::string& inName);
    ~AboutPanel() override;

    void InitAfterBuild() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    DeclarativeUI::SmartComponent* GetContent() const { return mContent; }
    DeclarativeUI::SmartComponent* GetScrollableContent() const { return mScrollableContent; }

private:
    DeclarativeUI::SmartComponent* mContent = nullptr;
    DeclarativeUI::SmartComponent* mScrollableContent = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
