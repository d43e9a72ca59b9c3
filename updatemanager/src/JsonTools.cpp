#include "updatemanager/src/JsonTools.h"

#include <boost/property_tree/json_parser.hpp>

#include <fstream>
#include <sstream>

namespace Corvane {
namespace UpdateManager {

using boost::property_tree::json_parser_error;

JsonDepthScan ScanJsonDepth(const char* inText, std::size_t inSize, int inStopAbove)
{
    JsonDepthScan scan;
    int depth = 0;
    bool inString = false;
    std::size_t i = 0;
    for (; i < inSize; ++i)
    {
        const char c = inText[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > scan.mDepth)
                scan.mDepth = depth;
            if (depth > inStopAbove)
            {
                ++i;
                break;
            }
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    scan.mScanned = i < inSize ? i : inSize;
    return scan;
}

namespace {

void ParseText(const std::string& inText, boost::property_tree::ptree& outTree, const std::string& inSource,
               const JsonLimits& inLimits)
{
    if (inText.size() > inLimits.mMaxBytes)
        throw json_parser_error("larger than " + std::to_string(inLimits.mMaxBytes) + " bytes", inSource, 0);
    if (ScanJsonDepth(inText.data(), inText.size(), inLimits.mMaxDepth).mDepth > inLimits.mMaxDepth)
        throw json_parser_error("nested deeper than " + std::to_string(inLimits.mMaxDepth) + " levels", inSource, 0);
    std::istringstream input(inText);
    try
    {
        boost::property_tree::read_json(input, outTree);
    }
    catch (const json_parser_error& error)
    {
        throw json_parser_error(error.message(), inSource, error.line());
    }
}

// At most one piece past the size bound, so that a larger text is known without reading it all.
std::string ReadBounded(std::istream& ioStream, const JsonLimits& inLimits)
{
    std::string text;
    char piece[64 * 1024];
    while (text.size() <= inLimits.mMaxBytes && ioStream.read(piece, sizeof(piece)).gcount() > 0)
        text.append(piece, static_cast<std::size_t>(ioStream.gcount()));
    return text;
}

} // namespace

void ReadJson(std::istream& ioStream, boost::property_tree::ptree& outTree, const std::string& inSource,
              const JsonLimits& inLimits)
{
    ParseText(ReadBounded(ioStream, inLimits), outTree, inSource, inLimits);
}

void ReadJsonFile(const std::string& inPath, boost::property_tree::ptree& outTree, const JsonLimits& inLimits)
{
    std::ifstream file(inPath, std::ios::binary);
    if (!file.is_open())
        throw json_parser_error("cannot open file", inPath, 0);
    ReadJson(file, outTree, inPath, inLimits);
}

} // namespace UpdateManager
} // namespace Corvane
