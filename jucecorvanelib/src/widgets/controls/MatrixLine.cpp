/*
 * Draws one row of square cells from the bits of a single parameter and turns a click into the
 * flip of one bit. OnResized derives the cell size and column step that drawing and hit testing
 * share, so neither works before the first resize. A click goes from mouseDown, which finds the
 * column, to ToggleColumn, which writes the whole bit set back as one float. The bits are not
 * cached: each draw and each flip reads them anew from the controller, so ParameterChanged only
 * has to repaint.
 */
#include "jucecorvanelib/src/widgets/controls/MatrixLine.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <cstdlib>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;

namespace {

// The cells that exist: the lowest n bits for n up to 24, none from 25 on.
std::uint32_t KeptMask(std::uint32_t inMask, std::int32_t inColumns)
{
    // A float holds every whole number below 2^24 exactly, so up to 24 columns any bit pattern
    // survives being stored as the parameter's value. The early return also keeps the shift below
    // well under the 32-bit width.
    if (inColumns > 24)
        return 0;
    // With 4 columns, (1 << 4) - 1 is 0xF, so a mask of 0x35 becomes 0x5.
    return inColumns <= 0 ? 0 : inMask & ((1u << inColumns) - 1u);
}

} // namespace

// mMask is computed in the initialiser list, before the body checks the column count, so KeptMask
// has to cope with any count, zero and negative included.
MatrixLine::MatrixLine(const std::string& inTitle, const MatrixLineAttribute& inAttributes,
                       DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamId, this), mParamId(inParamId),
      mMask(KeptMask(inAttributes.mMask, inAttributes.mColumnCount)), mColumnCount(inAttributes.mColumnCount),
      mMouseToParent(inAttributes.mMouseToParent)
{
    // OnResized divides by the column count minus one, hence at least two; the upper limit keeps
    // every 1u << column inside 32 bits.
    if (mColumnCount < 2 || mColumnCount > kMaxColumns)
        throw CException(std::string("Element ") + Names::kMatrixLineElement + " " + inTitle + ", attribute " +
                             Names::kNbColumn + ": " + std::to_string(mColumnCount) + " columns (2 to " +
                             std::to_string(kMaxColumns) + ")",
                         __FILE__, __LINE__);
}

MatrixLine::~MatrixLine() = default;

MatrixLineAttribute MatrixLine::ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                               const DeclarativeUI::SShared& inShared)
{
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    const auto text = [&](const char* inName) {
        return UIBuilderUtils::GetStringAttribute(inName, inNode, style, {}, inShared.mStringConstants);
    };
    MatrixLineAttribute attributes;
    // The prefix fills both paths first and the explicit image attributes then override them one
    // by one: "cell" gives cellOn.png and cellOff.png, and an explicit off image replaces just the
    // second.
    if (const std::string prefix = text(Names::kImgPath); !prefix.empty())
    {
        attributes.mImgOn = prefix + "On.png";
        attributes.mImgOff = prefix + "Off.png";
    }
    if (const std::string on = text(Names::kImgOn); !on.empty())
        attributes.mImgOn = on;
    if (const std::string off = text(Names::kImgOff); !off.empty())
        attributes.mImgOff = off;
    // Unlike the other attributes, this one is read without passing the style.
    attributes.mColumnCount = widgetattributes::OwnWholeNumber(inNode, Names::kNbColumn, attributes.mColumnCount);
    if (const auto* mask = UIBuilderUtils::GetAttribute(Names::kMask, inNode, style))
    {
        const std::string maskText = xml_tools::GetAttributeText(mask);
        // Base 0 lets the text choose its notation: "0xFF" and "255" both give 255, while "010" is
        // octal and gives 8. Text that is no number gives 0.
        attributes.mMask = static_cast<std::uint32_t>(std::strtoul(maskText.c_str(), nullptr, 0));
        // A zero mask is logged but kept; such a row draws no cells and ignores clicks on them. An
        // absent attribute leaves the mask at 0 without a warning.
        if (attributes.mMask == 0)
            CLog::getInstance()->buildLog("description", kLogWarning, "unknown mask :" + maskText);
    }
    if (const auto* toParent = UIBuilderUtils::GetAttribute(Names::kMouseToParent, inNode, style))
        attributes.mMouseToParent = xml_tools::StringToBool(xml_tools::GetAttributeText(toParent),
                                                            Names::kMatrixLineElement, Names::kMouseToParent);
    return attributes;
}

MatrixLine* MatrixLine::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                               IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const MatrixLineAttribute attributes = ReadAttributes(inNode, inShared);
    // The unique_ptr frees the line if an image below makes Create throw; on success release()
    // hands ownership to the caller.
    auto line = std::make_unique<MatrixLine>(inTitle, attributes, inShared.mParamControllerGenerator, params.mParamId);
    // An empty path is allowed and leaves that state without an image, which DrawCells skips; a
    // path that is given must load.
    for (const auto& [key, path] : {std::pair<const char*, const std::string&>{Names::kImgOn, attributes.mImgOn},
                                    std::pair<const char*, const std::string&>{Names::kImgOff, attributes.mImgOff}})
        if (!path.empty() && !line->LoadImage(key, path, true))
            throw CException("Can't find image " + path + " for matrixline " + inTitle, "Create", __LINE__);
    line->SetMidiLearnCallbacks(inMidi, line.get());
    if (inShared.mParamTooltipManager && params.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(line.get(), line.get());
    return line.release();
}

void MatrixLine::InitAfterBuild()
{
    // Done here and not in the constructor because the parent exists only once the line has been
    // added to it. A parent that is no listener is passed over.
    if (!mMouseToParent)
        return;
    if (auto* listener = dynamic_cast<DeclarativeUI::ISmartComponentListener*>(getParentComponent()))
        AddListener(listener);
}

void MatrixLine::OnResized()
{
    mCellSize = getHeight();
    // Spreads the cells so that the last one ends at the right edge: width 480, height 20 and 24
    // columns give (480 - 20) / 23 = 20, so cell 23 starts at 460.
    mColumnStep = static_cast<float>(getWidth() - 2 * (getHeight() / 2)) / static_cast<float>(mColumnCount - 1);
    repaint();
}

int MatrixLine::CellX(std::int32_t inColumn) const
{
    // Truncation makes gaps differ by a pixel when the step is fractional: a step of 20.5 puts
    // cells at 0, 20 and 41.
    return static_cast<int>(static_cast<float>(inColumn) * mColumnStep);
}

std::uint32_t MatrixLine::Bits()
{
    return static_cast<std::uint32_t>(GetParameterController(mParamId)->GetValue());
}

void MatrixLine::DrawCells(juce::Graphics& inGraphics, std::uint32_t inBits)
{
    for (std::int32_t c = 0; c < mColumnCount; ++c)
    {
        // A masked-out cell leaves its place empty; the cells after it do not move up.
        if (!(mMask & (1u << c)))
            continue;
        const juce::Image image = GetImage((inBits & (1u << c)) ? Names::kImgOn : Names::kImgOff);
        if (!image.isValid())
            continue;
        const int x = CellX(c);
        // With an odd height the halving in OnResized drops a pixel: at height 21 and width 480
        // the last cell starts at 460 and would end at 481, so it is drawn 20 wide.
        const int width = x + mCellSize > getWidth() ? getWidth() - x : mCellSize;
        inGraphics.drawImage(image, juce::Rectangle<float>(static_cast<float>(x), 0.0f, static_cast<float>(width),
                                                           static_cast<float>(mCellSize)));
    }
}

void MatrixLine::Draw(juce::Graphics& inGraphics)
{
    DrawCells(inGraphics, Bits());
}

void MatrixLine::ToggleColumn(std::int32_t inColumn)
{
    // Guards the shift below. The mask is not consulted here; mouseDown does that before calling.
    if (inColumn < 0 || inColumn >= mColumnCount)
        return;
    // The XOR leaves the other cells alone: bits 0101 with column 1 become 0111, and a second call
    // restores 0101.
    const std::uint32_t bits = Bits() ^ (1u << inColumn);
    IParameterController* controller = GetParameterController(mParamId);
    controller->BeginEdit();
    SetAllValues(true, static_cast<float>(bits));
    controller->EndEdit();
}

void MatrixLine::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!isEnabled())
        return;
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        // The step is 0 until a resize has given the row a width, and the division below needs it
        // positive.
        if (mColumnStep > 0.0f)
        {
            // The quarter-cell offset moves each column's hit area left: with cell and step both
            // 20, x 14 gives column 0 and x 15 gives column 1. Near the right edge, x 475 gives
            // 24, which the range check rejects in a 24-column row.
            const auto column =
                static_cast<std::int32_t>(static_cast<float>(inEvent.getPosition().x + mCellSize / 4) / mColumnStep);
            if (column >= 0 && column < mColumnCount && (mMask & (1u << column)))
                ToggleColumn(column);
        }
        // Runs whether or not a cell was flipped, so the base class sees clicks on gaps and masked
        // cells too.
        SmartComponent::mouseDown(inEvent);
    });
}

void MatrixLine::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (mMouseToParent)
        SmartComponent::mouseEnter(inEvent);
}

void MatrixLine::mouseExit(const juce::MouseEvent& inEvent)
{
    if (mMouseToParent)
        SmartComponent::mouseExit(inEvent);
}

bool MatrixLine::IsHovered() const
{
    return isMouseOver(false);
}

void MatrixLine::ParameterChanged(std::uint32_t)
{
    repaint();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
