// The edit controller's parameter actions file: small rules that tie parameters together, read
// once per slot.
#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/GUI/SamplesManager.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/actions/ParamInfoModifier.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/ParamReseter.h"

#include <exception>

namespace Corvane {
namespace WrapperLib {

namespace {

constexpr const char* kInternalCategory = "internal";
constexpr const char* kDescriptionCategory = "description";

using XmlNode = rapidxml::xml_node<char>;

// Copies by length, because rapidxml does not promise a terminating zero after a name in every
// parse mode.
std::string NameOf(const XmlNode* inNode)
{
    return std::string(inNode->name(), inNode->name_size());
}

} // namespace

// Slot 0 reads mActionsXML and ignores the product name; other slots look the file up by that
// name. Having no file is normal and leaves the slot unchanged. New actions are appended, so a
// second call for the same slot without DeleteParamActions in between doubles them.
void BaseController::CreateAndAddAllParamActions(std::uint32_t inSlot, const std::string& inProductName)
{
    // BuildActionsNode indexes mSlots without a check of its own, so the range is settled here.
    if (inSlot >= kSlotCount)
    {
        wlog::LogAt(kInternalCategory, kLogError, __FILE__, __LINE__, "CreateAndAddAllParamActions", "Bad slot id ",
                    inSlot);
        return;
    }
    std::string path;
    if (inSlot == 0)
    {
        path = mActionsXML;
    }
    else
    {
        // A product named "Synth" gives "Synth_actions.xml". The folder found is joined without
        // adding a separator, so it has to end with one.
        const std::string file = inProductName + "_actions.xml";
        std::string folder;
        if (Resources::getInstance()->FindFile(file, folder, false))
            path = folder + file;
    }
    if (path.empty())
        return;
    try
    {
        // rapidxml nodes point into the parsed text instead of owning copies, so the document and
        // its buffer both have to outlive the walk below.
        std::unique_ptr<rapidxml::xml_document<char>> document;
        std::string buffer;
        if (!ReadXml(path, document, buffer, false))
            document.reset();
        // A failed read and a missing "rootnode" both become a null root, so one check covers
        // them.
        XmlNode* root = document ? document->first_node("rootnode") : nullptr;
        xml_tools::CheckNode(root, __FILE__, __LINE__, "rootnode", std::string());
        BuildActionsNode(inSlot, root, nullptr);
    }
    catch (const std::exception& e)
    {
        // The path is logged here because the exception may not carry it; the rethrow still lets
        // the caller see the failure.
        wlog::Log(kDescriptionCategory, kLogError, "[XML] Error on parse file ", path, " : ", e.what());
        throw;
    }
    catch (...)
    {
        wlog::Log(kDescriptionCategory, kLogError, "[XML] Error on parse file ", path);
        throw;
    }
}

// Handles one level of elements and recurses through BuildArrayActionsNode for arrays. The node
// must not be null and the slot must be in range. The constants are null outside an array.
void BaseController::BuildActionsNode(std::uint32_t inSlot, XmlNode* inNode, const ArrayConstants* inArrayConstants)
{
    // Names resolve within this slot only. The captures are by value, so a copy kept by an action
    // works for as long as the controller lives.
    const ParamNameToIdFunction nameToId = [this, inSlot](const std::string& inName) {
        std::uint32_t id = kInvalidParamId;
        return GetParamDescProxy().GetParamIdByName(inSlot, inName, id) ? id : kInvalidParamId;
    };
    // Nested arrays append to this same vector, which keeps the actions in document order.
    std::vector<std::unique_ptr<IParamAction>>& actions = mSlots[inSlot].mParamActions;
    for (XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        // An element with any other name is skipped without a log entry.
        const std::string name = NameOf(child);
        if (name == "array")
            BuildArrayActionsNode(inSlot, child);
        else if (name == "param_info_modifier")
            actions.push_back(ParamInfoModifier::Create(child, name, nameToId, *this));
        else if (name == "param_reseter")
            actions.push_back(ParamReseter::Create(child, name, nameToId, *this, inArrayConstants));
        else if (name == "param_linked")
            actions.push_back(ParamLinked::Create(child, name, nameToId, *this, inArrayConstants));
        else if (name == "samplesmanager")
            ReplaceSamplesManager(inSlot, SamplesManager::Create(child, "SamplesManager", nameToId, this,
                                                                 mPresetManager.get(), mSlots[inSlot].mInstrumentId,
                                                                 true));
    }
}

// With no pop-up yet, the manager is only stored; BuildGUI later registers the managers of all
// slots.
void BaseController::ReplaceSamplesManager(std::uint32_t inSlot, std::unique_ptr<SamplesManager> inManager)
{
    std::unique_ptr<SamplesManager>& held = mSlots[inSlot].mSamplesManager;
    JuceCorvaneLib::SampleMissingPopup* popup = GetSampleMissingPopup();
    // The old manager leaves the pop-up before it is deleted.
    if (popup != nullptr && held)
        popup->RemoveSamplesManager(held.get());
    held = std::move(inManager);
    if (popup != nullptr && held)
    {
        popup->AddSamplesManager(held.get());
        held->RefreshListeners();
    }
}

JuceCorvaneLib::SampleMissingPopup* BaseController::GetSampleMissingPopup() const
{
    // While BuildGUI runs there is a moment with a new root view but no builder, so both are
    // tested.
    if (!mViewComp || !mSlots[0].mUIBuilder)
        return nullptr;
    return dynamic_cast<JuceCorvaneLib::SampleMissingPopup*>(mSlots[0].mUIBuilder->GetShared().mSampleMissingPopup);
}

// Runs BuildActionsNode on the "actions" of the array's elements, with the constant named by "src"
// available to them.
void BaseController::BuildArrayActionsNode(std::uint32_t inSlot, XmlNode* inNode)
{
    // A file without them is refused, never read through a null node.
    XmlNode* replace = inNode->first_node("replace");
    xml_tools::CheckNode(replace, __FILE__, __LINE__, "replace", "array");
    const std::string constant = xml_tools::GetRequiredAttributeValue(replace, "src");

    JuceCorvaneLib::DeclarativeUI::SShared context;
    context.mStringConstants[constant] = "0";
    context.mSlot = static_cast<int>(inSlot);
    context.mResourcesFolder = Resources::getInstance()->GetResourcesFolder();
    if (context.mResourcesFolder.empty())
        wlog::Log(kDescriptionCategory, kLogError, "Resources Folder not yet defined");
    // The constants belong to the local context, so an action may read them while it is created
    // but must not keep the pointer.
    JuceCorvaneLib::DeclarativeUI::UIBuilderUtils::ForEachArrayElement(
        inNode, context, "actions",
        [&](XmlNode* inActions) { BuildActionsNode(inSlot, inActions, &context.mStringConstants); });
}

// Removes from the back, so actions are destroyed in reverse order of creation. The samples
// manager stays.
void BaseController::DeleteParamActions(std::uint32_t inSlot)
{
    std::vector<std::unique_ptr<IParamAction>>& actions = mSlots[inSlot].mParamActions;
    while (!actions.empty())
        actions.pop_back();
}

// The slot keeps ownership; the pointer is dead once ReplaceSamplesManager swaps the manager.
SamplesManager* BaseController::GetSamplesManager(std::uint32_t inSlot) const
{
    return inSlot < kSlotCount ? mSlots[inSlot].mSamplesManager.get() : nullptr;
}

const std::vector<std::unique_ptr<IParamAction>>& BaseController::GetParamActions(std::uint32_t inSlot) const
{
    // Static, so that the reference returned for a bad slot stays valid after the call.
    static const std::vector<std::unique_ptr<IParamAction>> none;
    return inSlot < kSlotCount ? mSlots[inSlot].mParamActions : none;
}

} // namespace WrapperLib
} // namespace Corvane
