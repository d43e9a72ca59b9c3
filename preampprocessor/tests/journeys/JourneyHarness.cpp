/*
 * Puts up one plug-in instance with its editor for each test, acts on it through pointer events,
 * and reads back what it shows and holds. One run loop serves the test context, the editor's frame
 * and the waits made here. An instance goes up as controller, component, optional restore, editor,
 * and comes down from the editor backwards. In between, a title is resolved to a component, the
 * component to window coordinates, and pointer events are sent there; the run loop then has to
 * turn before a test reads the result.
 */
#include "preampprocessor/tests/journeys/JourneyHarness.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "jucecorvanelib/src/widgets/general/EditorTooltipWindow.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <chrono>
#include <fstream>
#include <iterator>

namespace Journeys {

using namespace Steinberg;

// The folder is declared first in the class, so it exists before the four variables name it, and
// the variables' guards are destroyed before the folder is.
PrivateHome::PrivateHome()
    : mHome("HOME", mFolder.Path()),
      mConfig("XDG_CONFIG_HOME", mFolder / "config"),
      mData("XDG_DATA_HOME", mFolder / "data"),
      mCache("XDG_CACHE_HOME", mFolder / "cache")
{
    // The product's resources read the data folder once: remade under this home, not an earlier journey's.
    Corvane::Resources::deleteInstance();
}

std::string FileText(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    // A file that did not open gives an iterator already at its end, so the result is an empty
    // string, the same as for an empty file.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

namespace {

// The first component of the tree under inRoot, depth first, that inMatch accepts.
juce::Component* FindIn(juce::Component& inRoot, const std::function<bool(juce::Component&)>& inMatch)
{
    // The root is tested before its children, so a caller that wants only what lies inside it must
    // reject the root in inMatch.
    if (inMatch(inRoot))
        return &inRoot;
    for (juce::Component* child : inRoot.getChildren())
        if (juce::Component* found = FindIn(*child, inMatch))
            return found;
    return nullptr;
}

} // namespace

void EditorJourney::SetUp()
{
    // A fatal failure here skips the test body, but gtest still calls TearDown, so the closing
    // functions must cope with a controller and an editor that were never made.
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    PluginTest::UseBundleResourcesAndScreen();
    mLoop = owned(new Vst3TestHost::RunLoop());
    mContext = std::make_unique<Vst3TestHost::TestHostContext>("journeys", mLoop);
    OpenInstance({});
}

void EditorJourney::TearDown()
{
    CloseInstance();
    // Cleared only once the editor is gone, so that the next test in this process starts without
    // this one's provider.
    Corvane::JuceCorvaneLib::DisplayInfo::SetProvider({});
}

void EditorJourney::OpenInstance(const std::function<void()>& inRestore)
{
    mController = owned(new PluginTest::ProductController);
    // The controller is already stored when this fails, so CloseInstance still terminates and
    // releases it.
    ASSERT_EQ(mController->initialize(mContext.get()), kResultOk);
    ASSERT_NO_FATAL_FAILURE(AttachComponent());
    // SetUp passes an empty function, and calling one would throw. The restore runs before the
    // editor opens, so the editor is first drawn with the restored values.
    if (inRestore)
    {
        ASSERT_NO_FATAL_FAILURE(inRestore());
    }
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
}

void EditorJourney::OpenEditor()
{
    Vst3TestHost::EditorWindow::Options options;
    options.mFrameRunLoop = mLoop.get();
    mEditor = std::make_unique<Vst3TestHost::EditorWindow>(*mController, options);
    ASSERT_TRUE(mEditor->Open()) << mEditor->GetLastError();
    // The window cannot draw while this thread merely sleeps, so the wait is handed a function
    // that runs the loop.
    ASSERT_TRUE(mEditor->WaitUntilDrawn([&](int inMs) { mLoop->RunFor(inMs); }, kWaitMs));
    ASSERT_TRUE(Settle());
    mMouse = std::make_unique<PluginTest::FakeMouse>(*mEditor, PluginTest::InputTakenBy(*mLoop));
    mKeys = std::make_unique<PluginTest::FakeKeys>(*mEditor, PluginTest::InputTakenBy(*mLoop));
}

void EditorJourney::CloseEditor()
{
    // The fake input devices were made on the editor window, so they go first. Each step also
    // accepts an editor that never opened, which lets TearDown follow a failed SetUp.
    mKeys.reset();
    mMouse.reset();
    if (mEditor)
        mEditor->Close();
    mEditor.reset();
}

void EditorJourney::ReopenEditor()
{
    CloseEditor();
    // The loop runs between the two editors, so timers left over from closing the first have fired
    // before the second is built.
    ASSERT_TRUE(Settle());
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
}

void EditorJourney::CloseInstance()
{
    CloseEditor();
    DetachComponent();
    if (mController)
        mController->terminate();
    mController = nullptr;
}

void EditorJourney::ReopenInstance(const std::function<void()>& inRestore)
{
    // The loop, the context and the private home stay, so files the old instance wrote are there
    // for the new one.
    CloseInstance();
    OpenInstance(inRestore);
}

juce::Component* EditorJourney::Find(const std::string& inTitle) const
{
    // There is no view component without an open editor; the answer is then null, and the UI
    // builder is not asked.
    juce::Component* root = mController->GetViewComp();
    if (!root)
        return nullptr;
    if (juce::Component* built = mController->GetUIBuilder(0).GetComponent(inTitle))
        return built;
    // A part that a composite element builds inside itself (a toolbar's buttons) is named by its title.
    return FindIn(*root, [&](juce::Component& inComponent) { return inComponent.getName() == juce::String(inTitle); });
}

juce::Rectangle<int> EditorJourney::BoundsInWindow(const juce::Component& inComponent) const
{
    // False as well when a parent is hidden, not just the component itself.
    if (!inComponent.isShowing())
        return {};
    // The editor's top component fills the plug-in's window at the host window's corner: no
    // question to the X server on JUCE's connection (which would leave its events unread).
    juce::Component* top = inComponent.getTopLevelComponent();
    return top->getLocalArea(&inComponent, inComponent.getLocalBounds());
}

juce::Rectangle<int> EditorJourney::BoundsOf(const std::string& inTitle) const
{
    const juce::Component* component = Find(inTitle);
    // ASSERT cannot be used in a function that returns a value, so the test goes on after this
    // failure with an empty rectangle, whose centre is (0, 0).
    EXPECT_NE(component, nullptr) << "no control \"" << inTitle << "\" in the editor";
    return component ? BoundsInWindow(*component) : juce::Rectangle<int>();
}

juce::Component* EditorJourney::FindPart(juce::Component& inControl, const std::string& inName)
{
    return FindIn(inControl, [&](juce::Component& inComponent) {
        // FindIn starts with the control itself, which may bear the same name as the part and
        // would otherwise be returned in its place.
        return &inComponent != &inControl && inComponent.getName() == juce::String(inName);
    });
}

std::string EditorJourney::TextOf(const juce::Component& inComponent)
{
    const auto* element = dynamic_cast<const Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent*>(&inComponent);
    return element ? element->GetText() : std::string();
}

juce::Component* EditorJourney::FindMenuItem(const std::string& inText) const
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        juce::Component* window = desktop.getComponent(i);
        if (!window->isShowing())
            continue;
        // A menu item's accessible title is its text.
        if (juce::Component* item = FindIn(*window, [&](juce::Component& inComponent) {
                juce::AccessibilityHandler* handler = inComponent.getAccessibilityHandler();
                // The role keeps out a button or label that happens to have the same text as the
                // menu item.
                return handler && handler->getRole() == juce::AccessibilityRole::menuItem &&
                       handler->getTitle() == juce::String(inText);
            }))
            return item;
    }
    return nullptr;
}

void EditorJourney::MoveTo(juce::Point<int> inPoint)
{
    mMouse->MoveToPixel(inPoint.x, inPoint.y);
}

void EditorJourney::Hover(const std::string& inTitle)
{
    const juce::Rectangle<int> bounds = BoundsOf(inTitle);
    // For a control at (100, 50) of 40 by 40 pixels the pointer first goes to (98, 48), outside
    // the corner, then rests at (120, 70), or at (121, 70) when the last press was on the centre.
    MoveTo(bounds.getTopLeft() - juce::Point<int>(2, 2));
    // JUCE shows no tooltip on the spot of the last press, which outlives the editor that took it.
    int originX = 0;
    int originY = 0;
    mEditor->GetWindowOrigin(originX, originY);
    // JUCE reports the press in screen coordinates, while bounds are in window ones: with the
    // window at (300, 200), a press at (420, 270) becomes (120, 70).
    const juce::Point<int> lastPress =
        juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownPosition().roundToInt() -
        juce::Point<int>(originX, originY);
    juce::Point<int> rest = bounds.getCentre();
    if (rest == lastPress)
        rest += juce::Point<int>(1, 0);
    MoveTo(rest);
}

void EditorJourney::Click(juce::Point<int> inPoint, unsigned int inButton)
{
    MoveTo(inPoint);
    mMouse->Button(true, inButton);
    mMouse->Button(false, inButton);
}

void EditorJourney::DoubleClick(juce::Point<int> inPoint)
{
    Click(inPoint);
    // The pointer is not moved between the two clicks, because JUCE counts a double click only for
    // presses close together in place and time.
    mMouse->Button(true);
    mMouse->Button(false);
}

void EditorJourney::Wheel(int inSteps)
{
    mMouse->Wheel(inSteps);
}

void EditorJourney::Press()
{
    mMouse->Button(true);
}

void EditorJourney::Release()
{
    mMouse->Button(false);
}

void EditorJourney::Drag(juce::Point<int> inFrom, juce::Point<int> inDelta, int inSteps)
{
    MoveTo(inFrom);
    Press();
    // Multiplying before dividing keeps small drags alive and ends exactly on inDelta: -40 in 8
    // steps goes -5, -10 and so on to -40, and 3 in 8 steps starts at 0 but still ends at 3.
    for (int step = 1; step <= inSteps; ++step)
        MoveTo(inFrom + inDelta * step / inSteps);
    Release();
}

bool EditorJourney::ClickMenuItem(const std::string& inText)
{
    juce::Component* item = nullptr;
    if (!WaitFor([&] { return (item = FindMenuItem(inText)) != nullptr; }))
        return false;
    // Taken after the item was found, so never earlier than the menu appeared; the guard time can
    // only come out longer, not shorter.
    const auto shown = std::chrono::steady_clock::now();
    juce::Point<int> centre;
    // A menu drawn inside the editor shares its top-level component, so its place is found as for
    // a control; any other menu needs the window's origin taken off its screen position.
    if (item->getTopLevelComponent() == mController->GetViewComp()->getTopLevelComponent())
    {
        centre = BoundsInWindow(*item).getCentre();
    }
    else
    {
        // A menu of its own on the desktop is at its own place on the screen.
        int originX = 0;
        int originY = 0;
        mEditor->GetWindowOrigin(originX, originY);
        centre = item->getScreenBounds().getCentre() - juce::Point<int>(originX, originY);
    }
    // The menu may close and delete its items while the loop runs. The pointer then turns null,
    // and the wait below ends in false rather than reading a dead component.
    const juce::Component::SafePointer<juce::Component> watched(item);
    MoveTo(centre);
    // The menu lights the item under the pointer on its own timer, and a release in a menu's
    // first 250 ms is taken for the end of the click that opened it: the hand waits for both.
    if (!WaitFor([&] {
            juce::AccessibilityHandler* handler = watched ? watched->getAccessibilityHandler() : nullptr;
            return handler && handler->hasFocus(false) &&
                   std::chrono::steady_clock::now() > shown + std::chrono::milliseconds(kMenuGuardMs);
        }))
        return false;
    mMouse->Button(true);
    mMouse->Button(false);
    // True means that the click was sent; what the item does shows only after the loop has run
    // again.
    return true;
}

std::uint32_t EditorJourney::IdOf(const std::string& inParameter) const
{
    std::uint32_t id = 0;
    EXPECT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, inParameter, id)) << "no parameter " << inParameter;
    return id;
}

double EditorJourney::Value(const std::string& inParameter) const
{
    const std::uint32_t id = IdOf(inParameter);
    // The editor's own parameters (learn mode, GUI size) are no host's business.
    return Corvane::WrapperLib::InternalParamIds::IsInternalParam(id) ? mController->GetVstParameterValue(id)
                                                                      : mController->getParamNormalized(id);
}

double EditorJourney::DefaultValue(const std::string& inParameter) const
{
    const Vst::ParamID id = IdOf(inParameter);
    for (int32 i = 0; i < mController->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        // Only parameters the controller lists for the host can match, so asking for an internal
        // one it does not list ends in the failure below.
        if (mController->getParameterInfo(i, info) == kResultOk && info.id == id)
            return info.defaultNormalizedValue;
    }
    ADD_FAILURE() << "the host does not see " << inParameter;
    // Outside the normalised range of 0 to 1, so it cannot pass for a real default.
    return -1.0;
}

const juce::TooltipWindow* EditorJourney::ShownTooltip() const
{
    const auto isShownTooltip = [](juce::Component& inComponent) {
        // A tooltip window can exist without a tip in it, so its presence alone is not enough: it
        // must be showing and have an area.
        return dynamic_cast<juce::TooltipWindow*>(&inComponent) != nullptr && inComponent.isShowing() &&
               !inComponent.getBounds().isEmpty();
    };
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (juce::Component* found = FindIn(*desktop.getComponent(i), isShownTooltip))
            return static_cast<juce::TooltipWindow*>(found);
    return nullptr;
}

std::string EditorJourney::ShownTooltipText() const
{
    // The cast gives null both when no tooltip shows and when the one shown is of another class,
    // so an empty text does not prove that the screen has none.
    const auto* tooltip = dynamic_cast<const Corvane::JuceCorvaneLib::EditorTooltipWindow*>(ShownTooltip());
    return tooltip ? tooltip->GetShownText().toStdString() : std::string();
}

std::vector<unsigned long> EditorJourney::Pixels(const juce::Rectangle<int>& inArea) const
{
    return mEditor->GetPixels(inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight());
}

juce::Rectangle<int> EditorJourney::WindowSize() const
{
    const ViewRect size = mEditor->GetWindowSize();
    // Placed at (0, 0), so it can be compared directly with the rectangles BoundsOf returns or
    // passed to Pixels for the whole window.
    return {0, 0, size.getWidth(), size.getHeight()};
}

bool EditorJourney::SendController(int inController, int inChannel, double inValue)
{
    Vst3TestHost::ControllerChange change;
    change.mChannel = static_cast<int16>(inChannel);
    change.mController = static_cast<Vst::CtrlNumber>(inController);
    change.mValue = inValue;
    return Vst3TestHost::SendControllerChange(*mController, change);
}

bool EditorJourney::WaitFor(const std::function<bool()>& inDone, int inMaxMs)
{
    return mLoop->RunUntil(inDone, inMaxMs);
}

bool EditorJourney::Settle()
{
    // False when some timer has not fired within kWaitMs. It promises nothing about a particular
    // value, for which a test uses WaitFor.
    return mLoop->RunUntilEveryTimerFired(kWaitMs);
}

} // namespace Journeys
