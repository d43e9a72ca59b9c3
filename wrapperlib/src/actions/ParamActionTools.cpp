/*
 * Helpers for actions that listen to parameters and are described in XML. Attach registers a
 * listener on a list of ids as a whole or not at all, using Detach to undo a partial registration.
 * The XML helpers gather child elements and read names and attributes, and ItemIndex turns a value
 * into a bounded list position.
 */
#include "wrapperlib/src/actions/ParamActionTools.h"

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/IParamManager.h"

#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"

#include <cmath>
#include <cstdlib>

namespace Corvane::WrapperLib::ParamActionTools {

void Attach(IParamManager& inController, IParamListener* inListener, const std::vector<uint32_t>& inParamIds)
{
    std::size_t attached = 0;
    try
    {
        // Counts completed registrations only: if the third id throws, attached is 2 and the first
        // two ids are detached.
        for (; attached < inParamIds.size(); ++attached)
            inController.GetParamInterface(inParamIds[attached]).AddListener(inListener);
    }
    catch (...)
    {
        // The action is not created: no parameter may keep a pointer to it.
        Detach(inController, inListener, std::vector<uint32_t>(inParamIds.begin(), inParamIds.begin() + attached));
        throw;
    }
}

void Detach(IParamManager& inController, IParamListener* inListener, const std::vector<uint32_t>& inParamIds) noexcept
{
    for (const uint32_t id : inParamIds)
    {
        // Caught per id, so that one failing lookup does not leave the listener registered on the
        // remaining parameters.
        try
        {
            inController.GetParamInterface(id).RemoveListener(inListener);
        }
        catch (...)
        {
        }
    }
}

std::vector<rapidxml::xml_node<char>*> ChildElements(rapidxml::xml_node<char>* inNode)
{
    std::vector<rapidxml::xml_node<char>*> children;
    for (auto* child = inNode->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            children.push_back(child);
    return children;
}

std::string ElementName(const rapidxml::xml_node<char>* inNode)
{
    // The length is passed because rapidxml can leave names without a terminating zero.
    return std::string(inNode->name(), inNode->name_size());
}

std::string ReadRequired(rapidxml::xml_node<char>* inNode, const char* inAttribute,
                         const ArrayConstants* inArrayConstants)
{
    std::string text = xml_tools::GetRequiredAttributeValue(inNode, inAttribute);
    if (inArrayConstants != nullptr)
        text = xml_tools::ReplaceConstants(text, *inArrayConstants);
    return text;
}

float ReadNormalised(const char* inText)
{
    return static_cast<float>(numbertext::ReadDouble(inText));
}

bool ItemIndex(float inValue, std::size_t inItemCount, std::size_t inLimit, std::size_t& outIndex)
{
    // The last item is reached only at 1.0: with 5 items, 0.5 gives 2 and 0.99 gives 3.96, which
    // truncates to 3.
    const float position = inValue * (static_cast<float>(inItemCount) - 1.0f);
    // Truncation toward zero; anything outside the int range (or NaN) selects nothing.
    if (!(position > -2147483648.0f && position < 2147483648.0f))
        return false;
    const int32_t index = static_cast<int32_t>(position);
    // Truncation happens first, so a position of -0.5 becomes 0 and passes, while -1 is rejected.
    // On failure outIndex keeps its old value.
    if (index < 0 || static_cast<std::size_t>(index) >= inLimit)
        return false;
    outIndex = static_cast<std::size_t>(index);
    return true;
}

} // namespace Corvane::WrapperLib::ParamActionTools
