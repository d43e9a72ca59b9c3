#pragma once

// The product's GUI built headless: the basic builder over the contents file's parameters (names
// resolved strictly, as the edit controller names them) with the product's "preampvumeter".
// The product's own builder, with the plug-in's parameters, comes with the editor.
#include "jucecorvanelib/src/DeclarativeUI/BasicUIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace guirender {

class ProductGuiBuilder : public Corvane::JuceCorvaneLib::BasicUIBuilder
{
public:
    // Fills the parameter table from the contents file (ids, names, items, defaults, mappings);
    // throws std::runtime_error when it does not load.
    ProductGuiBuilder(Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent* inView,
                      const std::string& inContentsPath);

    Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent* CreateSpecificComponent(XmlNode* inNode,
                                                                                    const std::string& inTitle) override;
    // The id of a parameter name of the contents file; an unknown name fails the build.
    std::uint32_t GetParamIdFromName(const std::string& inTitle, const std::string& inParamName,
                                     bool& ioInternal) const override;

    std::uint32_t IdOf(const std::string& inParamName) const;

private:
    std::map<std::string, std::uint32_t> mIds;
};

// A view with the product's GUI built into it from a resources folder (the bundle's Resources:
// Tolva-Pre_gui.xml, gui_xml/, images/, Tolva-Pre.xml), switched to one of its resolutions.
class ProductGui
{
public:
    ProductGui();
    ~ProductGui();

    // False with the reason in GetError.
    bool Build(const std::string& inResourcesFolder);
    // Sets the view to the resolution's size and the image manager to its size folder; false for
    // a name the description does not list.
    bool SelectResolution(const std::string& inName);
    juce::Image Render();

    Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent& GetView() { return *mView; }
    ProductGuiBuilder& GetBuilder() { return *mBuilder; }
    const std::string& GetError() const { return mError; }

private:
    std::unique_ptr<Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent> mView;
    std::unique_ptr<ProductGuiBuilder> mBuilder;
    std::string mError;
};

} // namespace guirender
