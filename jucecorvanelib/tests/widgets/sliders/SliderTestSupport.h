/*
 * Drives a slider straight through its mouse handlers and records what it does to its parameters.
 * Event, Wheel and Gesture supply the input; ForcedIndexGenerator sits between the slider and the
 * in-memory table, wraps each controller the table creates and passes the calls on. Two records
 * result: the table's list of edits, which EditLog turns into text, and the generator's call log,
 * which also shows where values were written. The table must outlive the generator, and the
 * generator its controllers, because both are held by reference.
 */
#pragma once

// A slider on the in-memory parameter table, with mouse events whose press point and modifiers
// the test chooses, and the edit log of the table as text.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace slidertest {

namespace JCL = Corvane::JuceCorvaneLib;
namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;

inline juce::MouseEvent Event(juce::Component& inComponent, juce::Point<float> inDown, juce::Point<float> inNow,
                              juce::ModifierKeys inMods = juce::ModifierKeys::leftButtonModifier, int inClicks = 1)
{
    return testsupport::gui::MakeDragEvent(inComponent, inDown, inNow, inMods, inClicks);
}

inline juce::MouseWheelDetails Wheel(float inDeltaX, float inDeltaY)
{
    // The empty braces zero the remaining fields, so the reversed, smooth and inertial flags read
    // false and the two deltas are the whole input.
    juce::MouseWheelDetails wheel{};
    wheel.deltaX = inDeltaX;
    wheel.deltaY = inDeltaY;
    return wheel;
}

// "b1 e1 ..." for the begins and ends of edits, in order.
inline std::string EditLog(const DUI::InMemoryParameterTable& inTable)
{
    std::string text;
    // Values do not appear in this text: a begin and an end of 7 followed by a begin of 12 read
    // "b7 e7 b12".
    for (const auto& edit : inTable.GetEdits())
        text += (text.empty() ? "" : " ") + std::string(edit.mBegin ? "b" : "e") + std::to_string(edit.mId);
    return text;
}

// A press, a drag to each point in turn (same modifiers) and a release.
template <typename Slider>
void Gesture(Slider& inSlider, juce::Point<float> inDown, const std::vector<juce::Point<float>>& inPath,
             juce::ModifierKeys inMods = juce::ModifierKeys::leftButtonModifier)
{
    // Each event carries the original press point, not the previous position, so a slider can work
    // out the total travel at every move.
    inSlider.mouseDown(Event(inSlider, inDown, inDown, inMods));
    for (const auto& point : inPath)
        inSlider.mouseDrag(Event(inSlider, inDown, point, inMods));
    // With an empty path the release falls on the press point, which makes a plain click; back()
    // on an empty vector would be undefined.
    const juce::Point<float> last = inPath.empty() ? inDown : inPath.back();
    inSlider.mouseUp(Event(inSlider, inDown, last, inMods));
}

// Controllers of the in-memory table whose discrete index can be forced, so that it may lie
// outside the item list (as a controller whose items fall short of its values would answer).
// They also log the edit calls in order ("b7 v7 e7": begin, value, end of parameter 7).
class ForcedIndexGenerator : public DUI::IParameterControllerGenerator
{
public:
    explicit ForcedIndexGenerator(DUI::InMemoryParameterTable& inTable) : mTable(inTable) {}

    // Zero counts as forced, since GetDiscreteIndex falls back to the table just for negative
    // numbers. It is read at each call, so a change also reaches controllers that already exist.
    int mForcedIndex = -1; // -1: the table's own answer
    std::string mCalls;

    JCL::IParameterController* CreateParameterController(std::uint32_t inParamId, DUI::SmartComponent* inOwner,
                                                         DUI::IViewControlled* inListener) override
    {
        // The wrapper takes over the table's controller and deletes it with itself. The wrapper
        // goes out as a raw pointer, so deleting it falls to the receiver.
        return new Controller(*this, mTable.CreateParameterController(inParamId, inOwner, inListener));
    }
    void RebindParameterController(JCL::IParameterController* inController, std::uint32_t inParamId) override
    {
        // The cast is unchecked: the controller has to be one that this generator created. Just
        // the inner controller is rebound, so the slider keeps the same wrapper object.
        mTable.RebindParameterController(static_cast<Controller*>(inController)->mInner.get(), inParamId);
    }

private:
    // Forwards to the table's controller, with two differences: the discrete index can be forced,
    // and the edit and value calls are logged. SetData goes through unlogged.
    struct Controller : JCL::IParameterController
    {
        Controller(ForcedIndexGenerator& inOwner, JCL::IParameterController* inInner) : mOwner(inOwner), mInner(inInner) {}
        ForcedIndexGenerator& mOwner;
        std::unique_ptr<JCL::IParameterController> mInner;

        float GetValue() override { return mInner->GetValue(); }
        std::pair<const void*, std::uint32_t> GetData() override { return mInner->GetData(); }
        std::string GetDataAsString() override { return mInner->GetDataAsString(); }
        bool IsDefined() override { return mInner->IsDefined(); }
        bool IsDiscrete() override { return mInner->IsDiscrete(); }
        int GetNbDiscreteValues() override { return mInner->GetNbDiscreteValues(); }
        int GetDiscreteIndex() override
        {
            return mOwner.mForcedIndex >= 0 ? mOwner.mForcedIndex : mInner->GetDiscreteIndex();
        }
        bool IsResetable() override { return mInner->IsResetable(); }
        float GetDefaultValue() override { return mInner->GetDefaultValue(); }
        std::uint8_t GetOptionFlag() override { return mInner->GetOptionFlag(); }
        std::uint32_t GetProcessorParamId() override { return mInner->GetProcessorParamId(); }
        std::uint32_t GetParamId() override { return mInner->GetParamId(); }
        const std::string& GetName() override { return mInner->GetName(); }
        std::string GetCurrentName() override { return mInner->GetCurrentName(); }
        std::string GetValueText() override { return mInner->GetValueText(); }
        const std::string& GetUnitText() override { return mInner->GetUnitText(); }
        std::vector<std::string> GetItemNames() override { return mInner->GetItemNames(); }
        std::string GetAuxiliaryName() override { return mInner->GetAuxiliaryName(); }
        const Corvane::MappingTools::Mapping& GetMapping() override { return mInner->GetMapping(); }
        bool IsMidiAssignable() override { return mInner->IsMidiAssignable(); }
        bool IsMappable() override { return mInner->IsMappable(); }
        bool IsAutomatable() override { return mInner->IsAutomatable(); }
        bool GetOptionBit() override { return mInner->GetOptionBit(); }
        bool SetsPresetModified() override { return mInner->SetsPresetModified(); }
        bool IsData() override { return mInner->IsData(); }
        bool BeginEdit() override
        {
            // Logged before the call is passed on and whatever its result, so anything logged as a
            // consequence of the inner call comes after it.
            Log('b');
            return mInner->BeginEdit();
        }
        bool EndEdit() override
        {
            Log('e');
            return mInner->EndEdit();
        }
        void Log(char inWhat)
        {
            // The id is asked for at each entry, so no copy in the wrapper can go stale when the
            // inner controller is rebound.
            mOwner.mCalls += (mOwner.mCalls.empty() ? "" : " ") + std::string(1, inWhat) + std::to_string(GetParamId());
        }
        bool SelectForAssignment(bool inUnassign) override { return mInner->SelectForAssignment(inUnassign); }
        void SetData(const std::pair<const void*, std::uint64_t>& inData, bool inNotify) override
        {
            mInner->SetData(inData, inNotify);
        }
        void SetValue(bool inNotify, float inValue) override
        {
            // Repeated writes of one parameter log once.
            const std::string last = "v" + std::to_string(GetParamId());
            // Compares the tail of the log with "v7" for parameter 7. The size test comes first
            // because the subtraction is unsigned and would wrap on a shorter log. The leading
            // letter keeps 7 from matching the end of "v17". After "b7 v7" another write of 7 adds
            // nothing; after "v7 v9" it is logged again. The write itself is passed on in either
            // case.
            if (mOwner.mCalls.size() < last.size() ||
                mOwner.mCalls.compare(mOwner.mCalls.size() - last.size(), last.size(), last) != 0)
                Log('v');
            mInner->SetValue(inNotify, inValue);
        }
    };

    DUI::InMemoryParameterTable& mTable;
};

} // namespace slidertest
