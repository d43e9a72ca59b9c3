#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The part of a value plane that a handle widget spans: values to integer pixels over the
// component's size less one, pointer pixels back to values over its whole size.
struct SValueFrame
{
    float mXSpan;
    float mYSpan;
    float mXMin;
    float mYMin;
    float mYMax;

    juce::Point<int> ToPixel(float inX, float inY, int inWidth, int inHeight) const
    {
        return {static_cast<int>(static_cast<float>(inWidth - 1) * (inX - mXMin) / mXSpan + 0.5f),
                static_cast<int>(static_cast<float>(inHeight - 1) * (mYMax - inY) / mYSpan + 0.5f)};
    }
    juce::Point<float> ToValue(juce::Point<int> inPixel, int inWidth, int inHeight) const
    {
        const float width = static_cast<float>(std::max(inWidth, 1));
        const float height = static_cast<float>(std::max(inHeight, 1));
        return {static_cast<float>(inPixel.x) / width * mXSpan + mXMin,
                mYMax - static_cast<float>(inPixel.y) / height * mYSpan};
    }
};

// The parameter positions one handle edits: one or two, kept without allocating (drags ask for
// them on every move).
struct SParameterPositions
{
    std::array<std::size_t, 2> mAt{};
    std::size_t mCount = 0;

    const std::size_t* begin() const { return mAt.data(); }
    const std::size_t* end() const { return mAt.data() + mCount; }
};

// Opens (or closes) the gesture on the parameters a handle edits.
inline void SetEditing(DeclarativeUI::IViewControlled& ioWidget, const std::vector<std::uint32_t>& inIds,
                       const SParameterPositions& inPositions, bool inBegin)
{
    for (const std::size_t position : inPositions)
    {
        IParameterController* controller = ioWidget.GetParameterController(inIds[position]);
        if (inBegin)
            controller->BeginEdit();
        else
            controller->EndEdit();
    }
}

// A handle widget's mouse callback: nothing at all while the widget is disabled, else the body,
// guarded, then the widget's own SmartComponent handling of the event.
template <typename Body, typename OwnHandling>
void OnEnabledMouse(juce::Component& inWidget, const char* inWhat, Body&& inBody, OwnHandling&& inOwnHandling)
{
    if (!inWidget.isEnabled())
        return;
    widgetlog::GuardedFor(inWidget, inWhat, std::forward<Body>(inBody));
    inOwnHandling();
}

// A handle's value after a drag of inMoved value units from where it was pressed: the pointer's
// movement divided by the precision (negative precisions follow the pointer), kept in [0, 1].
inline float DraggedValue(float inReference, float inMoved, std::int32_t inPrecision)
{
    return std::clamp(inReference - inMoved / static_cast<float>(inPrecision), 0.0f, 1.0f);
}

// What the handle widgets' factories share: their mouse precisions, read as the leading integer of
// the text and refused when 0 (every drag divides by them), and their parameter count, refused when
// short of the entries they read.
std::int32_t ReadMousePrecision(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                                const char* inName, std::int32_t inDefault);
void RequireParameterCount(const std::vector<std::uint32_t>& inIds, std::size_t inNeeded, const char* inElement);

} // namespace JuceCorvaneLib
} // namespace Corvane
