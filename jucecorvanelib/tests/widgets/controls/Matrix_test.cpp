/*
 * Builds two rows of toggle cells inside a highlight from an XML description and checks clicks,
 * masks, hovering, drawing and the refusal of bad attributes. The Matrix fixture writes the cell
 * images, adds the parameters, builds the view and then looks up the controls. Mouse events go
 * straight to a row: clicks change the parameter table, and movements reach the highlight around
 * the row. The control pointers are of use only after a successful build, which the built flag
 * reports.
 */
#include "jucecorvanelib/src/widgets/controls/MatrixHighlight.h"
#include "jucecorvanelib/src/widgets/controls/MatrixLine.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/UniqueImageFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace Matrix_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::TempDir;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::WriteImageFile;

// Rows of 8 cells, 200 x 20, on parameters 1 and 2 (their values are the bit sets), inside a
// highlight at the view's origin; on cells are red, off cells blue.
struct Matrix
{
    explicit Matrix(const std::string& inRowAttributes = "mask='0xFF'", const std::string& inSecondRow = "1",
                    const std::string& inHighlight = "columns='8' color='FF00FF00' hl-color='FFFFFFFF'")
    {
        // This and the resources folder must be in place before Build, which creates the controls
        // by element name and fails when an image cannot be found.
        RegisterControlsAndCables();
        Corvane::Resources::getInstance()->SetResourcesFolder(mImages.Path());
        // The folder name ends in a separator: it is put directly before the file names here and
        // replaces "matrix/" in the XML below.
        const std::string folder = testsupport::gui::UniqueImageFolder("matrix");
        juce::File(mImages / folder).createDirectory();
        WriteImageFile(mImages / (folder + "cellOn.png"), 20, 20, juce::Colours::red);
        WriteImageFile(mImages / (folder + "cellOff.png"), 20, 20, juce::Colours::blue);
        for (std::uint32_t id : {1u, 2u})
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            Table().AddParameter(parameter);
        }
        // nb-column is added only when the caller's attributes lack it, because XML does not allow
        // the same attribute twice in one element. This lets a test pass its own column count.
        const std::string xml = "<matrixhighlight title='Grid' x='0' y='0' w='300' h='100' " + inHighlight + ">"
                           "<matrixline title='Row 1' param='1' x='0' y='10' w='200' h='20' img-path='matrix/cell' " +
                           (inRowAttributes.find("nb-column") == std::string::npos ? "nb-column='8' " : "") +
                           inRowAttributes + "/>"
                           "<matrixline title='Row 2' param='2' x='0' y='40' w='200' h='20' img-path='matrix/cell' "
                           "nb-column='8' mask='0xFF' mouse-to-parent='" + inSecondRow + "'/></matrixhighlight>";
        // The result is stored instead of asserted, since a fatal GoogleTest assertion cannot be
        // used in a constructor and some tests expect the build to fail.
        built = view.Build(juce::String(xml).replace("matrix/", folder).toStdString());
        grid = view.Get<MatrixHighlight>("Grid");
        row1 = view.Get<MatrixLine>("Row 1");
        row2 = view.Get<MatrixLine>("Row 2");
        // Drops whatever was recorded during the build, so a test counts only the edits and writes
        // it causes itself.
        Table().ClearRecords();
    }

    InMemoryParameterTable& Table() { return view.Builder().GetParameterTable(); }
    // Valid only for ids 1 and 2, which the constructor adds; the lookup result is used without a
    // check.
    float Value(std::uint32_t inId) { return Table().FindParameter(inId)->mValue; }

    // Declared before the view so that it is destroyed after it, keeping the image folder in place
    // as long as the controls exist.
    TempDir mImages;
    BuiltView view{400, 200};
    bool built = false;
    MatrixHighlight* grid = nullptr;
    MatrixLine* row1 = nullptr;
    MatrixLine* row2 = nullptr;
};

TEST(MatrixLine, CellsLieOnTheColumnStepAndClicksFlipTheirBit)
{
    Matrix m;
    ASSERT_TRUE(m.built) << m.view.Error();
    // Cells are 20 wide in a row of 200, so the last one starts at 180 and the 7 gaps between 8
    // cells share that distance, about 25.71 each.
    EXPECT_NEAR(m.row1->GetColumnStep(), 180.0f / 7.0f, 1e-5f);
    EXPECT_EQ(m.row1->CellX(7), 180);
    struct SCase
    {
        float mValue;
        float mClickX;
        float mWritten;
    };
    const SCase cases[] = {
        {0.0f, 182.0f, 128.0f}, // trunc((182 + 5) / 25.71) = 7
        {5.0f, 55.0f, 1.0f},    // cell 2 of 5: 5 XOR 4
        {1.0f, 3.0f, 0.0f},
    };
    for (const SCase& c : cases)
    {
        // The value is set before the records are cleared, so the two edits counted below, the
        // start and end of the gesture, belong to this click alone.
        m.Table().FindParameter(1)->mValue = c.mValue;
        m.Table().ClearRecords();
        m.row1->mouseDown(MakeMouseEvent(*m.row1, {c.mClickX, 10.0f}));
        EXPECT_FLOAT_EQ(m.Value(1), c.mWritten) << c.mClickX;
        ASSERT_EQ(m.Table().GetEdits().size(), 2u); // one gesture per click
        EXPECT_TRUE(m.Table().GetWrites().front().mNotify);
    }
    m.row1->setEnabled(false);
    m.Table().ClearRecords();
    m.row1->mouseDown(MakeMouseEvent(*m.row1, {3.0f, 10.0f}));
    EXPECT_TRUE(m.Table().GetWrites().empty());
}

TEST(MatrixLine, TheMaskSaysWhichCellsExist)
{
    struct SCase
    {
        std::string mMask;
        std::uint32_t mKept;
    };
    // Hexadecimal, decimal and octal are all read, so 017 gives 15. Text that is no number, or no
    // mask at all, leaves no cells. Bits beyond the 8 columns are dropped: 0x1FF becomes 0xFF, and
    // 1099 keeps 75.
    const SCase cases[] = {{"mask='0x0F'", 0x0F}, {"mask='1099'", 1099 & 0xFF}, {"mask='abc'", 0},
                           {"", 0}, {"mask='0x1FF'", 0xFF}, {"mask='017'", 15}};
    for (const SCase& c : cases)
    {
        Matrix m(c.mMask);
        ASSERT_TRUE(m.built) << m.view.Error();
        EXPECT_EQ(m.row1->GetMask(), c.mKept) << c.mMask;
    }
    Matrix m("mask='0x0F'");
    // x = 182 falls on cell 7, whose bit is outside 0x0F, so the click must write nothing.
    m.row1->mouseDown(MakeMouseEvent(*m.row1, {182.0f, 10.0f}));
    EXPECT_TRUE(m.Table().GetWrites().empty());
    // Existing cells drawn as their bits say, the others not at all.
    m.Table().FindParameter(1)->mValue = 2.0f;
    // Value 2 sets bit 1 only: cell 0 at x = 5 is off, cell 1 at x = 30 is on, and cell 7 at x =
    // 190 does not exist and stays transparent.
    const juce::Image image = RenderComponent(*m.row1);
    EXPECT_EQ(PixelAt(image, 5, 10), juce::Colours::blue);
    EXPECT_EQ(PixelAt(image, 30, 10), juce::Colours::red);
    EXPECT_EQ(PixelAt(image, 190, 10).getAlpha(), 0);
}

TEST(MatrixHighlight, TheCrossFollowsTheMouseOverTheRows)
{
    Matrix m;
    ASSERT_TRUE(m.built) << m.view.Error();
    // A centre is the cell's left edge plus half its width: 0 + 10 for the first and 180 + 10 for
    // the last.
    EXPECT_EQ(m.grid->GetColumnCentres().front(), 10);
    EXPECT_EQ(m.grid->GetColumnCentres().back(), 190);
    // Row 1 has no mouse-to-parent attribute here and still moves the cross, so reporting is the
    // default. x = 36 lies in cell 1, and the row top of 10 is the row's y inside the highlight.
    m.row1->mouseEnter(MakeMouseEvent(*m.row1, {30.0f, 5.0f}));
    m.row1->mouseMove(MakeMouseEvent(*m.row1, {36.0f, 5.0f}));
    EXPECT_TRUE(m.grid->IsCrossShown());
    EXPECT_EQ(m.grid->GetHighlightedColumn(), 1);
    EXPECT_EQ(m.grid->GetHighlightedRowTop(), 10);
    m.row1->mouseMove(MakeMouseEvent(*m.row1, {199.0f, 5.0f}));
    EXPECT_EQ(m.grid->GetHighlightedColumn(), 7);
    m.row1->mouseExit(MakeMouseEvent(*m.row1, {250.0f, 5.0f}));
    EXPECT_FALSE(m.grid->IsCrossShown());

    // A row that does not report to its parent leaves the cross alone.
    Matrix quiet("mask='0xFF'", "0");
    ASSERT_TRUE(quiet.built) << quiet.view.Error();
    quiet.row2->mouseEnter(MakeMouseEvent(*quiet.row2, {30.0f, 5.0f}));
    quiet.row2->mouseMove(MakeMouseEvent(*quiet.row2, {36.0f, 5.0f}));
    EXPECT_FALSE(quiet.grid->IsCrossShown());
    // 40 is the top of row 2, which the highlight must not have picked up.
    EXPECT_NE(quiet.grid->GetHighlightedRowTop(), 40);
}

// The highlight draws its grid and cross only: the area the rows leave free shows what lies
// behind, whatever background the element is given.
TEST(MatrixHighlight, DrawsNoBackgroundOfItsOwn)
{
    Matrix m("mask='0xFF'", "1", "columns='8' color='FF00FF00' hl-color='FFFFFFFF' bg-color='FFFF0000'");
    ASSERT_TRUE(m.built) << m.view.Error();
    const juce::Image image = RenderComponent(*m.grid);
    // (3, 3) lies above row 1 and left of the first column centre, and (250, 80) lies right of and
    // below both rows, so neither a cell nor a line covers them.
    EXPECT_EQ(image.getPixelAt(3, 3).getAlpha(), 0) << image.getPixelAt(3, 3).toString();
    EXPECT_EQ(image.getPixelAt(250, 80).getAlpha(), 0);
    // x = 10 is the first column centre and y = 5 is above row 1, so the green can come only from
    // the grid line.
    EXPECT_GT(image.getPixelAt(10, 5).getGreen(), 0) << "a column's line";
}

// Forcing the hover state must stay separate from the real one, which IsHovered reports.
TEST(MatrixHighlight, AForcedHoverDoesNotMakeARowHovered)
{
    Matrix m;
    ASSERT_TRUE(m.built) << m.view.Error();
    m.row1->SetForcedHover(true);
    EXPECT_FALSE(m.row1->IsHovered());
}

TEST(MatrixHighlight, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mRow;
        std::string mHighlight;
        std::string mError;
    };
    // Each error text is matched as a part of the message. For the missing image it starts at the
    // file name, because the folder before it is replaced by a unique one.
    const SCase cases[] = {
        {"nb-column='1'", "columns='8'", "nb-column"},
        {"nb-column='40'", "columns='8'", "nb-column"},
        {"mask='3'", "columns='1'", "columns"},
        {"mask='3'", "", "columns"},
        {"mouse-to-parent='yes'", "columns='8'",
         "Invalid argument for attribute mouse-to-parent in node matrixline: required 0 or 1 instead of : yes"},
        {"img-on='matrix/none.png'", "columns='8'", "none.png for matrixline Row 1"},
    };
    for (const SCase& c : cases)
    {
        Matrix m(c.mRow, "1", c.mHighlight);
        EXPECT_FALSE(m.built) << c.mRow << " " << c.mHighlight;
        EXPECT_NE(m.view.Error().find(c.mError), std::string::npos) << m.view.Error();
    }
}

} // namespace

} // namespace Matrix_test
} // namespace
