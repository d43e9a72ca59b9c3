#include "tools/gui-render/ProductGui.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Contents/ContentLoader.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <list>
#include <stdexcept>

namespace guirender {

namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;
namespace WL = Corvane::WrapperLib;

namespace {

constexpr const char* kDescriptionName = "Tolva-Pre_gui.xml";
constexpr const char* kContentsName = "Tolva-Pre.xml";
constexpr const char* kProductName = "Tolva-Pre";
// A change reason of nobody in the GUI: the host's.
constexpr std::uint32_t kHostReason = WL::ChangeReason::kLastFixedReason + 1;

} // namespace

ProductGui::ProductGui() : mView(std::make_unique<DUI::SmartComponent>("View")) {}

ProductGui::~ProductGui()
{
    // The builder's actions and shared components go before the components they know, and the
    // controls before the parameters they listen to.
    mBuilder.reset();
    mView.reset();
    mMapping.reset();
    mBasicPresetManager->SetPresetBrowserController(nullptr);
    mIndexFolder.deleteRecursively();
}

bool ProductGui::Build(const std::string& inResourcesFolder, const std::string& inDescriptionPath,
                       const std::string& inIndexDatabase)
{
    std::string folder = inResourcesFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    try
    {
        Corvane::Resources::getInstance()->AddNewResourcesPath(folder);
        // Once per process: a later load of the same file answers 1 with the table in place.
        WL::ContentLoader loader(0, std::vector<std::string>());
        const int status = loader.Init(folder + kContentsName, "");
        if (status != 0 && status != 1)
            throw std::runtime_error("the contents file does not load: " + folder + kContentsName);
        mParameters.GetParamDescProxy().SetInstrumentIndexForSlot(0, 0);
        mParameters.ResolveParamIds(0);
        mParameters.CreateParameters(0);
        mMapping = std::make_unique<WL::ParamMappingMgr>(mParameters, *WL::InstrumentParamDescArray::getInstance());
        std::string database = inIndexDatabase;
        if (database.empty())
        {
            // A folder of this run's own, made in one step: two renders at once (the tests run
            // side by side) had picked the same free name and shared one database.
            std::string pattern = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                      .getChildFile("tolva-gui-render-index-XXXXXX")
                                      .getFullPathName()
                                      .toStdString();
            if (!mkdtemp(pattern.data()))
                throw std::runtime_error("cannot create " + pattern + ": " + std::strerror(errno));
            mIndexFolder = juce::File(pattern);
            database = mIndexFolder.getChildFile("db.db3").getFullPathName().toStdString();
        }
        mBasicPresetManager->SetPresetBrowserController(
            mBasicPresetManager->CreatePresetBrowserController(database, {kProductName}));
        mBuilder = std::make_unique<Corvane::Preamp::PreampUIBuilder>(
            mParameters, *mBasicPresetManager, *mBasicMidiAssignmentManager, *mMapping, mView.get(),
            mParameters.GetParamDescProxy(), 0);
        // Names the contents file does not have fail the build instead of being read as numbers.
        mBuilder->GetShared().mStrictParamIds = true;
        mBuilder->mOptions |= DUI::UIBuilder::kOptionCheckParameters;
    }
    catch (const std::exception& inError)
    {
        mError = inError.what();
        return false;
    }
    if (!mBuilder->BuildUI(inDescriptionPath.empty() ? folder + kDescriptionName : inDescriptionPath, "", true))
    {
        mError = mBuilder->GetLastError().empty() ? "the look-and-feel or constants section failed"
                                                  : mBuilder->GetLastError();
        return false;
    }
    return true;
}

bool ProductGui::SelectResolution(const std::string& inName)
{
    const std::list<DUI::SResolution> resolutions = mBuilder->GetResolutionNames();
    if (std::none_of(resolutions.begin(), resolutions.end(),
                     [&inName](const DUI::SResolution& inResolution) { return inResolution.name == inName; }))
    {
        mError = "no resolution " + inName;
        return false;
    }
    // As the editor does: the builder switches (size parameter, scale, view size), then the base
    // view's refresh picks the image folder of the resolution, which every component follows.
    mBuilder->SetResolution(inName);
    mBuilder->SelectImageSetForResolution();
    return true;
}

juce::Image ProductGui::Render()
{
    juce::Image image(juce::Image::ARGB, std::max(1, mView->getWidth()), std::max(1, mView->getHeight()), true,
                      juce::SoftwareImageType());
    juce::Graphics graphics(image);
    mView->paintEntireComponent(graphics, true);
    return image;
}

std::uint32_t ProductGui::IdOf(const std::string& inParamName) const
{
    return mParameters.IdOf(inParamName);
}

std::vector<std::string> ProductGui::GetItems(std::uint32_t inParamId) const
{
    return mParameters.GetDescriptor(inParamId).mItems;
}

void ProductGui::SetValueFromHost(std::uint32_t inParamId, float inValue)
{
    mParameters.SetParamFromX(kHostReason, inParamId, WL::ParamValue(inValue));
}

} // namespace guirender
