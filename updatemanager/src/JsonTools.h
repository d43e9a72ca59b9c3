#pragma once

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace Corvane {
namespace UpdateManager {

// Bounds on a JSON text from outside, checked before Boost's reader parses it: its size, and the
// nesting of its arrays and objects (the reader descends once per level, so a deep text exhausts
// the stack).
struct JsonLimits
{
    std::uint64_t mMaxBytes = 16u * 1024u * 1024u;
    int mMaxDepth = 256;
};

struct JsonDepthScan
{
    int mDepth = 0;           // deepest nesting met
    std::size_t mScanned = 0; // bytes looked at
};

// The nesting depth of inText as the reader sees it: brackets inside strings open nothing. One
// pass, stopped at the first level above inStopAbove.
JsonDepthScan ScanJsonDepth(const char* inText, std::size_t inSize, int inStopAbove);

// The stream's text parsed into outTree; inSource names it in the error. A text over inLimits
// throws json_parser_error with the reason and is never parsed; the reader's own errors pass
// through, naming inSource.
void ReadJson(std::istream& ioStream, boost::property_tree::ptree& outTree, const std::string& inSource,
              const JsonLimits& inLimits = JsonLimits());

// The file's text parsed into outTree, as ReadJson; a file that cannot be opened throws too.
void ReadJsonFile(const std::string& inPath, boost::property_tree::ptree& outTree,
                  const JsonLimits& inLimits = JsonLimits());

} // namespace UpdateManager
} // namespace Corvane
