#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/curves/BasicCurveEditor.h"

#include <deque>
#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// The older point curve editor: points placed by their top-left corners, which range over the
// editor less one point size, so normalised values reach 0 and 1 with the whole point inside.
// A click adds a point without dragging it; a right click on a point removes it.
class DeprecatedBasicCurveEditor : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kDefaultPointImageHeight = 40;

    // A point of the older editor: it reports presses and drags to its editor, which moves it.
    class DeprecatedBasicPoint : public DeclarativeUI::SmartComponent
    {
    public:
        DeprecatedBasicPoint(const std::string& inName, DeprecatedBasicCurveEditor* inEditor, int inIndex);

        void SetIndex(int inIndex) { mIndex = inIndex; }
        int GetIndex() const { return mIndex; }
        bool IsPressed() const { return mPressed; }

        void mouseEnter(const juce::MouseEvent& inEvent) override;
        void mouseExit(const juce::MouseEvent& inEvent) override;
        void mouseDown(const juce::MouseEvent& inEvent) override;
        void mouseDrag(const juce::MouseEvent& inEvent) override;
        void mouseUp(const juce::MouseEvent& inEvent) override;
        void Draw(juce::Graphics& inGraphics) override;

    private:
        juce::Point<int> mDragStart;
        bool mPressed = false;
        DeprecatedBasicCurveEditor* mEditor;
        int mIndex;
    };

    DeprecatedBasicCurveEditor(const std::string& inName, bool inSeqXAxisConstraint, bool inFirstXAxisFixed,
                               bool inLastXAxisFixed, int inGapSize);
    ~DeprecatedBasicCurveEditor() override;

    virtual void PointDragged(int inIndex, const juce::Point<int>& inPosition);
    virtual void PointPressed(int inIndex, const juce::MouseEvent& inEvent);
    // Adds a point at normalised (x, y), y from the top, in x order.
    virtual void AddPoint(float inX, float inY);
    virtual void RemovePoint(int inIndex);
    virtual void UpdateCurve();
    // The rising diagonal: a point in the bottom-left corner and one in the top-right corner.
    virtual void ResetPoints();

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;

    // Moves a point's top-left corner within its neighbours' x and the editor less a point size.
    void MovePointTo(int inIndex, int inX, int inY);

    std::size_t GetNbPoints() const { return mPoints.size(); }
    DeprecatedBasicPoint* GetPoint(int inIndex) const;
    std::size_t GetMaxPoints() const { return mMaxPoints; }
    // Set on construction and by every click that adds a point; the profile browser clears it.
    bool IsChanged() const { return mChanged; }
    void SetChanged(bool inChanged) { mChanged = inChanged; }
    const juce::Path& GetLinePath() const { return mCurve.GetLinePath(); }
    const juce::Path& GetFillPath() const { return mCurve.GetFillPath(); }
    bool IsSeqXAxisConstrained() const { return mSeqXAxisConstraint; }

protected:
    float Scale() const;
    // The point size S: the point image's height at the current height.
    int PointSide() const;
    void DeleteAllPoints();
    void MoveEveryPointOntoItself();

    bool mSeqXAxisConstraint;
    bool mFirstXAxisFixed;
    bool mLastXAxisFixed;
    CurvePaths mCurve;
    int mReferenceHeight = 0;
    int mPointImageHeight = kDefaultPointImageHeight;
    juce::Rectangle<int> mLastBounds;
    int mGapSize;
    bool mChanged = true;
    std::deque<std::unique_ptr<DeprecatedBasicPoint>> mPoints;
    std::size_t mMaxPoints = BasicCurveEditor::kDefaultMaxPoints;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
