#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib {

class IParamManager;

// What the parameter actions share: attaching to their parameters and reading their nodes.
namespace ParamActionTools {

// Adds the listener to each parameter in order. When one cannot be reached, the parameters
// attached so far are left again and the error propagates.
void Attach(IParamManager& inController, IParamListener* inListener, const std::vector<uint32_t>& inParamIds);

// Removes the listener from each parameter in order; parameters that are gone are skipped.
void Detach(IParamManager& inController, IParamListener* inListener, const std::vector<uint32_t>& inParamIds) noexcept;

// The child elements of a node, in document order (text and comments left out).
std::vector<rapidxml::xml_node<char>*> ChildElements(rapidxml::xml_node<char>* inNode);

std::string ElementName(const rapidxml::xml_node<char>* inNode);

// A required attribute's text, passed through the array's constants when there are some.
std::string ReadRequired(rapidxml::xml_node<char>* inNode, const char* inAttribute,
                         const ArrayConstants* inArrayConstants = nullptr);

// A normalised value written as decimal text; text that is not a number gives 0.
float ReadNormalised(const char* inText);

// The item shown by a normalised value: trunc(value * (count - 1)) in single precision.
// False when that index is not within 0 to inLimit - 1.
bool ItemIndex(float inValue, std::size_t inItemCount, std::size_t inLimit, std::size_t& outIndex);

} // namespace ParamActionTools

} // namespace Corvane::WrapperLib
