#pragma once

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>

namespace Corvane {

// Reads values of an XML property list ("Info.plist"): a "plist" root holding a "dict" of "key"
// elements, each followed by its value element. Binary property lists are not read.
class PlistReader
{
public:
    explicit PlistReader(const std::string& inPath);

    PlistReader(const PlistReader&) = delete;
    PlistReader& operator=(const PlistReader&) = delete;

    // The value element that follows the key inName, or null.
    rapidxml::xml_node<char>* GetPropertyNode(const std::string& inName) const;

    // The text of a "string" value, else inDefault.
    std::string GetStringProperty(const std::string& inName, const std::string& inDefault) const;

    // The bundle version with its numbers normalised (01.02.003 gives 1.2.3); "" when unreadable.
    std::string GetBundleVersion() const;

private:
    std::string mText; // the document points into it
    std::unique_ptr<rapidxml::xml_document<char>> mDocument;
    rapidxml::xml_node<char>* mDictionary = nullptr;
};

} // namespace Corvane
