/*
 * Ties a declarative interface to the parameters of one slot: names from the layout become ids,
 * ids become controllers, and a param-selector element becomes a ParamSelector. The lookups share
 * mDescriptors, so an id found by GetParamIdFromName can go to CreateParameterController or
 * RebindParameterController, which fetch the descriptor that matches it. The dump methods walk the
 * same slot's table and read the current values through mParamManager.
 */
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include "basictools/CException.h"
#include "platform/PlatformPaths.h"
#include "wrapperlib/src/GUI/JucedGuiParamController.h"
#include "wrapperlib/src/GUI/ParamSelector.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <fstream>
#include <iomanip>
#include <locale>

namespace Corvane::WrapperLib {

namespace {

constexpr const char* kCategory = "gui";

// std::left stays in force on the stream, while std::setw applies to the next output alone and is
// therefore repeated. The widths are minimums: a name of 25 characters is written whole and shifts
// the rest of its row.
void DumpParameter(std::ofstream& ioFile, const std::string& inName, const ParamDescriptor& inDescriptor,
                   std::int32_t inPrintedId, float inValue)
{
    ioFile << std::left << "Param: " << std::setw(20) << inName << " - Id:" << std::setw(6) << inPrintedId
           << " - Val: " << std::setw(6) << inValue << std::endl;
    if (inDescriptor.mIsDiscrete)
        for (const std::string& item : inDescriptor.mItems)
            ioFile << " ---- " << item << std::endl;
}

} // namespace

JucedUIBuilder::JucedUIBuilder(IParamManager& inParamManager, JuceCorvaneLib::IPresetManager& inPresetManager,
                               JuceCorvaneLib::IMidiAssignmentManager& inMidiAssignmentManager,
                               ParamMappingMgr& inMappingMgr,
                               JuceCorvaneLib::DeclarativeUI::SmartComponent* inViewComponent,
                               const InstrumentParamDescProxy& inDescriptors, std::uint32_t inSlot)
    : UIBuilder(inPresetManager, inMidiAssignmentManager, inViewComponent, static_cast<int>(inSlot)),
      mParamManager(inParamManager),
      mDescriptors(inDescriptors),
      mMappingMgr(inMappingMgr),
      mSlot(inSlot)
{
}

JucedUIBuilder::~JucedUIBuilder() = default;

JuceCorvaneLib::IParameterController*
JucedUIBuilder::CreateParameterController(std::uint32_t inParamId, JuceCorvaneLib::DeclarativeUI::SmartComponent* inOwner,
                                          JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener)
{
    return new JucedGuiParamController(mParamManager, inParamId, inOwner, inListener,
                                       mDescriptors.GetDescriptor(inParamId), mMappingMgr);
}

void JucedUIBuilder::RebindParameterController(JuceCorvaneLib::IParameterController* inController,
                                               std::uint32_t inParamId)
{
    if (inController == nullptr)
        return;
    // The cast is unchecked, hence the rule that the controller comes from this builder. Id and
    // descriptor are replaced in one call, so the controller does not keep the old parameter's
    // descriptor with the new id.
    static_cast<JucedGuiParamController*>(inController)->SetParamId(inParamId, mDescriptors.GetDescriptor(inParamId));
}

std::uint32_t JucedUIBuilder::GetParamIdFromName(const std::string& inTitle, const std::string& inParamName,
                                                 bool& ioInternal) const
{
    std::uint32_t id = kInvalidParamId;
    // Setting the id again makes a failed lookup give kInvalidParamId, whatever the call left in
    // it.
    if (!mDescriptors.GetParamIdByName(mSlot, inParamName, id))
        id = kInvalidParamId;
    if ((mOptions & kOptionCheckParameters) == 0)
        return id;
    // ioInternal still holds what the element asked for here, which the message needs; it is
    // overwritten after this test. The id is printed in decimal, so 0xFFFFFFFF reads as
    // 4294967295.
    if (id == kInvalidParamId)
        throw CException(std::string(ioInternal ? "Internal" : "Vst") + " Parameter (name:" + inParamName +
                             ",idx:" + std::to_string(id) + ") not defined for component " + inTitle,
                         "JucedUIBuilder", __LINE__);
    ioInternal = InternalParamIds::IsInternalParam(id);
    return id;
}

JuceCorvaneLib::DeclarativeUI::SmartComponent* JucedUIBuilder::CreateSpecificComponent(XmlNode* inNode,
                                                                                      const std::string& inTitle)
{
    // rapidxml can leave names without a terminating zero, so the string is built from pointer and
    // length.
    if (std::string(inNode->name(), inNode->name_size()) != "param-selector")
        return nullptr;
    return ParamSelector::Create(inNode, inTitle, mMappingMgr, mShared);
}

void JucedUIBuilder::DumpParametersInfos(bool inIncludeHelpers)
{
    // The desktop of the user, or the home folder when there is no desktop folder.
    DumpParametersInfosTo(Platform::LogFilePath("param.txt"), inIncludeHelpers);
}

void JucedUIBuilder::DumpParametersInfosTo(const std::string& inPath, bool inIncludeHelpers)
{
    std::ofstream file(inPath, std::ios::out | std::ios::trunc);
    // The classic locale keeps the point as decimal separator and groups no digits, whatever
    // global locale the process has set.
    file.imbue(std::locale::classic());
    if (!file)
    {
        wlog::Log(kCategory, kLogError, "Parameters Infos not written: cannot open ", inPath);
        return;
    }
    wlog::Log(kCategory, kLogNotice, "Parameters Infos");
    const InstrumentParamDesc& table = mDescriptors.GetInstrumentParamDesc(mSlot);
    // Values are read with the global ids, so that another slot shows its own parameters.
    auto valueOf = [this](std::uint32_t inIndex, bool inIsVst) {
        std::uint32_t id = kInvalidParamId;
        mDescriptors.EncodeParamId(mSlot, inIndex, inIsVst, id);
        return mParamManager.GetParamInterface(id).GetValue().GetFloat();
    };
    for (std::uint32_t index = 0; index < table.GetVstParamCount(); ++index)
    {
        const std::string name = table.GetParamName(index);
        // The text may stand anywhere in the name. The index still advances past a skipped helper,
        // so the printed ids remain the table's own indices.
        if (!inIncludeHelpers && name.find(kMidiHelperNamePart) != std::string::npos)
            continue;
        DumpParameter(file, name, table.GetDescriptor(index), static_cast<std::int32_t>(index), valueOf(index, true));
    }
    const auto& internal = table.GetInternalParamDescriptors();
    // Internal parameters are counted from 0 in their own list, so the printed id carries
    // kInternalBit to tell internal 3 from VST 3. valueOf takes the plain index, with false
    // marking it as internal.
    for (std::uint32_t index = 0; index < internal.size(); ++index)
        DumpParameter(file, internal[index].mName, internal[index],
                      static_cast<std::int32_t>(index | InternalParamIds::kInternalBit), valueOf(index, false));
    wlog::Log(kCategory, kLogNotice, "Parameters Infos Done");
}

} // namespace Corvane::WrapperLib
