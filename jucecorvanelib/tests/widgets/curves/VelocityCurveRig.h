#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {
namespace gui {

inline constexpr std::uint32_t kVelocityCountId = 128;

// A velocity curve editor of either kind over feedback parameters 0 .. 127, the count (128, items
// 0 .. 4) and inCurveIds pair parameters from 129 (four pairs by default, all at 0.5), built at
// 300 x 200 (50-pixel points for the newer editor, 40 for the older one).
template <typename Editor>
struct VelocityCurveRig
{
    explicit VelocityCurveRig(int inCurveIds = 8, float inCount = 2.5f / 5.0f)
    {
        using Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled;
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        for (std::uint32_t id = 0; id < 128; ++id)
            shared.AddParameter(id, "Velocity" + std::to_string(id));
        shared.AddParameter(kVelocityCountId, "Count", inCount, {"0", "1", "2", "3", "4"});
        std::string xml = "<velocitycurveeditor>";
        for (int id = 0; id < 129 + inCurveIds; ++id)
        {
            if (id > 128)
                shared.AddParameter(static_cast<std::uint32_t>(id), "C" + std::to_string(id), 0.5f);
            xml += "<multiple_params param='" + std::to_string(id) + "'/>";
        }
        snippet = std::make_unique<XmlSnippet>(xml + "</velocitycurveeditor>");
        editor.reset(Editor::Create(snippet->Root(), "velocity", shared.mShared));
        window.setSize(600, 600);
        window.addAndMakeVisible(editor.get());
        editor->setBounds(0, 0, 300, 200);
        editor->InitAfterBuild();
    }
    float Value(std::uint32_t inId) { return shared.mTable.FindParameter(inId)->mValue; }
    juce::Point<int> Centre(int inIndex) const { return editor->GetPoint(inIndex)->getBounds().getCentre(); }
    juce::Point<int> Corner(int inIndex) const { return editor->GetPoint(inIndex)->getPosition(); }

    MinimalShared shared;
    std::unique_ptr<XmlSnippet> snippet;
    juce::Component window;
    std::unique_ptr<Editor> editor;
};

} // namespace gui
} // namespace testsupport
