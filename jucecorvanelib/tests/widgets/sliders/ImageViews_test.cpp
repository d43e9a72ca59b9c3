// The image-strip and image-digit views on strips the test writes: frame choice, frame counts,
// pixels, marker cursor, repaint area, alpha hit test and the digit layout.
#include "jucecorvanelib/src/widgets/sliders/ImageSlider.h"
#include "jucecorvanelib/src/widgets/sliders/ImageTextSlider.h"

#include "jucecorvanelib/tests/widgets/sliders/SliderTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

namespace {
namespace ImageViews_test {

using namespace slidertest;
using JCL::ImageSlider;
using JCL::ImageTextSlider;
using JCL::ISliderAttribute;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::WriteImageFile;
using testsupport::gui::XmlSnippet;

namespace {

// Frame k of n: red rising with k, so that a pixel tells the frame.
juce::Colour FrameColour(int inFrame)
{
    // The cast holds up to frame 85, where red reaches 255; the largest frame used here, 64, gives
    // 192. Frame 0 is opaque black, so a check against it still differs from a pixel that was
    // never drawn, whose alpha is 0.
    return juce::Colour(static_cast<juce::uint8>(inFrame * 3), 0, 0);
}

// Views built by a test hold a pointer to the table in mShared. They are locals of the test body,
// so they are gone before the fixture's members are destroyed.
class ImageFixture : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::gui::ResetFrameworkState(); }
    void TearDown() override { testsupport::gui::ResetFrameworkState(); }

    // A strip "<stem>.png" of n frames "<stem><k>.png", 8 x 8 each.
    std::string WriteStrip(const std::string& inStem, int inFrames, int inFirst = 1)
    {
        // The frame number is appended to the whole stem, even when the stem already ends in a
        // count: "knob_64" with 64 frames gives knob_641.png to knob_6464.png. The digit strips
        // start at 0 instead, giving digits0.png to digits11.png.
        for (int k = inFirst; k < inFirst + inFrames; ++k)
            WriteImageFile(mDir / (inStem + std::to_string(k) + ".png"), 8, 8, FrameColour(k));
        // This path names the strip, not a file written here; the view derives the frame files
        // from it.
        return mDir / (inStem + ".png");
    }

    // Runs the build steps in order: construct, read the attributes, size, InitAfterBuild. An
    // exception from reading the XML passes through to the caller, and the unique_ptr frees the
    // half-built view.
    template <typename View>
    std::unique_ptr<View> Make(const std::string& inXml, bool inReverse = false, int inSize = 8)
    {
        // The snippet dies when this function returns, so its root is only good for the call
        // below.
        XmlSnippet xml(inXml);
        ISliderAttribute attributes;
        attributes.mReverse = inReverse;
        auto view = std::make_unique<View>("img", attributes, &mShared.mTable, std::vector<std::uint32_t>{1});
        view->SetSpecificAttributes(xml.Root(), mShared.mShared);
        // A size of 0 skips this step, which leaves the view with the size it gives itself.
        if (inSize > 0)
            view->setSize(inSize, inSize);
        view->InitAfterBuild();
        return view;
    }

    testsupport::TempDir mDir;
    MinimalShared mShared;
};

} // namespace

TEST_F(ImageFixture, FrameChoiceFollowsTheValue)
{
    const std::string strip = WriteStrip("knob_64", 64);
    auto& gain = mShared.AddParameter(1, "Gain", 0.0f);
    struct SCase
    {
        float mValue;
        bool mReverse;
        int mFrame;
    };
    // Frames count from 1, so the ends of the range give 1 and 64 and the middle gives 33.
    // Reversing swaps the ends.
    for (const SCase& c : {SCase{0.0f, false, 1}, SCase{0.5f, false, 33}, SCase{1.0f, false, 64},
                           SCase{0.0f, true, 64}, SCase{1.0f, true, 1}})
    {
        SCOPED_TRACE(std::to_string(c.mValue) + (c.mReverse ? " reversed" : ""));
        // Written straight into the parameter before the view exists, so each view has to pick its
        // first frame from the value it finds.
        gain.mValue = c.mValue;
        auto view = Make<ImageSlider>("<imageslider image=\"" + strip + "\"/>", c.mReverse);
        EXPECT_EQ(view->GetImageNb(), 64) << "from the file name";
        EXPECT_EQ(view->GetCurrentFrame(), c.mFrame);
        // The number alone would not show that the right file was drawn; for frame 33 the pixel
        // must have red 99.
        EXPECT_EQ(PixelAt(RenderComponent(*view), 4, 4), FrameColour(c.mFrame));
    }

    // A change of the value refreshes the frame.
    gain.mValue = 0.0f;
    auto view = Make<ImageSlider>("<imageslider image=\"" + strip + "\"/>");
    // This goes through the table, unlike the direct writes above, so an already built view has to
    // hear of the change. It was built at 0, on frame 1.
    mShared.mTable.SetValueFromOutside(1, 0.5f);
    EXPECT_EQ(view->GetCurrentFrame(), 33);
}

TEST_F(ImageFixture, FrameCountsAndTheirErrors)
{
    mShared.AddParameter(1, "Gain", 0.0f);
    // The name carries no count, so the cases below must give image-nb or fail.
    const std::string plain = WriteStrip("plain", 4);
    // Writes zero_01.png, while the strip's own name ends in the count 0, which must be refused
    // just like an explicit image-nb of 0.
    const std::string zero = WriteStrip("zero_0", 1);
    struct SCase
    {
        std::string mXml;
        const char* mError; // null: 4 frames
    };
    // The marker cases use a valid body strip with its count, so that the error can only come from
    // the marker.
    const SCase cases[] = {
        {"<imageslider image=\"" + plain + "\" image-nb=\"4\"/>", nullptr},
        {"<imageslider image=\"" + plain + "\"/>", "Attribute (image-nb) required not defined"},
        {"<imageslider image=\"" + plain + "\" image-nb=\"0\"/>", "must be at least 1: 0"},
        {"<imageslider image=\"" + plain + "\" image-nb=\"-3\"/>", "must be at least 1: -3"},
        {"<imageslider image=\"" + zero + "\"/>", "must be at least 1: 0"},
        {"<imageslider image=\"" + (mDir / "missing_4.png") + "\"/>", "Can't find image strip "},
        {"<imageslider/>", "image"},
        {"<imageslider image=\"" + plain + "\" image-nb=\"4\" marker-image=\"" + plain + "\"/>",
         "Attribute (marker-image-nb) required not defined"},
        {"<imageslider image=\"" + plain + "\" image-nb=\"4\" marker-image=\"" + (mDir / "nomarker.png") +
             "\" marker-image-nb=\"2\"/>",
         "Can't find marker image strip "},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        try
        {
            auto view = Make<ImageSlider>(c.mXml);
            EXPECT_EQ(c.mError, nullptr);
            EXPECT_EQ(view->GetImageNb(), 4);
        }
        catch (const std::exception& inError)
        {
            // Has to be an ASSERT: it leaves the test before a null mError could reach find()
            // below.
            ASSERT_NE(c.mError, nullptr) << inError.what();
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
}

TEST_F(ImageFixture, MarkerCursorRepaintAndHitTest)
{
    mShared.AddParameter(1, "Gain", 0.0f);
    const std::string strip = WriteStrip("body_2", 2);
    const std::string marker = WriteStrip("mark_4", 4);
    auto view = Make<ImageSlider>("<imageslider image=\"" + strip + "\" marker-image=\"" + marker +
                                      "\" marker-x=\"2\" marker-y=\"4\"/>",
                                  false, 0);
    EXPECT_EQ(view->getWidth(), 8) << "fitted to the strip";
    EXPECT_EQ(view->GetScaledMarkerBounds(), juce::Rectangle<int>(2, 4, 8, 8)) << "marker size from its first frame";
    // The strip is 8 wide, so 16 doubles everything: the marker's offset 2, 4 becomes 4, 8 and its
    // side 8 becomes 16.
    view->setSize(16, 16); // scale 2
    EXPECT_EQ(view->GetScaledMarkerBounds(), juce::Rectangle<int>(4, 8, 16, 16));

    juce::Image image(juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        // The parameter is still 0, so it is the 0.8 passed here that selects the last of the four
        // marker frames. The marker covers x 4 to 20 and y 8 to 24: pixel 10, 10 lies inside, and
        // 2, 2 shows that the body is not drawn.
        view->DrawCursor(g, juce::Colours::white, juce::Colours::transparentWhite, 0.8f);
    }
    EXPECT_EQ(PixelAt(image, 10, 10), FrameColour(4));
    EXPECT_EQ(PixelAt(image, 2, 2).getAlpha(), 0);

    // The component takes ownership of the cached image, so it is not deleted here.
    auto* cache = new testsupport::gui::RecordingCachedImage();
    view->setCachedComponentImage(cache);
    // JUCE passes repaints on only for a visible component. Becoming visible repaints too, hence
    // the clear before the measured call.
    view->setVisible(true);
    cache->mAreas.clear();
    view->RepaintValueChange(0.0f, 1.0f);
    ASSERT_EQ(cache->mAreas.size(), 1u);
    // The marker spans 4, 8 to 20, 24 and the slider ends at 16, 16, which leaves 12 by 8.
    EXPECT_EQ(cache->mAreas[0], juce::Rectangle<int>(4, 8, 12, 8)) << "the marker rectangle inside the slider";

    // Alpha hit test: a frame transparent on its left half.
    juce::Image half(juce::Image::ARGB, 8, 8, true, juce::SoftwareImageType());
    half.clear({4, 0, 4, 8}, juce::Colours::blue);
    for (int k = 1; k <= 2; ++k)
    {
        // "half_2.png" announces two frames, so the files are half_21.png and half_22.png.
        juce::File file(mDir / ("half_2" + std::to_string(k) + ".png"));
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat().writeImageToStream(half, stream);
    }
    // At scale 2, x = 2 falls on image column 1, which is transparent, and x = 12 on column 6,
    // which is opaque.
    auto alpha = Make<ImageSlider>("<imageslider image=\"" + (mDir / "half_2.png") + "\"/>", false, 16);
    EXPECT_FALSE(alpha->hitTest(2, 8));
    EXPECT_TRUE(alpha->hitTest(12, 8));
    alpha->SetIgnoreAlphaOnHitTest(true);
    EXPECT_TRUE(alpha->hitTest(2, 8));
}

TEST(ImageTextSliderFrames, ChooseFrames)
{
    struct SCase
    {
        const char* mText;
        int mSign, mTens, mUnits;
    };
    // The sign is frame 10 for a negative text and 11 otherwise. A single digit gets a 0 in the
    // tens, except for "0" itself, which uses frames 10 and 11 and no digit frame.
    const SCase cases[] = {{"-5", 10, 0, 5}, {"12", 11, 1, 2}, {"0", 11, 10, 11}, {"7", 11, 0, 7}, {"-34", 10, 3, 4}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mText);
        int sign = 0, tens = 0, units = 0;
        ImageTextSlider::ChooseFrames(c.mText, sign, tens, units);
        EXPECT_EQ(sign, c.mSign);
        EXPECT_EQ(tens, c.mTens);
        EXPECT_EQ(units, c.mUnits);
    }
}

TEST_F(ImageFixture, DigitsAreLaidOutAndABadIndexDrawsNothing)
{
    const std::string strip = WriteStrip("digits", 12, 0);
    mShared.AddParameter(1, "Mode", 0.0f, {"-5", "12"});
    auto view = Make<ImageTextSlider>("<imagetextslider image=\"" + strip + "\"/>", false, 0);
    // Make was given no size, so InitAfterBuild runs again below, now with the final bounds.
    view->setSize(80, 8);
    view->InitAfterBuild();
    EXPECT_FLOAT_EQ(view->GetDigitHeightRatio(), 1.0f);
    EXPECT_EQ(view->GetReferenceHeight(), 8);
    // W = 80: margin 6, digit area 68; digits 8 wide: sign at 6, tens at 36, units at 66.
    juce::Image image = RenderComponent(*view);
    // "-5" selects frames 10, 0 and 5. The sampled columns 8, 38 and 70 lie inside the digits
    // starting at 6, 36 and 66, and column 20 lies in the gap between sign and tens.
    EXPECT_EQ(PixelAt(image, 8, 4), FrameColour(10));
    EXPECT_EQ(PixelAt(image, 38, 4), FrameColour(0));
    EXPECT_EQ(PixelAt(image, 70, 4), FrameColour(5));
    EXPECT_EQ(PixelAt(image, 20, 4).getAlpha(), 0);

    // With two items, 1.0 selects the second, "12": frames 11, 1 and 2.
    mShared.mTable.SetValueFromOutside(1, 1.0f);
    image = RenderComponent(*view);
    EXPECT_EQ(PixelAt(image, 8, 4), FrameColour(11));
    EXPECT_EQ(PixelAt(image, 38, 4), FrameColour(1));
    EXPECT_EQ(PixelAt(image, 70, 4), FrameColour(2));

}

TEST_F(ImageFixture, AnIndexOutsideTheItemsDrawsNothingAndLogs)
{
    const std::string strip = WriteStrip("digits", 12, 0);
    mShared.AddParameter(1, "Mode", 0.0f, {"12", "34"});
    ForcedIndexGenerator generator(mShared.mTable);
    XmlSnippet xml("<imagetextslider image=\"" + strip + "\"/>");
    // Declared after the generator it points to, so it is destroyed first.
    ImageTextSlider view("img", {}, &generator, {1});
    view.SetSpecificAttributes(xml.Root(), mShared.mShared);
    view.setSize(80, 8);
    view.InitAfterBuild();
    // A normal drawing of "12" first, with frame 1 in the tens, so that the empty image below can
    // only come from the forced index.
    EXPECT_EQ(PixelAt(RenderComponent(view), 38, 4), FrameColour(1));

    testsupport::gui::ScopedGuiLog log;
    // The items have indexes 0 and 1, so 2 is the first one past the end.
    generator.mForcedIndex = 2;
    const juce::Image image = RenderComponent(view);
    // The digits fill the full height of 8, so row 4 would cross any that were drawn.
    for (int x = 0; x < 80; ++x)
        EXPECT_EQ(PixelAt(image, x, 4).getAlpha(), 0) << x;
    EXPECT_TRUE(log.Contains("item index 2 outside the 2 items")) << log.Text();
}

TEST_F(ImageFixture, TintLayersFollowTheFramesShape)
{
    mShared.AddParameter(1, "Gain", 0.0f);
    juce::Image half(juce::Image::ARGB, 8, 8, true, juce::SoftwareImageType());
    half.clear({4, 0, 4, 8}, juce::Colours::blue);
    {
        juce::File file(mDir / "shape_1.png"); // one frame: the file itself
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat().writeImageToStream(half, stream);
    }
    auto view = Make<ImageSlider>("<imageslider image=\"" + (mDir / "shape_1.png") + "\"/>");
    EXPECT_EQ(PixelAt(RenderComponent(*view), 6, 4), juce::Colours::blue);
    // Opaque red hides the blue completely where the frame is opaque; the blue check before it
    // shows that the untinted frame was there.
    view->SetForegroundColour(juce::Colours::red);
    juce::Image image = RenderComponent(*view);
    EXPECT_EQ(PixelAt(image, 6, 4), juce::Colours::red) << "the fg-color layer over the opaque half";
    EXPECT_EQ(PixelAt(image, 1, 4).getAlpha(), 0) << "and nothing over the transparent half";
}

} // namespace ImageViews_test
} // namespace
