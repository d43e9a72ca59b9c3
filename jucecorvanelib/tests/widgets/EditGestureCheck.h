#pragma once

// After an interaction: every edit gesture of each id closed once opened, none nested.
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace widgettest {

inline void ExpectEditsBalanced(const Corvane::JuceCorvaneLib::DeclarativeUI::InMemoryParameterTable& inTable)
{
    std::map<std::uint32_t, int> open;
    for (const auto& edit : inTable.GetEdits())
    {
        open[edit.mId] += edit.mBegin ? 1 : -1;
        EXPECT_GE(open[edit.mId], 0) << "end without begin on " << edit.mId;
        EXPECT_LE(open[edit.mId], 1) << "nested begin on " << edit.mId;
    }
    for (const auto& [id, depth] : open)
        EXPECT_EQ(depth, 0) << "gesture left open on " << id;
}

} // namespace widgettest
