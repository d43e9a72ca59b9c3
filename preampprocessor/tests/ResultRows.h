#pragma once

// The rows a product test's result list shows, by the names in their first column.
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "tools/vst3-testhost/RunLoop.h"

#include <string>
#include <vector>

namespace PluginTest {

inline std::vector<std::string> ShownNames(const Corvane::JuceCorvaneLib::PresetBrowserResultList& inList)
{
    std::vector<std::string> names;
    for (int row = 0; row < inList.GetNumRows(); ++row)
        names.push_back(inList.GetCellText(row, 0));
    return names;
}

// Runs the host's loop until the list shows inNames; false after five seconds.
inline bool ShownNamesBecome(Vst3TestHost::RunLoop& ioLoop, const Corvane::JuceCorvaneLib::PresetBrowserResultList& inList,
                             const std::vector<std::string>& inNames)
{
    return ioLoop.RunUntil([&] { return ShownNames(inList) == inNames; }, 5000);
}

} // namespace PluginTest
