#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/curves/DraggablePoint.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// The glowing line through a curve's point centres, with an optional gap cut at each end of every
// segment, and the shaded area under it; shared by the point curve editors. It records what the
// paths are built from, tells where a change shows, and builds them once, when next drawn or asked
// for.
class CurvePaths
{
public:
    CurvePaths();

    // Takes the centres of the points (inCentreOf of each), the gap at the reference height, the
    // drawing's scale and size, and answers the area to repaint: where the drawing changes with the
    // glow's reach, the whole size when the count, the gap, the scale or the size changed, empty when
    // nothing changes or the paths stay as they were (a gap and fewer than two distinct centres).
    template <typename Points, typename CentreOf>
    juce::Rectangle<int> Update(const Points& inPoints, CentreOf&& inCentreOf, int inGapSize, float inScale,
                                int inWidth, int inHeight)
    {
        mNewInputs.mCentres.clear();
        for (const auto& point : inPoints)
            mNewInputs.mCentres.push_back(inCentreOf(*point));
        mNewInputs.mGap = std::trunc(static_cast<float>(inGapSize) * inScale);
        mNewInputs.mWidth = inWidth;
        mNewInputs.mHeight = inHeight;
        mNewInputs.mScale = inScale;
        return TakeNewInputs();
    }
    void Draw(juce::Graphics& inGraphics, juce::Colour inColour, float inScale, float inHeight) const;

    const juce::Path& GetLinePath() const;
    const juce::Path& GetFillPath() const;

private:
    struct SInputs
    {
        std::vector<juce::Point<int>> mCentres;
        float mGap = 0.0f;
        float mScale = 0.0f;
        int mWidth = -1;
        int mHeight = -1;
    };

    juce::Rectangle<int> TakeNewInputs();
    // Where paths of the new inputs differ from those of the recorded ones before the glow (empty
    // when they are the same), or nothing when the whole drawing changes.
    std::optional<juce::Rectangle<int>> ChangedArea() const;
    void Build() const;

    SInputs mInputs;
    SInputs mNewInputs;
    mutable bool mStale = false;
    mutable juce::Path mLinePath;
    mutable juce::Path mFillPath;
};

// A point curve editor's scale: its height over the height it was built with, 1 before it had one.
float CurveScale(int inHeight, int inReferenceHeight);
// The side of its new points: the point image's height at that scale (integer division).
int CurvePointSide(int inHeight, int inImageHeight, int inReferenceHeight);
// The even side its points take when it is resized.
int EvenCurvePointSide(int inImageHeight, float inScale);

// The x range of point inIndex among inLast + 1 points in x order, xOf giving a point's x: between
// its neighbours; the first from 0, the last up to inRight, a fixed end at its edge; a lone point
// over the whole range.
template <typename XOf>
juce::Range<int> PointXLimits(int inIndex, int inLast, bool inFirstFixed, bool inLastFixed, int inRight, XOf&& inXOf)
{
    if (inIndex == 0)
        return {0, inFirstFixed ? 0 : (inLast > 0 ? inXOf(1) : inRight)};
    if (inIndex == inLast)
        return {inLastFixed ? inRight : inXOf(inIndex - 1), inRight};
    return {inXOf(inIndex - 1), inXOf(inIndex + 1)};
}

// The point at an index of an editor's owned points, null outside them.
template <typename Points>
auto* PointAt(const Points& inPoints, int inIndex)
{
    return inIndex >= 0 && static_cast<std::size_t>(inIndex) < inPoints.size()
               ? inPoints[static_cast<std::size_t>(inIndex)].get()
               : nullptr;
}

// Each point's index is its place again.
template <typename Points>
void RenumberPoints(Points& ioPoints)
{
    for (std::size_t i = 0; i < ioPoints.size(); ++i)
        ioPoints[i]->SetIndex(static_cast<int>(i));
}

// Takes the points off the editor and deletes them; other children belong to whoever added them.
template <typename Points>
void DeletePoints(juce::Component& ioEditor, Points& ioPoints)
{
    for (auto& point : ioPoints)
        ioEditor.removeChildComponent(point.get());
    ioPoints.clear();
}

// Copies the images a curve editor's points take from the editor: its background image and its
// hover image.
void CopyPointImages(DeclarativeUI::SmartComponent& inEditor, DeclarativeUI::SmartComponent& ioPoint);

// A curve through draggable points, drawn as glowing straight segments over a shaded area: a left
// click on the free area adds a point and drags it, a right click on a point removes it. The first
// and last points always stay.
class BasicCurveEditor : public DeclarativeUI::SmartComponent, public DraggablePoint::Owner
{
public:
    static constexpr std::size_t kDefaultMaxPoints = 32;
    static constexpr int kDefaultPointImageHeight = 50;
    // The widest "gap-size", in pixels.
    static constexpr int kMaxGapSize = 1000;

    BasicCurveEditor(const std::string& inName, bool inSeqXAxisConstraint, bool inFirstXAxisFixed,
                     bool inLastXAxisFixed, int inGapSize);
    ~BasicCurveEditor() override;

    // The element's four attributes, read as the leading integers of their texts.
    struct SAttributes
    {
        bool mSeqXAxisConstraint = false;
        bool mFirstXAxisFixed = false;
        bool mLastXAxisFixed = false;
        int mGapSize = 0;
    };
    static SAttributes ReadAttributes(const rapidxml::xml_node<char>* inNode);

    static BasicCurveEditor* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                    DeclarativeUI::SShared& ioShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;

    void PointDragged(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inPosition,
                      const juce::MouseEvent& inEvent) override;
    void PointPressed(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inPosition,
                      const juce::MouseEvent& inEvent) override;

    // Adds a point centred at (x, y) in x order and answers its index; no limit is applied.
    virtual int AddPoint(float inX, float inY);
    virtual void RemovePoint(int inIndex);
    virtual void UpdateCurve();
    // The rising diagonal: a point at the bottom-left corner and one at the top-right corner.
    virtual void ResetPoints();

    // Moves a point within its neighbours' x and the editor's height.
    void MovePointTo(int inIndex, int inX, int inY);
    void ApplyConstraints();

    std::size_t GetNbPoints() const { return mPoints.size(); }
    DraggablePoint* GetPoint(int inIndex) const;
    const juce::Path& GetLinePath() const { return mCurve.GetLinePath(); }
    const juce::Path& GetFillPath() const { return mCurve.GetFillPath(); }
    int GetReferenceHeight() const { return mReferenceHeight; }
    bool IsSeqXAxisConstrained() const { return mSeqXAxisConstraint; }

protected:
    // Height over the reference height; 1 before the editor was built with a height.
    float Scale() const;
    // The side of a new point: the point image's height at the current height.
    int PointSide() const;
    void DeleteAllPoints();
    void Renumber();

    bool mSeqXAxisConstraint;
    bool mFirstXAxisFixed;
    bool mLastXAxisFixed;
    CurvePaths mCurve;
    int mReferenceHeight = 0;
    int mPointImageHeight = kDefaultPointImageHeight;
    juce::Rectangle<int> mLastBounds;
    int mGapSize;
    int mDraggedIndex = -1;
    std::deque<std::unique_ptr<DraggablePoint>> mPoints;
    std::size_t mMaxPoints = kDefaultMaxPoints;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
