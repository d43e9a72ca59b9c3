/*
 * Builds real sliders from XML text against an in-memory parameter table, so that tests can press,
 * drag and render them and then read back values and controller calls. The constructor wires the
 * call log and the parameters together; Make then creates, sizes, builds and shows a slider, and
 * empties the log just before handing it over. Sliders, table and log share state through the
 * fixture, so a value written to the table before Make is the slider's starting point.
 * ViewsFixture adds the element text and image files that let one typed test run over different
 * view classes.
 */
#pragma once

// A fixture for the composed families: a few parameters on the in-memory table (7 continuous
// with default 0.5, 8 with default 0.9, 9, 10, 11 discrete with five steps), sliders made from an
// element and sized as the builder would, and the controller call log.
#include "jucecorvanelib/src/widgets/sliders/ImageSlider.h"
#include "jucecorvanelib/src/widgets/sliders/ImageTextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/SoftKnob.h"
#include "jucecorvanelib/src/widgets/sliders/TextSlider.h"
#include "jucecorvanelib/tests/widgets/sliders/SliderTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

namespace slidertest {

using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;

// Opaque colours, so a rendered pixel can be compared for exact equality without blending against
// what lies beneath.
inline const juce::Colour kBack(0xFF000000);
inline const juce::Colour kFore(0xFF0000FF);
inline const juce::Colour kGreen(0xFF00FF00);

struct FamilyFixture : ::testing::Test
{
    FamilyFixture()
    {
        // The body runs after the members below are constructed, so the address of mCalls is
        // already valid here.
        mShared.mShared.mParamControllerGenerator = &mCalls;
        // Parameter names are decimal ids.
        mShared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            // No name resolves through this lookup, whatever the text.
            return DUI::IViewControlled::kNoParamId;
        };
        mShared.AddParameter(7, "Gain", 0.25f);
        mShared.AddParameter(8, "Second", 0.2f).mDefaultValue = 0.9f;
        mShared.AddParameter(9, "Amount", 0.5f);
        mShared.AddParameter(10, "Feedback", 0.3f);
        // Five labels give steps 0..4, which are the values 0, 0.25, 0.5, 0.75 and 1.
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
        // Must follow the first setSize, because the height at this moment becomes the reference.
        // Built at 100 and shown at 200, a slider has scale 2.
        slider->InitAfterBuild();
        if (inShown > 0)
            slider->setSize(inWidth, inShown);
        if constexpr (std::is_base_of_v<JCL::SoftBar, Slider> || std::is_base_of_v<JCL::SoftKnob, Slider>)
        {
            slider->SetBackgroundColour(kBack);
            slider->SetForegroundColour(kFore);
        }
        slider->setVisible(true); // so that repaints reach a recording cache
        // Creation and sizing may leave entries behind; clearing last means that a test can
        // compare the whole log with only what it caused itself.
        mCalls.mCalls.clear();
        mShared.mTable.ClearRecords();
        return slider;
    }

    // Turns a thrown std::exception into its text. The fallback text makes a failed substring
    // match readable when nothing was thrown; other exception types pass through to the test
    // runner.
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

    // Covers errors of Create only, since InitAfterBuild is not run. If Create succeeds, the
    // temporary unique_ptr deletes the slider and the result is "no error".
    template <typename Slider>
    std::string CreateError(const std::string& inXml)
    {
        return ErrorOf([&] {
            XmlSnippet xml(inXml);
            std::unique_ptr<Slider>(Slider::Create(xml.Root(), "s", nullptr, mShared.mShared));
        });
    }

    // inId must be a parameter in the table, because the pointer found is dereferenced directly.
    float Value(std::uint32_t inId) { return mShared.mTable.FindParameter(inId)->mValue; }

    MinimalShared mShared;
    // Declared after mShared because it is initialised from its table; swapping the two would use
    // the table before it is constructed.
    ForcedIndexGenerator mCalls{mShared.mTable};
    testsupport::TempDir mDir;
};

// The view tag of a slider class.
template <typename Slider>
const char* ViewTagOf()
{
    // The first matching base wins, so a class that derives from several of these gets the tag of
    // the earliest test.
    if constexpr (std::is_base_of_v<JCL::ImageTextSlider, Slider>)
        return "imagetextslider";
    else if constexpr (std::is_base_of_v<JCL::ImageSlider, Slider>)
        return "imageslider";
    else if constexpr (std::is_base_of_v<JCL::TextSlider, Slider>)
        return "textslider";
    else if constexpr (std::is_base_of_v<JCL::SoftKnob, Slider>)
        return "softknob";
    else if constexpr (std::is_base_of_v<JCL::SoftBar, Slider>)
        return "softbar";
    else
        return "slider";
}

// The fixture of typed tests over the six views: the image files that the image views need, and
// the element of the slider's view.
template <typename Slider>
struct ViewsFixture : FamilyFixture
{
    ViewsFixture()
    {
        // The index goes before the extension: the element names strip_2.png and digits.png, while
        // the files on disk are strip_21.png, strip_22.png and digits0.png to digits11.png.
        testsupport::gui::WriteImageFile(mDir / "strip_21.png", 4, 4, juce::Colours::red);
        testsupport::gui::WriteImageFile(mDir / "strip_22.png", 4, 4, juce::Colours::blue);
        for (int k = 0; k < 12; ++k)
            testsupport::gui::WriteImageFile(mDir / ("digits" + std::to_string(k) + ".png"), 4, 4, kGreen);
    }

    // Joins the pieces without escaping, so the attributes must already be valid XML. For a bar,
    // fader-size="10" becomes <softbar param="7" fader-size="10"></softbar>.
    std::string Xml(const std::string& inAttributes, const std::string& inChildren = "",
                    std::uint32_t inParam = 7)
    {
        const std::string tag = ViewTagOf<Slider>();
        std::string image;
        if (tag == "imageslider")
            image = " image=\"" + std::string(mDir / "strip_2.png") + "\"";
        else if (tag == "imagetextslider")
            image = " image=\"" + std::string(mDir / "digits.png") + "\"";
        return "<" + tag + " param=\"" + std::to_string(inParam) + "\"" + image + " " + inAttributes + ">" +
               inChildren + "</" + tag + ">";
    }
};

// Each set holds a mouse button as well as the keys, as a real press or drag would report.
inline const juce::ModifierKeys kLeft(juce::ModifierKeys::leftButtonModifier);
inline const juce::ModifierKeys kShift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
inline const juce::ModifierKeys kCtrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
inline const juce::ModifierKeys kCtrlShift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier |
                                           juce::ModifierKeys::shiftModifier);
inline const juce::ModifierKeys kRight(juce::ModifierKeys::rightButtonModifier);

} // namespace slidertest
