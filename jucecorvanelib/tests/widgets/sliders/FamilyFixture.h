#pragma once

// A fixture for the composed families: a few parameters on the in-memory table (7 continuous
// with default 0.5, 8 with default 0.9, 9, 10, 11 discrete with five steps), sliders made from an
// element and sized as the builder would, and the controller call log.
#include "jucecorvanelib/tests/widgets/sliders/SliderTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

namespace slidertest {

using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;

inline const juce::Colour kBack(0xFF000000);
inline const juce::Colour kFore(0xFF0000FF);
inline const juce::Colour kGreen(0xFF00FF00);

struct FamilyFixture : ::testing::Test
{
    FamilyFixture()
    {
        mShared.mShared.mParamControllerGenerator = &mCalls;
        // Parameter names are decimal ids.
        mShared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DUI::IViewControlled::kNoParamId;
        };
        mShared.AddParameter(7, "Gain", 0.25f);
        mShared.AddParameter(8, "Second", 0.2f).mDefaultValue = 0.9f;
        mShared.AddParameter(9, "Amount", 0.5f);
        mShared.AddParameter(10, "Feedback", 0.3f);
        mShared.AddParameter(11, "Steps", 0.0f, {"a", "b", "c", "d", "e"});
        mShared.mTable.FindParameter(7)->mDefaultValue = 0.5f;
    }

    // Created from the element, sized, built (reference height = inHeight) and shown at inShown.
    template <typename Slider>
    std::unique_ptr<Slider> Make(const std::string& inXml, int inWidth = 20, int inHeight = 100, int inShown = 0)
    {
        XmlSnippet xml(inXml);
        std::unique_ptr<Slider> slider(Slider::Create(xml.Root(), "s", nullptr, mShared.mShared));
        slider->setSize(inWidth, inHeight);
        slider->InitAfterBuild();
        if (inShown > 0)
            slider->setSize(inWidth, inShown);
        if constexpr (std::is_base_of_v<JCL::SoftBar, Slider> || std::is_base_of_v<JCL::SoftKnob, Slider>)
        {
            slider->SetBackgroundColour(kBack);
            slider->SetForegroundColour(kFore);
        }
        slider->setVisible(true); // so that repaints reach a recording cache
        mCalls.mCalls.clear();
        mShared.mTable.ClearRecords();
        return slider;
    }

    std::string ErrorOf(const std::function<void()>& inBody)
    {
        try
        {
            inBody();
        }
        catch (const std::exception& inError)
        {
            return inError.what();
        }
        return "no error";
    }

    template <typename Slider>
    std::string CreateError(const std::string& inXml)
    {
        return ErrorOf([&] {
            XmlSnippet xml(inXml);
            std::unique_ptr<Slider>(Slider::Create(xml.Root(), "s", nullptr, mShared.mShared));
        });
    }

    float Value(std::uint32_t inId) { return mShared.mTable.FindParameter(inId)->mValue; }

    MinimalShared mShared;
    ForcedIndexGenerator mCalls{mShared.mTable};
    testsupport::TempDir mDir;
};

inline const juce::ModifierKeys kLeft(juce::ModifierKeys::leftButtonModifier);
inline const juce::ModifierKeys kShift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
inline const juce::ModifierKeys kCtrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
inline const juce::ModifierKeys kCtrlShift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier |
                                           juce::ModifierKeys::shiftModifier);
inline const juce::ModifierKeys kRight(juce::ModifierKeys::rightButtonModifier);

} // namespace slidertest
