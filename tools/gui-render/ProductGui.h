#pragma once

// The product's GUI built headless by the product's own builder, over parameter objects made from
// the contents file (the test stand-in of the edit controller): names resolve strictly, every
// control gets the edit controller's parameter controller.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "preampprocessor/src/controller/PreampUIBuilder.h"
#include "wrapperlib/src/Params/ParamMappingMgr.h"
#include "wrapperlib/tests/TestParamController.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace guirender {

// A view with the product's GUI built into it from a resources folder (the bundle's Resources:
// Tolva-Pre_gui.xml, gui_xml/, images/, Tolva-Pre.xml), switched to one of its resolutions. Its
// preset browser shows an empty index in a temporary folder of its own, or a given index.
class ProductGui : private Corvane::JuceCorvaneLib::DeclarativeUI::BasicUIBuilderManagers
{
public:
    ProductGui();
    ~ProductGui();

    // False with the reason in GetError. inDescriptionPath: another description than the folder's.
    // inIndexDatabase: the browser's index there, over the presets of its folder, instead of an
    // empty one.
    bool Build(const std::string& inResourcesFolder, const std::string& inDescriptionPath = std::string(),
               const std::string& inIndexDatabase = std::string());
    // Sets the view to the resolution's size and the image manager to its size folder; false for
    // a name the description does not list.
    bool SelectResolution(const std::string& inName);
    juce::Image Render();

    // The id of a parameter name of the contents file; 0xFFFFFFFF for an unknown name.
    std::uint32_t IdOf(const std::string& inParamName) const;
    // The item names of a parameter (empty for a continuous one or an unknown id).
    std::vector<std::string> GetItems(std::uint32_t inParamId) const;
    // A value from the host: every control on the parameter follows.
    void SetValueFromHost(std::uint32_t inParamId, float inValue);

    Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent& GetView() { return *mView; }
    // The parameters, with the edit calls the controls made.
    Corvane::WrapperLib::Testing::TestParamController& GetParameters() { return mParameters; }
    Corvane::Preamp::PreampUIBuilder& GetBuilder() { return *mBuilder; }
    const std::string& GetError() const { return mError; }

private:
    Corvane::WrapperLib::Testing::TestParamController mParameters;
    std::unique_ptr<Corvane::WrapperLib::ParamMappingMgr> mMapping;
    std::unique_ptr<Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent> mView;
    std::unique_ptr<Corvane::Preamp::PreampUIBuilder> mBuilder;
    juce::File mIndexFolder;
    std::string mError;
};

} // namespace guirender
