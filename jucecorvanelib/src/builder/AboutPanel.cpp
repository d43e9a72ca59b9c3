/*
 * Fills the pop-up's empty text children after the build and closes it on a click. It listens to
 * two content components it does not own, so their pointers are cleared when they are deleted.
 */
#include "jucecorvanelib/src/builder/AboutPanel.h"

namespace Corvane {
namespace JuceCorvaneLib {

AboutPanel::AboutPanel(const std::string& inName) : ATopLevelComponent(inName, true, true, false, false)
{
    SetDarkeningParent(true);
}

AboutPanel::~AboutPanel()
{
    // A pointer still set here belongs to a live component, since onSmartComponentDeleted clears
    // it otherwise.
    if (mContent)
        mContent->RemoveListener(this);
    if (mScrollableContent)
        mScrollableContent->RemoveListener(this);
}

void AboutPanel::InitAfterBuild()
{
    ATopLevelComponent::InitAfterBuild();
    const std::string name = getName().toStdString();
    const std::pair<const char*, const char*> texts[] = {
        {"_Version", kVersion}, {"_Name", kProductName}, {"_BuildArch", kBuildArch}, {"_BuildTime", ""}};
    for (const auto& [suffix, text] : texts)
    {
        SmartComponent* child = FindChild(name + suffix, true);
        // A text already given in the description is kept.
        if (child && child->GetText().empty())
            child->SetText(text);
    }
    mContent = GetDirectChild("AboutPanel_Content");
    mScrollableContent = FindChild("AboutPanel_ScrollableContent", true);
    if (mContent)
        mContent->AddListener(this);
    if (mScrollableContent)
        mScrollableContent->AddListener(this);
}

// The sender is not looked at: a click reported by either content component closes the panel.
void AboutPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    CloseComponent({});
}

void AboutPanel::onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    // Two separate tests, as both pointers may name one component.
    if (inComponent == mContent)
        mContent = nullptr;
    if (inComponent == mScrollableContent)
        mScrollableContent = nullptr;
    ATopLevelComponent::onSmartComponentDeleted(inComponent);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
