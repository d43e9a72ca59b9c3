/*
 * Loads an XML file in the constructor and looks among the document's top-level nodes for the
 * element the rest of the loader starts from. Every failure that doesn't throw leaves mValid false
 * and the root pointer null.
 */
#include "wrapperlib/src/Contents/XMLReader.h"

#include "basictools/ReadOnlyFile.h"
#include "basictools/XmlTools.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <cstring>

using Corvane::WrapperLib::wlog::LogAt;

XMLReader::XMLReader(const std::string& inPath)
{
    if (!Corvane::IsReadableRegularFile(inPath))
    {
        LogAt("gui", kLogError, __FILE__, __LINE__, "XMLReader", " File not found : ", inPath);
        return;
    }
    mDocument = std::make_unique<rapidxml::xml_document<char>>();
    if (Corvane::ReadXml(inPath, mDocument, mText, false))
    {
        for (rapidxml::xml_node<char>* node = mDocument->first_node(); node; node = node->next_sibling())
        {
            // The length is checked first: RapidXml names need not end in a zero byte, and a
            // longer name such as "rootnodes" must not match.
            if (node->type() == rapidxml::node_element && node->name_size() == 8 &&
                std::strncmp(node->name(), "rootnode", 8) == 0)
            {
                mRootNode = node;
                mValid = true;
                return;
            }
        }
    }
    LogAt("gui", kLogError, __FILE__, __LINE__, "XMLReader", " Error on opening XML file : ", inPath);
}

XMLReader::~XMLReader() = default;
