#include "jucecorvanelib/src/widgets/curves/BasicCurveEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/older_products/DeprecatedVelocityCurveEditor.h"
#include "jucecorvanelib/tests/widgets/curves/VelocityCurveRig.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace BasicCurveEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

// A 200 x 100 editor (50-pixel points without an image) in a window.
struct CurveRig
{
    explicit CurveRig(const std::string& inAttributes = "", int inWidth = 200, int inHeight = 100)
    {
        testsupport::gui::XmlSnippet xml("<basiccurveeditor " + inAttributes + "/>");
        editor.reset(BasicCurveEditor::Create(xml.Root(), "curve", shared.mShared));
        window.setSize(800, 800);
        window.addAndMakeVisible(editor.get());
        editor->setBounds(0, 0, inWidth, inHeight);
        editor->InitAfterBuild();
    }
    juce::Point<int> Centre(int inIndex) const { return editor->GetPoint(inIndex)->GetCentre(); }
    void Click(juce::Point<float> inAt, juce::Point<float> inDragTo)
    {
        editor->mouseDown(MakeMouseEvent(*editor, inAt));
        editor->mouseDrag(MakeDragEvent(*editor, inAt, inDragTo));
        editor->mouseUp(MakeMouseEvent(*editor, inDragTo));
    }
    void RightClick(int inIndex)
    {
        DraggablePoint& point = *editor->GetPoint(inIndex);
        const juce::Point<float> grip = point.getLocalBounds().getCentre().toFloat();
        const juce::MouseEvent press = MakeMouseEvent(point, grip, juce::ModifierKeys::rightButtonModifier);
        juce::Component::SafePointer<DraggablePoint> alive(&point);
        point.mouseDown(press);
        // A removed point hears no more of the mouse.
        if (alive)
            alive->mouseUp(press);
    }

    testsupport::gui::MinimalShared shared;
    juce::Component window;
    std::unique_ptr<BasicCurveEditor> editor;
};

TEST(BasicCurveEditor, AttributesAreLeadingIntegers)
{
    struct Case
    {
        const char* mAttributes;
        bool mSeq;
        int mGapPixels; // of a vertical segment 100 long
    };
    const Case cases[] = {{"seqxaxisconstraint='1x'", true, 0},
                          {"seqxaxisconstraint='true'", false, 0},
                          {"gap-size='10px'", false, 10},
                          {"gap-size='x'", false, 0}};
    for (const Case& c : cases)
    {
        CurveRig rig(c.mAttributes);
        EXPECT_EQ(rig.editor->IsSeqXAxisConstrained(), c.mSeq) << c.mAttributes;
        // The diagonal from (0, 100) to (200, 0) loses the gap at each end.
        const juce::Rectangle<float> bounds = rig.editor->GetLinePath().getBounds();
        EXPECT_NEAR(bounds.getHeight(), 100.0f - 2.0f * static_cast<float>(c.mGapPixels) * 100.0f / 223.6f, 1.5f)
            << c.mAttributes;
    }
}

TEST(BasicCurveEditor, ClicksAddDragAndRemovePoints)
{
    CurveRig rig;
    BasicCurveEditor& editor = *rig.editor;
    ASSERT_EQ(editor.GetNbPoints(), 2u);
    EXPECT_EQ(rig.Centre(0), juce::Point<int>(0, 100));
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(200, 0));
    EXPECT_EQ(editor.GetPoint(0)->getWidth(), 50);

    rig.Click({80.0f, 50.0f}, {80.0f, 50.0f});
    ASSERT_EQ(editor.GetNbPoints(), 3u);
    EXPECT_EQ(editor.GetPoint(1)->getName(), "curve2") << "named by the count before it";
    // Dragged past its right neighbour and below the bottom: stopped at both.
    rig.Click({100.0f, 30.0f}, {400.0f, 300.0f});
    ASSERT_EQ(editor.GetNbPoints(), 4u);
    EXPECT_EQ(rig.Centre(2), juce::Point<int>(200, 100));
    // Same x as an existing point: inserted after it, neither can pass the other.
    rig.Click({80.0f, 20.0f}, {40.0f, 20.0f});
    EXPECT_EQ(rig.Centre(2), juce::Point<int>(80, 20));
    EXPECT_EQ(rig.Centre(1).x, 80);

    rig.RightClick(2);
    EXPECT_EQ(editor.GetNbPoints(), 4u);
    const juce::Rectangle<float> before = editor.GetLinePath().getBounds();
    rig.RightClick(0);
    rig.RightClick(3);
    EXPECT_EQ(editor.GetNbPoints(), 4u) << "the ends stay";
    EXPECT_EQ(editor.GetLinePath().getBounds(), before);

    // A right click on the free area adds nothing; a full editor adds nothing and drags nothing.
    editor.mouseDown(MakeMouseEvent(editor, {150.0f, 50.0f}, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(editor.GetNbPoints(), 4u);
    for (int i = 0; i < 40; ++i)
        rig.Click({5.0f + static_cast<float>(i), 50.0f}, {5.0f + static_cast<float>(i), 50.0f});
    EXPECT_EQ(editor.GetNbPoints(), 32u);
}

TEST(BasicCurveEditor, FixedEndsMoveOnlyVertically)
{
    struct Case
    {
        const char* mAttributes;
        int mFirstX;
        int mLastX;
    };
    const Case cases[] = {{"", 60, 140}, {"firstxaxisfixed='1' lastxaxisfixed='1'", 0, 200}};
    for (const Case& c : cases)
    {
        CurveRig rig(c.mAttributes);
        rig.Click({100.0f, 50.0f}, {100.0f, 50.0f});
        rig.editor->MovePointTo(0, 60, -20);
        rig.editor->MovePointTo(2, 140, 120);
        EXPECT_EQ(rig.Centre(0), juce::Point<int>(c.mFirstX, 0)) << c.mAttributes;
        EXPECT_EQ(rig.Centre(2), juce::Point<int>(c.mLastX, 100)) << c.mAttributes;
        rig.editor->MovePointTo(0, 150, 0);
        EXPECT_LE(rig.Centre(0).x, 100) << "stops at its neighbour";
    }
}

TEST(BasicCurveEditor, ResizeScalesCentresPointsAndGaps)
{
    CurveRig rig("gap-size='10'");
    BasicCurveEditor& editor = *rig.editor;
    rig.Click({100.0f, 50.0f}, {100.0f, 50.0f});
    editor.setBounds(0, 0, 400, 100);
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(200, 50));
    editor.setBounds(0, 0, 800, 100);
    EXPECT_EQ(rig.Centre(1), juce::Point<int>(400, 50)) << "scaled from the stored bounds";
    editor.setBounds(0, 0, 800, 151);
    EXPECT_EQ(editor.GetPoint(0)->getWidth(), 76) << "75 made even";

    // Height 150 over 100: 15 pixels off each end of a vertical segment.
    CurveRig vertical("gap-size='10'");
    vertical.editor->setBounds(0, 0, 200, 150);
    vertical.editor->MovePointTo(0, 0, 150);
    vertical.editor->MovePointTo(1, 0, 0);
    vertical.editor->UpdateCurve();
    const juce::Rectangle<float> bounds = vertical.editor->GetLinePath().getBounds();
    EXPECT_EQ(bounds, juce::Rectangle<float>(0.0f, 15.0f, 0.0f, 120.0f));
    // All points on one spot: the line keeps its shape.
    vertical.editor->MovePointTo(0, 0, 0);
    vertical.editor->UpdateCurve();
    EXPECT_EQ(vertical.editor->GetLinePath().getBounds(), bounds);
}

TEST(BasicCurveEditor, DrawsTheGlowingLineAndTheShadedArea)
{
    CurveRig rig;
    rig.editor->SetForegroundColour(juce::Colours::red);
    rig.editor->setOpaque(false);
    for (int i = 0; i < 2; ++i)
        rig.editor->GetPoint(i)->setVisible(false);
    const juce::Image image = testsupport::gui::RenderComponent(*rig.editor);
    EXPECT_GT(testsupport::gui::PixelAt(image, 100, 50).getRed(), 200) << "on the diagonal";
    EXPECT_GT(testsupport::gui::PixelAt(image, 180, 95).getAlpha(), 0) << "shaded below";
    EXPECT_EQ(testsupport::gui::PixelAt(image, 20, 5).getAlpha(), 0) << "nothing above, away from the glow";
}

TEST(BasicCurveEditor, AnEditorBuiltWithoutHeightUsesScaleOne)
{
    CurveRig rig("gap-size='5'", 200, 0);
    EXPECT_EQ(rig.editor->GetReferenceHeight(), 0);
    EXPECT_EQ(rig.editor->GetPoint(0)->getWidth(), 50);
    rig.editor->setBounds(0, 0, 200, 80);
    (void)testsupport::gui::RenderComponent(*rig.editor);
}

// What a change asks the editor's parent to repaint, and how many pixels of the editor's own
// drawing it changes outside that. (Off the desktop JUCE repaints nothing for moved points, so
// they are left out of the pictures.)
struct SRepaint
{
    juce::Rectangle<int> mBounds;
    int mMissed = 0;
};

SRepaint RepaintOf(juce::Component& ioParent, juce::Component& ioEditor, const std::function<void()>& inChange)
{
    auto* recorder = new testsupport::gui::RecordingCachedImage;
    ioParent.setVisible(true);
    ioParent.setCachedComponentImage(recorder); // owned by the parent
    const auto picture = [&] {
        juce::Image image(juce::Image::ARGB, ioEditor.getWidth(), ioEditor.getHeight(), true,
                          juce::SoftwareImageType());
        juce::Graphics graphics(image);
        ioEditor.paint(graphics);
        return image;
    };
    const juce::Image before = picture();
    inChange();
    const juce::Image after = picture();
    juce::RectangleList<int> dirty;
    for (const juce::Rectangle<int>& area : recorder->mAreas)
        dirty.add(area - ioEditor.getPosition());
    SRepaint repaint{dirty.getBounds()};
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            repaint.mMissed += !dirty.containsPoint({x, y}) && before.getPixelAt(x, y) != after.getPixelAt(x, y);
    ioParent.setCachedComponentImage(nullptr);
    return repaint;
}

template <typename Point>
void DragPoint(Point& ioPoint, juce::Point<float> inBy)
{
    const juce::Point<float> grip(5.0f, 5.0f);
    ioPoint.mouseDown(MakeMouseEvent(ioPoint, grip));
    ioPoint.mouseDrag(MakeDragEvent(ioPoint, grip, grip + inBy));
    ioPoint.mouseUp(MakeMouseEvent(ioPoint, grip));
}

// A move repaints the area of the segments it changed and of the next ones, whose outlines end at
// the line's changed joints, widened by the glow (and the gap a short segment's cut overshoots
// by): every pixel of the curve outside it is the same before and after.
TEST(BasicCurveEditor, MovesRepaintEverythingTheyChangeAndOnlyNearTheirSegments)
{
    struct Case
    {
        const char* mWhat;
        int mGapSize;
        int mPoint;
        juce::Point<float> mBy;
    };
    const Case cases[] = {
        {"a point dragged up and aside", 0, 4, {-20.0f, -70.0f}},
        {"a point dragged down past its neighbours' rows", 0, 5, {10.0f, 150.0f}},
        {"the first point dragged", 0, 0, {0.0f, 60.0f}},
        {"the last point dragged", 0, 9, {0.0f, 100.0f}},
        {"a point dragged onto its neighbours' row", 0, 2, {0.0f, -120.0f}},
        {"a point with gaps dragged", 8, 4, {-15.0f, -60.0f}},
        {"a point with gaps dragged next to its neighbour", 8, 4, {-63.0f, -117.0f}},
    };
    for (const Case& c : cases)
    {
        juce::Component holder;
        holder.setSize(600, 300);
        BasicCurveEditor editor("curve", false, false, false, c.mGapSize);
        holder.addAndMakeVisible(editor);
        editor.setBounds(0, 0, 400, 200);
        editor.InitAfterBuild();
        editor.setBounds(0, 0, 600, 300); // at 1.5 times the height: a glow of 45 pixels, gaps of 12
        for (int i = 1; i < 9; ++i)
            editor.AddPoint(66.0f * static_cast<float>(i), i % 2 != 0 ? 90.0f : 210.0f);
        editor.ApplyConstraints();
        editor.SetForegroundColour(juce::Colours::red);
        ASSERT_EQ(editor.GetNbPoints(), 10u);
        const auto xOf = [&](int inIndex) { return editor.GetPoint(std::clamp(inIndex, 0, 9))->GetCentre().x; };
        const int leftBefore = c.mPoint == 0 ? 0 : xOf(c.mPoint - 2);
        const int rightBefore = c.mPoint == 9 ? 600 : xOf(c.mPoint + 2);
        const int moved = xOf(c.mPoint);
        const SRepaint repaint = RepaintOf(holder, editor, [&] { DragPoint(*editor.GetPoint(c.mPoint), c.mBy); });
        EXPECT_EQ(repaint.mMissed, 0) << c.mWhat << ": changed pixels outside the repainted areas";
        // Half the glow and the gap, with two pixels of edge.
        const int reach = static_cast<int>(22.5f + 1.5f * static_cast<float>(c.mGapSize)) + 2;
        const int left = std::min({leftBefore, moved, xOf(c.mPoint)});
        const int right = std::max({rightBefore, moved, xOf(c.mPoint)});
        EXPECT_GE(repaint.mBounds.getX(), left - reach) << c.mWhat;
        EXPECT_LE(repaint.mBounds.getRight(), right + 1 + reach) << c.mWhat << ": no further than the glow";
    }
}

// The velocity editors repaint near a moved point too, but everything while a flash line is lit:
// it reaches up to the curve anywhere, past the curve's ends too.
template <typename Editor, typename DragFirst>
void ExpectVelocityMovesRepaintWhatTheyChange(DragFirst&& inDragFirst)
{
    for (const bool lit : {false, true})
    {
        testsupport::gui::VelocityCurveRig<Editor> rig;
        Editor& editor = *rig.editor;
        editor.SetPoints({{0.0f, 0.2f}, {0.3f, 0.8f}, {0.6f, 0.3f}, {1.0f, 0.7f}});
        editor.SetForegroundColour(juce::Colours::red);
        if (lit)
            rig.shared.mTable.SetValueFromOutside(5, 0.1f);
        ASSERT_EQ(editor.GetFlashLevel(5) > 0, lit);
        const SRepaint repaint = RepaintOf(rig.window, editor, [&] { inDragFirst(editor); });
        EXPECT_EQ(repaint.mMissed, 0) << "lit " << lit;
        if (lit)
            EXPECT_EQ(repaint.mBounds, editor.getLocalBounds());
        else
            EXPECT_LT(repaint.mBounds.getRight(), editor.getWidth() * 3 / 4) << "short of the last point";
    }
}

TEST(BasicCurveEditor, VelocityEditorMovesRepaintWhatTheyChange)
{
    // The first point close to the second: the flash line left of it follows their steep segment.
    ExpectVelocityMovesRepaintWhatTheyChange<VelocityCurveEditor>(
        [](VelocityCurveEditor& ioEditor) { DragPoint(*ioEditor.GetPoint(0), {80.0f, -40.0f}); });
    ExpectVelocityMovesRepaintWhatTheyChange<DeprecatedVelocityCurveEditor>(
        [](DeprecatedVelocityCurveEditor& ioEditor) { DragPoint(*ioEditor.GetPoint(0), {75.0f, -40.0f}); });
}

} // namespace

} // namespace BasicCurveEditor_test
} // namespace
