#pragma once

#include <string>

// Full path of the module file (shared library or executable) that holds this code; "" when the
// dynamic loader cannot name it. Each module linking this code resolves its own file.
std::string GetDyLibFullPath();

// Folder part of a path: trailing "/" and "\\" are dropped, then everything before the last "/".
std::string GetParentFolder(const std::string& inPath);

// The "/./" collapsing applied to the module path (one left-to-right pass).
std::string CollapseCurrentDirSegments(const std::string& inPath);
