// Product slots 1 and 2: the product a preset puts in a slot (its parameters, actions and GUI
// inside the main GUI's "Slot <n> View"), and the sample files of a preset's products for its
// export and import.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SignalConnector.h"
#include "jucecorvanelib/src/builder/BaseView.h"
#include "jucecorvanelib/src/builder/UIBuilder.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/OpenGLRenderedSmartComponent.h"
#include "wrapperlib/src/Contents/ContentLoader.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/GUI/SamplesManager.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"

#include <memory>

namespace Corvane {
namespace WrapperLib {

namespace DUI = JuceCorvaneLib::DeclarativeUI;
namespace PresetUtils = JuceCorvaneLib::PresetUtils;

namespace {

constexpr const char* kGuiCategory = "gui";
constexpr const char* kParamCategory = "param";
constexpr const char* kEngineCategory = "audio_engine";
constexpr const char* kDescriptionCategory = "description";
constexpr const char* kInternalCategory = "internal";
// Reserved internal positions in slot 0: the first slot's product choice, the macro assignment.
constexpr std::uint32_t kSlotChoiceIndex = 2;
constexpr std::uint32_t kMacroAssignIndex = 16;
constexpr std::uint32_t kNoInstrument = 0xFFFFFFFFu;
// The source of a published slot choice, as of the other values a preset load sets.
constexpr std::uint32_t kSlotChoiceReason = 4;
constexpr double kPatchyardBottomPadding = 30.0;

std::string SlotName(std::uint32_t inSlot, const char* inWhat)
{
    return "Slot " + std::to_string(inSlot) + inWhat;
}

bool IsProductSlot(std::uint32_t inSlot)
{
    return inSlot == 1 || inSlot == 2;
}

// The folder and full path of a file on the configuration search list; false (logged by the
// list) when it is not there.
bool FindConfigFile(const std::string& inName, std::string& outFolder, std::string& outPath)
{
    if (!Resources::getInstance()->FindFile(inName, outFolder, true))
        return false;
    outPath = outFolder + inName;
    return true;
}

// Moves a toolbar part into its holder, on top and shown; the holder's record owns it from then on.
void MoveInto(DUI::SmartComponent& ioHolder, DUI::SmartComponent& ioPart)
{
    if (auto* parent = dynamic_cast<DUI::SmartComponent*>(ioPart.getParentComponent()))
        parent->ReleaseSmartChild(&ioPart);
    ioHolder.addAndMakeVisible(ioPart);
    ioPart.toFront(false);
    ioHolder.AddSmartChild(&ioPart);
}

} // namespace

void BaseController::SetSlotChoice(std::uint32_t inSlot, std::uint32_t inInstrumentId)
{
    if (!IsProductSlot(inSlot))
        return;
    // The slot's parameter objects are replaced: host calls wait.
    Lock lock(mLock);
    const std::string name = PresetUtils::GetProductName(inInstrumentId);
    if (name != mSlots[inSlot].mProductName && !ChangeSlotProduct(inSlot, inInstrumentId, name))
        return;

    std::uint32_t firstChoice = 0;
    if (GetInternalParamId(kSlotChoiceIndex, firstChoice, 0))
    {
        wlog::Log(kEngineCategory, kLogNotice, "[Controller] set param SlotChoice to ", name, " on slot ", inSlot);
        const std::uint32_t choice = firstChoice + inSlot - 1;
        PostToGuiThread(kSetParamFromX, kSlotChoiceReason, choice,
                        ParamValue(GetDiscreteIndex(GetDescriptor(choice), inInstrumentId)));
    }
    if (mViewComp)
        mViewComp->SetSlotActivated(GetParamDescProxy().GetInstrumentIndexOfSlot(inSlot) != -1 ? 1 : 0,
                                    static_cast<int>(inSlot) - 1);
}

bool BaseController::ChangeSlotProduct(std::uint32_t inSlot, std::uint32_t inInstrumentId, const std::string& inName)
{
    SlotData& slot = mSlots[inSlot];
    if (mPresetManager)
        mPresetManager->RemoveSlot(static_cast<int>(inSlot));
    RemoveSlotGUI(inSlot);
    // The old product goes now; the new name counts only once its description is read, so that a
    // description that failed is read again at the next choice of it.
    slot.mProductName.clear();
    DeleteParamActions(inSlot);
    ReplaceSamplesManager(inSlot, nullptr);

    std::string folder;
    std::string path;
    const bool found = FindConfigFile(inName + ".xml", folder, path);
    if (found)
    {
        ContentLoader loader(inInstrumentId, std::vector<std::string>());
        if (loader.Init(path, mHostApplicationName) == 3)
        {
            wlog::Log(kParamCategory, kLogError, "The parameter file '", path, "' has not been parsed correctly");
            return false;
        }
        // A slot product's parameters are not offered for MIDI learn.
        InstrumentParamDescArray& tables = *InstrumentParamDescArray::getInstance();
        if (InstrumentParamDesc* table = tables.GetInstrumentDescOrNull(inInstrumentId))
            table->ClearMidiAssignable();
    }
    slot.mProductName = inName;
    slot.mInstrumentId = inInstrumentId;
    CreateAndAddAllParameters(inSlot, found ? inInstrumentId : kNoInstrument);
    CreateAndAddAllParamActions(inSlot, inName);
    LoadMidiPreferences(inSlot, inName);
    return true;
}

void BaseController::RefreshSlotGUI(std::uint32_t inSlot)
{
    if (!IsProductSlot(inSlot) || !mPresetManager)
        return;
    const JuceCorvaneLib::PresetData& preset =
        mPresetManager->IsPresetLoading() ? mPresetManager->GetPendingPreset() : mPresetManager->GetCurrentPreset();
    if (preset.mChildren.size() < inSlot)
        return;
    const std::string name =
        PresetUtils::GetProductName(static_cast<unsigned>(preset.mChildren[inSlot - 1].mInstrumentId));
    if (!mViewComp || name == mSlots[inSlot].mGuiName)
        return;
    RemoveSlotGUI(inSlot);
    if (GetParamDescProxy().GetInstrumentIndexOfSlot(inSlot) == -1)
        return;
    if (BuildSlotGUI(inSlot, name))
    {
        mSlots[inSlot].mGuiName = name;
        return;
    }
    wlog::Log(kGuiCategory, kLogError, "Building gui failed for ", name);
    RemoveSlotGUI(inSlot);
    if (mViewComp)
    {
        wlog::Log(kGuiCategory, kLogError, "Building gui failed : send signal");
        mViewComp->NotifySlotBuildGuiFailed(static_cast<int>(inSlot) - 1);
    }
}

bool BaseController::BuildSlotGUI(std::uint32_t inSlot, const std::string& inProductName)
{
    std::string folder;
    std::string path;
    if (!FindConfigFile(inProductName + "_gui.xml", folder, path) || !mViewComp)
        return false;
    DUI::SmartComponent* holder = mViewComp->FindChild(SlotName(inSlot, " View"), true);
    if (holder == nullptr)
    {
        wlog::Log(kGuiCategory, kLogError, "The GUI file does not contain any instrument View");
        return false;
    }
    // The old builder's actions reach into the old slot GUI: the builder goes first.
    mSlots[inSlot].mUIBuilder.reset();
    holder->ClearChildRecords();
    auto root = std::make_unique<JuceCorvaneLib::BaseViewOpenGLAdapter>(SlotName(inSlot, " View Comp"));
    root->SetRenderContext(holder->GetRenderContext());

    const std::string resolution = mSlots[0].mUIBuilder ? mSlots[0].mUIBuilder->GetCurrentResolution() : "";
    CreateUIBuilder(inSlot, inProductName, root.get());
    JucedUIBuilder* builder = mSlots[inSlot].mUIBuilder.get();
    bool built = false;
    if (builder == nullptr)
        wlog::Log(kGuiCategory, kLogError, "No UI builder for slot ", inSlot);
    else
    {
        builder->SetViewComponent(mViewComp.get());
        builder->AddConstants({{"PATCHYARD_BOTTOM_PADDING", kPatchyardBottomPadding}});
        builder->SetIsSlotView(true);
        builder->SetResourcesFolder(folder);
        builder->SetSamplesManager(mSlots[inSlot].mSamplesManager.get());
        builder->mOptions = DUI::UIBuilder::kOptionCheckParameters;
        builder->GetShared().mRecordUsedComponents = false;
        root->SetOptions(builder->mOptions);
        for (const auto& entry : builder->GetComponents())
            if (entry.second)
                entry.second->SetOptions(builder->mOptions);
        built = builder->BuildUI(path, inProductName, true);
        if (built)
            PlaceSlotGUI(inSlot, *builder, *holder, *root, resolution);
    }

    DUI::SmartComponent& view = *root;
    holder->addAndMakeVisible(root.release());
    view.toFront(false);
    holder->AddSmartChild(&view);
    RefreshParamListeners(inSlot);
    if (DUI::OpenGLViewContext* context = holder->GetRenderContext())
        context->ResizeRenderImage();
    holder->PropagateToChildren();
    std::uint32_t macroAssign = 0;
    if (GetInternalParamId(kMacroAssignIndex, macroAssign, 0))
        if (BaseParameter* parameter = GetBaseParameter(macroAssign))
            if (parameter->GetValue().IsFloat() && parameter->GetValue().GetFloat() > 0.0f)
                parameter->NotifyListeners(ChangeReason::kController);
    return built;
}

void BaseController::PlaceSlotGUI(std::uint32_t inSlot, JucedUIBuilder& ioBuilder, DUI::SmartComponent& ioHolder,
                                  DUI::SmartComponent& ioRoot, const std::string& inResolution)
{
    if (!inResolution.empty())
        ioBuilder.SetResolution(inResolution);
    ioHolder.setSize(ioRoot.getWidth(), ioRoot.getHeight());
    ioRoot.setBounds(0, 0, ioHolder.getWidth(), ioHolder.getHeight());

    JucedUIBuilder& main = *mSlots[0].mUIBuilder;
    DUI::SmartComponent* toolbar = ioBuilder.GetComponent("toolbarfile");
    DUI::SmartComponent* background = ioBuilder.GetComponent("Toolbar_BG");
    DUI::SmartComponent* target = main.GetComponent(SlotName(inSlot, " Toolbar_Specific"));
    if (toolbar && background && target)
    {
        if (DUI::SmartComponent* part = background->GetDirectChild("Toolbar_Specific"))
        {
            part->setTopLeftPosition(0, part->getY());
            MoveInto(*target, *part);
            const int height = target->getHeight();
            const int size = (height * 6) / 8;
            const juce::Colour colour =
                JuceCorvaneLib::AColour::ParseColour(main.GetShared().mStringConstants["BROWSER_RL_BG_COLOR"]);
            for (int i = 0; i < part->getNumChildComponents(); ++i)
                if (auto* button = dynamic_cast<JuceCorvaneLib::Button*>(part->getChildComponent(i)))
                {
                    button->setBounds(button->getX(), height / 8, size, size);
                    button->SetStateBackgrounds(colour, colour);
                }
        }
        toolbar->CloseComponent(std::string());
    }

    toolbar = ioBuilder.GetComponent("bottomtoolbarfile");
    background = ioBuilder.GetComponent("Toolbar_bottom_BG");
    target = main.GetComponent(SlotName(inSlot, " Toolbar_bottom_Specific"));
    if (toolbar && background && target)
    {
        if (DUI::SmartComponent* part = background->GetDirectChild("Toolbar_bottom_Specific"))
        {
            target->SetWidth(part->getWidth() - 1);
            part->setTopLeftPosition(0, part->getY());
            MoveInto(*target, *part);
        }
        toolbar->CloseComponent(std::string());
    }
    DUI::SmartComponent* messages = ioBuilder.GetComponent("Message Manager");
    DUI::SmartComponent* messagesHolder = main.GetComponent("Toolbar_bottom_Instruments_" + std::to_string(inSlot));
    if (messages && messagesHolder)
        messagesHolder->addAndMakeVisible(messages);
}

void BaseController::RemoveSlotGUI(std::uint32_t inSlot)
{
    SlotData& slot = mSlots[inSlot];
    slot.mGuiName.clear();
    if (!mViewComp)
        return;
    if (JucedUIBuilder* builder = slot.mUIBuilder.get())
    {
        // The toolbar parts go back where they came from, to die with the slot's GUI.
        for (const auto& [file, holderName, partName] :
             {std::tuple<const char*, std::string, const char*>{"toolbarfile", SlotName(inSlot, " Toolbar_Specific"),
                                                                 "Toolbar_Specific"},
              std::tuple<const char*, std::string, const char*>{
                  "bottomtoolbarfile", SlotName(inSlot, " Toolbar_bottom_Specific"), "Toolbar_bottom_Specific"}})
        {
            DUI::SmartComponent* toolbar = builder->GetComponent(file);
            DUI::SmartComponent* holder = mViewComp->FindChild(holderName, true);
            if (toolbar && holder)
                if (DUI::SmartComponent* part = holder->GetDirectChild(partName))
                    MoveInto(*toolbar, *part);
        }
        // Connections from the main view into the slot's GUI end with it.
        const std::vector<DUI::Signals::SConnectionRecord> records = mViewComp->GetConnectionRecords();
        for (const DUI::Signals::SConnectionRecord& record : records)
        {
            bool intoSlot = false;
            for (const auto& [name, component] : builder->GetComponents())
                intoSlot = intoSlot || static_cast<const DUI::Slots*>(component) == record.mReceiver;
            for (const auto& [name, listener] : builder->GetShared().mListeners)
                intoSlot = intoSlot || dynamic_cast<const DUI::Slots*>(listener) == record.mReceiver;
            if (intoSlot)
                DUI::SignalConnector::DisconnectRecorded(*mViewComp, record);
        }
    }
    if (mViewComp->isShowing())
        if (juce::OpenGLContext* context = mViewComp->GetOpenGLContext())
            context->makeActive();
    if (DUI::SmartComponent* container = mViewComp->FindChild(SlotName(inSlot, " View"), true))
    {
        slot.mUIBuilder.reset();
        container->ClearChildRecords();
    }
    JuceCorvaneLib::CorvaneImageManager::getInstance()->ClearCache();
}

bool BaseController::GetSamplesConfigForInstrument(std::uint32_t inInstrumentId, SamplesManager::Config& outConfig)
{
    auto fromManager = [&](SamplesManager* inManager) {
        if (inManager == nullptr)
            return false;
        outConfig = SamplesManager::Config(*inManager);
        return true;
    };
    if (inInstrumentId == static_cast<std::uint32_t>(PresetUtils::GetCurrentInstrumentId()))
        return fromManager(mSlots[0].mSamplesManager.get());
    for (const SlotData& slot : mSlots)
        if (slot.mInstrumentId == inInstrumentId)
            return fromManager(slot.mSamplesManager.get());

    std::string folder;
    std::string path;
    if (!FindConfigFile(PresetUtils::GetProductName(inInstrumentId) + "_actions.xml", folder, path))
        return false;
    try
    {
        std::unique_ptr<rapidxml::xml_document<char>> document;
        std::string buffer;
        if (!ReadXml(path, document, buffer, false))
            return false;
        const xml_tools::XmlNode* root = document->first_node("rootnode");
        const xml_tools::XmlNode* node = root ? root->first_node("samplesmanager") : nullptr;
        if (node == nullptr)
            return false;
        SamplesManager::GetAllParametersAndExtensions(outConfig, node, inInstrumentId);
        return true;
    }
    catch (const std::exception& e)
    {
        wlog::Log(kDescriptionCategory, kLogError, "[XML] Error on parse file ", path, " : ", e.what());
    }
    catch (...)
    {
        wlog::Log(kDescriptionCategory, kLogError, "[XML] Error on parse file ", path);
    }
    return false;
}

template <typename Operation>
void BaseController::ForEachPresetProduct(JuceCorvaneLib::PresetData& ioPreset, Operation&& inOperation)
{
    SamplesManager::Config config;
    if (ioPreset.mId.mInstrumentId != PresetUtils::GetCurrentInstrumentId())
    {
        if (GetSamplesConfigForInstrument(static_cast<std::uint32_t>(ioPreset.mId.mInstrumentId), config))
            inOperation(config, std::string());
        return;
    }
    if (ioPreset.mId.mInstrumentId == PresetUtils::kPresetHostRow)
    {
        for (std::size_t k = 0; k < ioPreset.mChildren.size(); ++k)
            if (GetSamplesConfigForInstrument(static_cast<std::uint32_t>(ioPreset.mChildren[k].mInstrumentId), config))
                inOperation(config, PresetUtils::GetSlotNames(static_cast<int>(k) + 1, PresetUtils::kPresetHostRow).first);
        return;
    }
    if (mSlots[0].mSamplesManager)
        inOperation(SamplesManager::Config(*mSlots[0].mSamplesManager), std::string());
}

void BaseController::GetAdditionalFilesToExport(JuceCorvaneLib::PresetData& ioPreset,
                                                std::vector<JuceCorvaneLib::FileToExport>& ioFiles)
{
    ForEachPresetProduct(ioPreset, [&](const SamplesManager::Config& inConfig, const std::string& inPrefix) {
        SamplesManager::CollectExportFiles(ioPreset, ioFiles, inConfig, inPrefix);
    });
}

void BaseController::ImportAdditionalFiles(JuceCorvaneLib::PresetData& ioPreset,
                                           std::vector<JuceCorvaneLib::FileToImport>& ioFiles)
{
    bool installed = false;
    ForEachPresetProduct(ioPreset, [&](const SamplesManager::Config& inConfig, const std::string& inPrefix) {
        installed = true;
        SamplesManager::InstallImportFiles(ioPreset, ioFiles, inConfig, inPrefix);
    });
    // Only a sample of the preset is installed: a preset of no product with samples has none,
    // and its files would otherwise go wherever the archive says below the samples root.
    if (!installed && !ioFiles.empty())
    {
        wlog::Log(kInternalCategory, kLogError, "The preset's product has no samples: ", ioFiles.size(),
                  " imported files not installed - ", ioPreset.mId.ToString());
        ioFiles.clear();
    }
}

} // namespace WrapperLib
} // namespace Corvane
