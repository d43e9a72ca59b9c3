// The edit controller's editor: the GUI built once into a root view that every plug view re-parents,
// the plug view handed to the host, and the host's notifications about it.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/ModulePath.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/GUI/SamplesManager.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST2/NKSHostNotifier.h"
#include "wrapperlib/src/VST3/EntryLog.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace DUI = JuceCorvaneLib::DeclarativeUI;

namespace {

constexpr const char* kInitCategory = "init";
constexpr const char* kExitCategory = "exit";
constexpr const char* kGuiCategory = "gui";
constexpr const char* kInternalCategory = "internal";
constexpr const char* kDescriptionCategory = "description";
constexpr const char* kGuiSizeName = "GUI Size";
constexpr const char* kViewCompName = "JUCED_VIEW_COMP";
// The builder's flag word: parameter names are checked.
constexpr std::uint64_t kBuilderFlags = DUI::UIBuilder::kOptionCheckParameters;
constexpr int kKeyColourRefreshMs = 500;

// A VST2 host that shows the plug-in's key colours; such a host also drives the view's size.
bool ShowsKeyColours(NKSHostNotifier* inNotifier)
{
    return inNotifier && inNotifier->HostSupportsNKSCallbacks();
}

} // namespace

class BaseController::NKSColorUpdaterTimer final : public juce::Timer
{
public:
    explicit NKSColorUpdaterTimer(BaseController& inController) : mController(inController) {}
    ~NKSColorUpdaterTimer() override { stopTimer(); }

    void timerCallback() override
    {
        stopTimer();
        JuceCorvaneLib::widgetlog::Guarded("BaseController", "key colour refresh", [&] {
            Lock lock(mController.mLock);
            mController.RefreshParamListeners(0);
        });
    }

private:
    BaseController& mController;
};

void BaseController::NKSColorUpdaterTimerDeleter::operator()(NKSColorUpdaterTimer* inTimer) const
{
    delete inTimer;
}

IPlugView* PLUGIN_API BaseController::createView(FIDString /*inName*/)
{
    IPlugView* result = nullptr;
    const auto work = [&] {
        try
        {
            if (JucedBaseView* view = CreateView())
                result = static_cast<EditorView*>(view);
        }
        catch (const std::exception& e)
        {
            wlog::Log(kInternalCategory, kLogError, "exception caught when creating view :", e.what());
        }
        catch (...)
        {
            wlog::Log(kInternalCategory, kLogError, "non std exception caught when creating view");
        }
    };
    // Components belong to JUCE's message thread.
    if (!MessageThread::RunAndWait(work))
        wlog::Log(kGuiCategory, kLogError, "gui not loaded: no message thread");
    return result;
}

JucedBaseView* BaseController::CreateView()
{
    WRAPPER_ENTRY_LOG(kInitCategory, "createView");
    if (!mIsInitialized)
    {
        wlog::Log(kGuiCategory, kLogError, "gui not loaded: the controller is not initialized");
        return nullptr;
    }
    // The root view and the builder are shared: a second view would take them from the first.
    if (mPlugView)
    {
        wlog::Log(kGuiCategory, kLogError, "gui not loaded: an editor view is open already");
        return nullptr;
    }
    const bool built = (mViewComp && mSlots[0].mUIBuilder) ? true : BuildGUI(false);
    try
    {
        const ViewRect rect(0, 0, mViewComp->getWidth(), mViewComp->getHeight());
        mPlugView = new JucedBaseView(this, rect, mSlots[0].mUIBuilder.get(), mViewComp.get(), built);
        mViewComp->SetParentView(mPlugView);
        RefreshParamListeners(0);
        float stored = 0.0f;
        if (!mPreferences.GetValue(kGuiSizeName, stored))
            mSlots[0].mUIBuilder->SetResolutionForMainDisplay();
        if (ShowsKeyColours(mNKSHostNotifier))
        {
            mNKSColorUpdaterTimer.reset(new NKSColorUpdaterTimer(*this));
            mNKSColorUpdaterTimer->startTimer(kKeyColourRefreshMs);
        }
    }
    catch (const std::exception& e)
    {
        wlog::Log(kInternalCategory, kLogError, "exception caught when creating view :", e.what());
    }
    catch (...)
    {
        wlog::Log(kInternalCategory, kLogError, "non std exception caught when creating view");
    }
    if (!mPlugView)
    {
        wlog::Log(kGuiCategory, kLogError, "gui not loaded");
        return nullptr;
    }
    wlog::Log(kInitCategory, kLogDebug, "Out : ", wlog::BaseName(__FILE__), ":", __LINE__, " [ createView ] ");
    return mPlugView;
}

bool BaseController::BuildGUI(bool inRecordUsedComponents)
{
    // The browser's model forgets the screen and panels of the GUI about to be replaced (a rebuild
    // of the view, or a first build), so nothing reaches components that go.
    if (mPresetManager && mPresetManager->HasPresetBrowserController())
        mPresetManager->GetPresetBrowserController().SetBrowserInitialised(false);
    AcquireJuceGui();
    CreateViewComp();
    CreateUIBuilder(0, std::string(), mViewComp.get());
    JucedUIBuilder& builder = GetUIBuilder(0);
    if (ShowsKeyColours(mNKSHostNotifier))
        builder.SetIsHosted(true);

    std::string path = mGUIXML;
    if (path.empty())
    {
        const std::string name = BaseNameOf(ProductNameFromModulePath(GetDyLibFullPath())) + "_gui.xml";
        std::string folder;
        if (Resources::getInstance()->FindFile(name, folder, false))
            path = folder + name;
        else
            wlog::Log(kDescriptionCategory, kLogError, "[XML] File not found ", name);
    }

    const std::uint64_t flags = kBuilderFlags | (inRecordUsedComponents ? DUI::UIBuilder::kOptionRecordUsedComponents : 0);
    builder.mOptions = flags;
    // Parameter names of the description must exist: no name is read as a number.
    builder.GetShared().mStrictParamIds = true;
    builder.GetShared().mRecordUsedComponents = inRecordUsedComponents;
    mViewComp->SetOptions(flags);
    for (const auto& entry : builder.GetComponents())
        if (entry.second)
            entry.second->SetOptions(flags);
    builder.SetSamplesManager(mSlots[0].mSamplesManager.get());

    wlog::Log(kInitCategory, kLogNotice, "[GUI] building the GUI from ", path);
    const bool built = builder.BuildUI(path, "", true);
    if (!built)
        wlog::Log(kGuiCategory, kLogError, "[GUI] the GUI description did not build: ", builder.GetLastError());

    if (mPlugView)
    {
        // Rebuilt under an open view: it takes the new builder and root view.
        mPlugView->SetUIBuilder(&builder);
        mPlugView->SetView(mViewComp.get());
        mViewComp->SetParentView(mPlugView);
        RefreshParamListeners(0);
        mPlugView->setTopLeftPosition(0, 0);
    }
    mViewComp->NotifyGuiLoaded();
    // The description's missing-sample pop-up watches the samples managers of every slot.
    if (auto* popup = dynamic_cast<JuceCorvaneLib::SampleMissingPopup*>(builder.GetShared().mSampleMissingPopup))
        for (SlotData& slot : mSlots)
            if (slot.mSamplesManager)
            {
                popup->AddSamplesManager(slot.mSamplesManager.get());
                slot.mSamplesManager->RefreshListeners();
            }
    return built;
}

void BaseController::CreateViewComp()
{
    auto view = std::make_unique<JucedViewComp>(kViewCompName);
    // A rebuild under an open view: the view lets go of what is replaced. The old builder's
    // actions reach into the old root view: the builder goes first.
    if (mPlugView)
    {
        mPlugView->SetView(nullptr);
        mPlugView->SetUIBuilder(nullptr);
    }
    mSlots[0].mUIBuilder.reset();
    mViewComp = std::move(view);
}

void BaseController::CreateUIBuilder(std::uint32_t inSlot, const std::string& /*inProductName*/,
                                     DUI::SmartComponent* inViewComp)
{
    InstallUIBuilder(inSlot, MakeUIBuilder<JucedUIBuilder>(inSlot, inViewComp));
}

void BaseController::InstallUIBuilder(std::uint32_t inSlot, std::unique_ptr<JucedUIBuilder> inBuilder)
{
    if (inSlot >= kSlotCount)
        throw std::out_of_range("No UI builder slot " + std::to_string(inSlot));
    std::swap(mSlots[inSlot].mUIBuilder, inBuilder);
}

JucedUIBuilder& BaseController::GetUIBuilder(std::uint32_t inSlot)
{
    if (inSlot >= kSlotCount || !mSlots[inSlot].mUIBuilder)
        throw std::runtime_error("No UI builder available for this slot idx: " + std::to_string(inSlot));
    return *mSlots[inSlot].mUIBuilder;
}

JuceCorvaneLib::IPresetManager& BaseController::GetPresetManagerForBuilder()
{
    if (!mPresetManager)
        throw std::bad_cast();
    return *mPresetManager;
}

void BaseController::RefreshParamListeners(std::uint32_t inSlot)
{
    if (inSlot >= kSlotCount)
        return;
    auto refresh = [this](BaseParameter& ioParam) {
        if (!GetDescriptor(ioParam.GetId()).HasFlag(ParamFlags::kIgnoreOnLoad))
            ioParam.NotifyListeners(ChangeReason::kController);
    };
    if (inSlot == 0)
    {
        for (int32 i = 0; i < parameters.getParameterCount(); ++i)
            if (auto* param = dynamic_cast<VstParam*>(parameters.getParameterByIndex(i)))
                refresh(*param);
        mMidiHelpers.ForEach(refresh);
    }
    else
    {
        for (const auto& param : mSlots[inSlot].mVstParameters)
            refresh(*param);
    }
    for (const auto& param : mSlots[inSlot].mInternalParameters)
        refresh(*param);
}

void BaseController::ApplyGuiSize(float inValue)
{
    JucedUIBuilder* builder = mSlots[0].mUIBuilder.get();
    if (!builder)
        return;
    const std::list<DUI::SResolution> resolutions = builder->GetResolutionNames();
    if (resolutions.empty())
        return;
    const int count = static_cast<int>(resolutions.size());
    const int index = std::clamp(static_cast<int>(inValue * static_cast<float>(count)), 0, count - 1);
    const DUI::SResolution& resolution = *std::next(resolutions.begin(), index);
    const std::string name = resolution.name;
    const auto apply = [this, builder, name] {
        builder->SetResolution(name);
        if (mPlugView)
            mPlugView->PropagateToChildren();
    };
    if (!mPlugView || !mViewComp)
    {
        apply();
        return;
    }
    // The host is asked first and the editor takes the size when the host gives it. A host that
    // refuses keeps the size and scale: the size parameter goes back to them.
    const int height = std::min(resolution.height, mViewComp->GetHeightToScreenBottom()) + mPlugView->GetToolbarHeight();
    if (!mPlugView->RequestSize(resolution.width, height, apply))
    {
        const std::string kept = builder->GetCurrentResolution();
        builder->SetResolution(kept);
    }
}

void BaseController::ApplyAntiAliasing(float inValue)
{
    if (inValue >= 0.5f && mViewComp)
        mViewComp->SetMultisampling(true);
}

void BaseController::editorAttached(EditorView* /*inView*/)
{
    wlog::Log(kInitCategory, kLogDebug, "In : ", wlog::BaseName(__FILE__), ":", __LINE__, " [ editorAttached ] ");
}

void BaseController::editorRemoved(EditorView* /*inView*/)
{
    wlog::Log(kExitCategory, kLogDebug, "In : ", wlog::BaseName(__FILE__), ":", __LINE__, " [ editorRemoved ] ");
}

void BaseController::editorDestroyed(EditorView* inView)
{
    wlog::Log(kExitCategory, kLogDebug, "In : ", wlog::BaseName(__FILE__), ":", __LINE__, " [ editorDestroyed ] ");
    if (!inView)
    {
        wlog::Log(kGuiCategory, kLogError, "inView is null");
        return;
    }
    if (!mPlugView)
    {
        wlog::Log(kGuiCategory, kLogError, "mPlugView already destroyed and null");
        return;
    }
    // Only the view this controller handed out; another view's end changes nothing here.
    if (inView != static_cast<EditorView*>(mPlugView))
    {
        wlog::Log(kGuiCategory, kLogError, "editorDestroyed for a view that is not the open one");
        return;
    }
    mPlugView = nullptr;
    if (mViewComp)
        mViewComp->SetParentView(nullptr);
    wlog::Log(kExitCategory, kLogDebug, "Out : ", wlog::BaseName(__FILE__), ":", __LINE__, " [ editorDestroyed ] ");
}

tresult PLUGIN_API BaseController::openAboutBox(TBool inOnlyCheck)
{
    if (inOnlyCheck)
        return kResultOk;
    MessageThread::RunAndWait([this] {
        try
        {
            if (mPlugView)
                mPlugView->OpenAboutBox();
        }
        catch (const std::exception& e)
        {
            wlog::Log(kGuiCategory, kLogError, "openAboutBox: ", e.what());
        }
    });
    return kResultOk;
}

void BaseController::ReleaseEditor()
{
    const auto work = [this] {
        // The host may still hold the view: it stays, empty, until the host releases it. Its
        // frame's run loop keeps serving as JUCE's message thread until the components are gone.
        std::unique_ptr<MessageThreadAttachment> frameRunLoop;
        if (mPlugView)
        {
            frameRunLoop = mPlugView->ReleaseController();
            mPlugView = nullptr;
        }
        mNKSColorUpdaterTimer.reset();
        for (std::uint32_t slot = kSlotCount; slot-- > 0;)
            mSlots[slot].mUIBuilder.reset();
        mViewComp.reset();
    };
    if (!MessageThread::RunAndWait(work))
        work();
}

} // namespace WrapperLib
} // namespace Corvane
