#pragma once

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>

// Reads one XML file and finds its "rootnode" element. A missing or unreadable file, or one
// without that element, leaves the reader invalid (and logged); a text that does not parse
// throws RapidXml's parse error out of the constructor.
class XMLReader
{
public:
    explicit XMLReader(const std::string& inPath);
    virtual ~XMLReader();

    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

    bool IsValid() const { return mValid; }
    rapidxml::xml_node<char>* GetRootNode() const { return mRootNode; }

private:
    bool mValid = false;
    std::unique_ptr<rapidxml::xml_document<char>> mDocument;
    std::string mText; // the document's nodes point into it
    rapidxml::xml_node<char>* mRootNode = nullptr;
};
