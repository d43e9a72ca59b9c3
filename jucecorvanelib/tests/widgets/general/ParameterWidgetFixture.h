#pragma once

// What the parameter-writing widgets' tests start from: a resources folder of their own and nine
// parameters "P1".."P9" at 0.5 (default 0.25) that no description name resolves to.
#include "basictools/Resources.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <cstdint>
#include <string>

namespace widgettest {

struct ParameterWidgetFixture
{
    ParameterWidgetFixture()
    {
        Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
        // Images are cached by the path the description gives: a folder of its own starts from an
        // empty cache, since the last fixture's files are gone.
        Corvane::JuceCorvaneLib::CorvaneImageManager::getInstance()->ClearCache();
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled::kNoParamId;
        };
        for (std::uint32_t id = 1; id <= 9; ++id)
            shared.AddParameter(id, "P" + std::to_string(id), 0.5f).mDefaultValue = 0.25f;
    }
    // The last value written to a parameter, -1 when none was.
    float LastWrite(std::uint32_t inId)
    {
        const auto writes = shared.mTable.GetWritesOf(inId);
        return writes.empty() ? -1.0f : writes.back().mValue;
    }

    testsupport::TempDir folder;
    testsupport::gui::MinimalShared shared;
};

} // namespace widgettest
