#include "tools/gui-render/ProductGui.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "preampprocessor/src/controller/PreampVuMeter.h"
#include "wrapperlib/src/Contents/ContentLoader.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <stdexcept>

namespace guirender {

namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::JuceCorvaneLib::CorvaneImageManager;
using Corvane::WrapperLib::ParamDescriptor;

namespace {

constexpr const char* kDescriptionName = "Tolva-Pre_gui.xml";
constexpr const char* kContentsName = "Tolva-Pre.xml";

DUI::InMemoryParameterTable::SParameter TableEntry(std::uint32_t inId, const ParamDescriptor& inDescriptor)
{
    DUI::InMemoryParameterTable::SParameter parameter;
    parameter.mId = inId;
    parameter.mName = inDescriptor.mName;
    parameter.mCurrentName = inDescriptor.mDisplayName;
    parameter.mItems = inDescriptor.mItems;
    parameter.mIsData = inDescriptor.mData.IsData();
    if (parameter.mIsData)
        parameter.mData.assign(inDescriptor.mData.GetData(),
                               inDescriptor.mData.GetData() + inDescriptor.mData.GetDataSize());
    else
        parameter.mValue = parameter.mDefaultValue = inDescriptor.mData.GetFloat();
    parameter.mUnit = inDescriptor.mUnitName;
    parameter.mMidiAssignable = inDescriptor.mMidiAssignable;
    parameter.mAutomatable = inDescriptor.IsAutomatable();
    parameter.mMapping = inDescriptor.mMapping;
    return parameter;
}

} // namespace

ProductGuiBuilder::ProductGuiBuilder(DUI::SmartComponent* inView, const std::string& inContentsPath)
    : BasicUIBuilder(inView, 0)
{
    Corvane::WrapperLib::ContentLoader loader(0, std::vector<std::string>());
    const int status = loader.Init(inContentsPath, "");
    if (status != 0 && status != 1)
        throw std::runtime_error("the contents file does not load: " + inContentsPath);
    const Corvane::WrapperLib::InstrumentParamDesc& table = loader.GetInstrumentParamDesc();
    const auto& vst = table.GetVstParamDescriptors();
    for (std::uint32_t index = 0; index < vst.size(); ++index)
    {
        GetParameterTable().AddParameter(TableEntry(index, vst[index]));
        mIds[vst[index].mName] = index;
    }
    const auto& internal = table.GetInternalParamDescriptors();
    for (std::uint32_t index = 0; index < internal.size(); ++index)
    {
        const std::uint32_t id = index | Corvane::WrapperLib::InternalParamIds::kInternalBit;
        GetParameterTable().AddParameter(TableEntry(id, internal[index]));
        mIds[internal[index].mName] = id;
    }
    // Names the contents file does not have fail the build instead of being read as numbers.
    GetShared().mStrictParamIds = true;
    mOptions |= kOptionCheckParameters;
}

DUI::SmartComponent* ProductGuiBuilder::CreateSpecificComponent(XmlNode* inNode, const std::string&)
{
    return Corvane::Preamp::CreatePreampVuMeter(inNode, GetShared());
}

std::uint32_t ProductGuiBuilder::GetParamIdFromName(const std::string&, const std::string& inParamName,
                                                    bool& ioInternal) const
{
    const auto found = mIds.find(inParamName);
    if (found == mIds.end())
        return DUI::IViewControlled::kNoParamId;
    ioInternal = (found->second & Corvane::WrapperLib::InternalParamIds::kInternalBit) != 0;
    return found->second;
}

std::uint32_t ProductGuiBuilder::IdOf(const std::string& inParamName) const
{
    bool internal = false;
    return GetParamIdFromName({}, inParamName, internal);
}

ProductGui::ProductGui() : mView(std::make_unique<DUI::SmartComponent>("View")) {}

ProductGui::~ProductGui()
{
    // The builder's actions and shared components go before the components they know.
    mBuilder.reset();
    mView.reset();
}

bool ProductGui::Build(const std::string& inResourcesFolder)
{
    std::string folder = inResourcesFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    try
    {
        Corvane::Resources::getInstance()->AddNewResourcesPath(folder);
        mBuilder = std::make_unique<ProductGuiBuilder>(mView.get(), folder + kContentsName);
    }
    catch (const std::exception& inError)
    {
        mError = inError.what();
        return false;
    }
    if (!mBuilder->BuildUI(folder + kDescriptionName, "", true))
    {
        mError = mBuilder->GetLastError().empty() ? "the look-and-feel or constants section failed"
                                                  : mBuilder->GetLastError();
        return false;
    }
    return true;
}

bool ProductGui::SelectResolution(const std::string& inName)
{
    for (const DUI::SResolution& resolution : mBuilder->GetResolutionNames())
    {
        if (resolution.name != inName)
            continue;
        // What the builder's resolution switch will do, once it exists: the image set follows
        // (images loaded later come from this folder) and the view takes the size. Components
        // keep the pictures the build loaded, which the view scales.
        CorvaneImageManager::getInstance()->SetSize(resolution.path);
        mView->SetSize(resolution.width, resolution.height);
        return true;
    }
    mError = "no resolution " + inName;
    return false;
}

juce::Image ProductGui::Render()
{
    juce::Image image(juce::Image::ARGB, std::max(1, mView->getWidth()), std::max(1, mView->getHeight()), true,
                      juce::SoftwareImageType());
    juce::Graphics graphics(image);
    mView->paintEntireComponent(graphics, true);
    return image;
}

} // namespace guirender
