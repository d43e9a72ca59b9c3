#include "wrapperlib/src/VST3/OutputMidiManager.h"

#include "basictools/XmlTools.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>

namespace Corvane {
namespace WrapperLib {

OutputMidiManager::OutputMidiManager(IParamManager& /*inParams*/)
{
}

std::vector<std::string> OutputMidiManager::ParseControllerNames(const std::string& inFile)
{
    std::vector<std::string> names;
    std::unique_ptr<rapidxml::xml_document<char>> document;
    std::string buffer;
    try
    {
        if (!ReadXml(inFile, document, buffer, false) || !document)
            return names;
    }
    catch (const std::exception& e)
    {
        wlog::Log("description", kLogError, "[XML] Error on parse file ", inFile, " : ", e.what());
        return names;
    }
    const rapidxml::xml_node<char>* root = document->first_node("rootnode");
    if (!root)
        return names;
    for (const auto* node = root->first_node("midiconfig"); node; node = node->next_sibling("midiconfig"))
        if (const auto* name = node->first_attribute("name"))
            names.emplace_back(name->value(), name->value_size());
    return names;
}

void OutputMidiManager::LoadFromFile(const std::string& inFile, const ParamNameToIdFunction& /*inNameToId*/)
{
    mControllerNames = ParseControllerNames(inFile);
}

void OutputMidiManager::SelectController(const std::string& inName)
{
    const bool declared = std::find(mControllerNames.begin(), mControllerNames.end(), inName) != mControllerNames.end();
    mCurrentController = declared ? inName : std::string();
}

bool OutputMidiManager::SelectControllerByInputName(const std::string& /*inDevice*/)
{
    return false;
}

void OutputHWDisplay::DisplayText(const std::string& inText)
{
    mLastText = inText;
    wlog::Log("midi", kLogDebug, "[Controller] hardware display: ", inText);
}

void OutputHWDisplay::ShowParameter(std::uint32_t inParamId, float inValue)
{
    wlog::Log("midi", kLogDebug, "[Controller] hardware display of parameter ", inParamId, " : ", inValue);
}

} // namespace WrapperLib
} // namespace Corvane
