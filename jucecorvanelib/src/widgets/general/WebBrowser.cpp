#include "jucecorvanelib/src/widgets/general/WebBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <utility>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

bool HasScheme(const std::string& inUrl, const char* inScheme)
{
    return juce::URL(ToJuceString(inUrl)).getScheme().equalsIgnoreCase(inScheme);
}

void LogRefused(const std::string& inUrl)
{
    CLog::getInstance()->buildLog("gui", kLogError, "[WebBrowser] Refused url ", inUrl, ": only https and file pages load");
}

// The page the browser's process shows before it is sent anywhere.
constexpr const char* kBlankPage = "about:blank";

// How often a starting page view is looked at.
constexpr int kStartPollMs = 20;

// Looked at without reaping, so that JUCE's own wait for it still finds it.
bool HasEnded(pid_t inProcess)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(inProcess), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == inProcess;
}

} // namespace

PageProcessLaunch::PageProcessLaunch()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        pthread_atfork(nullptr, &InParent, &InChild);
        // JUCE opens GTK and WebKit in the host too and closes them when it shuts down, while
        // threads they started there still run their code: they stay loaded for the process's life.
        for (const char* library : {"libgtk-3.so", "libwebkit2gtk-4.0.so"})
            dlopen(library, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    });
    if (pipe2(mPidPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        mPidPipe[0] = mPidPipe[1] = -1;
    sPidPipe[0] = mPidPipe[0];
    sPidPipe[1] = mPidPipe[1];
    sParent = getpid();
    sForkingThread = pthread_self();
    sForked.store(false);
    sArmed.store(true, std::memory_order_release);
    mWatch = std::thread([this] { Watch(); });
    // The fork follows at once: a watch still starting (allocating its stack and its state) could
    // hold a lock of the allocator that the child copies and then waits for without end.
    std::unique_lock<std::mutex> lock(mMutex);
    mStateChanged.wait(lock, [this] { return mWatching; });
}

PageProcessLaunch::~PageProcessLaunch()
{
    Disarm();
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mDone = true;
    }
    mStateChanged.notify_one();
    mWatch.join();
    for (int& end : mPidPipe)
        if (end >= 0)
            close(std::exchange(end, -1));
}

void PageProcessLaunch::Disarm()
{
    if (!sArmed.exchange(false, std::memory_order_acq_rel))
        return;
    const std::lock_guard<std::mutex> lock(mMutex);
    mForked = sForked.exchange(false);
}

void PageProcessLaunch::SetStartLimit(int inMs)
{
    sStartLimitMs.store(inMs);
}

bool PageProcessLaunch::EndedAHungStart()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mEndedAHungStart;
}

pid_t PageProcessLaunch::Child()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mForked && mChild == 0 && mPidPipe[0] >= 0)
    {
        // The child writes its pid first thing.
        pollfd written{mPidPipe[0], POLLIN, 0};
        poll(&written, 1, sStartLimitMs.load());
    }
    return ReadChild();
}

pid_t PageProcessLaunch::ReadChild()
{
    pid_t child = 0;
    if (mChild == 0 && mPidPipe[0] >= 0 && read(mPidPipe[0], &child, sizeof child) == static_cast<ssize_t>(sizeof child))
        mChild = child;
    return mChild;
}

void PageProcessLaunch::Watch()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mWatching = true;
    mStateChanged.notify_one();
    if (mStateChanged.wait_for(lock, std::chrono::milliseconds(sStartLimitMs.load()), [this] { return mDone; }))
        return;
    if (const pid_t child = ReadChild())
    {
        CLog::getInstance()->buildLog("gui", kLogError, "[WebBrowser] The page's process ", static_cast<long>(child),
                                      " did not show its window within ", sStartLimitMs.load(), " ms: ended");
        kill(child, SIGKILL);
        mEndedAHungStart = true;
    }
}

void PageProcessLaunch::InParent()
{
    if (sArmed.load(std::memory_order_acquire) && pthread_equal(pthread_self(), sForkingThread))
        sForked.store(true);
}

void PageProcessLaunch::InChild()
{
    if (!sArmed.load(std::memory_order_acquire) || !pthread_equal(pthread_self(), sForkingThread))
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != sParent) // the host ended before the line above
        _exit(0);
    const pid_t self = getpid();
    if (write(sPidPipe[1], &self, sizeof self) != static_cast<ssize_t>(sizeof self))
        _exit(0);
    close(sPidPipe[0]);
    close(sPidPipe[1]);
    // Registered last, so it runs first: nothing of the host's runs at the child's exit.
    std::atexit(&EndNow);
    // JUCE ends a page's process that does not quit at once with SIGTERM, then waits for an exit:
    // a process that the signal ended instead would keep it waiting without end.
    struct sigaction end{};
    end.sa_handler = &EndOnSignal;
    sigaction(SIGTERM, &end, nullptr);
}

void PageProcessLaunch::EndNow()
{
    _exit(0);
}

void PageProcessLaunch::EndOnSignal(int)
{
    _exit(0);
}

CorvaneWebBrowserComponent::CorvaneWebBrowserComponent(WebBrowser* inOwner, const PageProcessLaunch&)
    : juce::WebBrowserComponent(juce::WebBrowserComponent::Options{}), mOwner(inOwner)
{
}

bool CorvaneWebBrowserComponent::IsLoadable(const std::string& inUrl)
{
    return HasScheme(inUrl, "https") || HasScheme(inUrl, "file");
}

bool CorvaneWebBrowserComponent::pageAboutToLoad(const juce::String& inUrl)
{
    const std::string url = inUrl.toStdString();
    if (url == kBlankPage)
        return true;
    CLog::getInstance()->buildLog("gui", kLogError, "[WebBrowser] Trying to load url ", url);
    if (!IsLoadable(url))
    {
        LogRefused(url);
        return false;
    }
    mLoading = true;
    if (mOwner)
        mOwner->AnnounceLoad(url);
    return true;
}

void CorvaneWebBrowserComponent::pageFinishedLoading(const juce::String&)
{
    mLoading = false;
}

bool CorvaneWebBrowserComponent::pageLoadHadNetworkError(const juce::String& inError)
{
    CLog::getInstance()->buildLog("gui", kLogError, "[WebBrowser] Page load failed: ", inError.toStdString());
    mLoading = false;
    return false; // no error page of the toolkit's
}

// Follows the element's parents and their window: the page view ends while the host's window
// that it is embedded in still exists.
class WebBrowser::WindowWatch : public juce::ComponentMovementWatcher
{
public:
    explicit WindowWatch(WebBrowser& inOwner) : juce::ComponentMovementWatcher(&inOwner), mOwner(inOwner) {}

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override { Refresh("window"); }
    void componentVisibilityChanged() override { Refresh("parent shown or hidden"); }

private:
    void Refresh(const char* inWhat)
    {
        widgetlog::Guarded(mOwner.getName().toStdString(), inWhat, [&] { mOwner.Refresh(); });
    }

    WebBrowser& mOwner;
};

WebBrowser::WebBrowser(const std::string& inName) : SmartComponent(inName)
{
    SetBackgroundColour(juce::Colours::white);
    SetText("Loading...");
    mNewUrl = RegisterSignal<void(const std::string&)>("newurl");
    mWindowWatch = std::make_unique<WindowWatch>(*this);
}

WebBrowser::~WebBrowser()
{
    mWindowWatch.reset();
    Hide();
}

WebBrowser* WebBrowser::Create(rapidxml::xml_node<char>*, const std::string& inTitle, DeclarativeUI::SShared&)
{
    return new WebBrowser(inTitle);
}

void WebBrowser::AnnounceLoad(const std::string& inUrl)
{
    widgetlog::Guarded(getName().toStdString(), "newurl", [&] { (*mNewUrl)(inUrl); });
}

void WebBrowser::ShowUrl()
{
    // A starting page view is sent its address once its window shows.
    if (GetPageView() && !GetUrl().empty())
    {
        // A description is outside input: what may not load never reaches the page's process.
        if (CorvaneWebBrowserComponent::IsLoadable(GetUrl()))
            mPageView->goToURL(ToJuceString(GetUrl()));
        else
            LogRefused(GetUrl());
        mPageView->repaint();
    }
    if (mPlaceholder)
    {
        mPlaceholder->setText(juce::URL(ToJuceString(GetUrl())).getDomain(), juce::dontSendNotification);
        mPlaceholder->repaint();
    }
}

bool WebBrowser::ShouldShow() const
{
    if (!isVisible())
        return false;
    for (const juce::Component* parent = getParentComponent(); parent; parent = parent->getParentComponent())
        if (!parent->isVisible())
            return false;
    return getParentComponent() == nullptr || getPeer() != nullptr;
}

void WebBrowser::Refresh()
{
    if (ShouldShow())
        Show();
    else
        Hide();
}

void WebBrowser::Show()
{
    // The builder gives the address after the element is placed.
    if (mPageView || mPlaceholder || GetUrl().empty())
        return;
    if (!CorvaneWebBrowserComponent::IsLoadable(GetUrl()))
    {
        LogRefused(GetUrl());
        ShowPlaceholder();
        return;
    }
    // A fork can copy a lock that another of the host's threads held (an allocator's): that copy
    // hangs in its start, and a second fork rarely meets the same lock.
    mStartsLeft = 2;
    ShowPlaceholder();
    StartPageView();
}

void WebBrowser::StartPageView()
{
    --mStartsLeft;
    mLaunch = std::make_unique<PageProcessLaunch>();
    mPageView = std::make_unique<CorvaneWebBrowserComponent>(this, *mLaunch);
    mLaunch->Disarm();
    mPageProcess = mLaunch->Child();
    // The page view is placed once its window has come, as it would be made with it.
    mPageView->setOpaque(false);
    mPageView->setBounds(getLocalBounds());
    startTimer(kStartPollMs);
    FollowStart();
}

void WebBrowser::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "page view start", [&] { FollowStart(); });
}

void WebBrowser::FollowStart()
{
    if (!mLaunch)
    {
        stopTimer();
        return;
    }
    if (mPageView->IsRunning())
    {
        ShowPageView();
        return;
    }
    // No process (no WebKit), or one that ended without a window.
    if (mPageProcess > 0 && !HasEnded(mPageProcess))
        return;
    const bool hung = mLaunch->EndedAHungStart();
    EndPageView();
    if (hung && mStartsLeft > 0)
    {
        StartPageView();
        return;
    }
    mStartFailed = true;
    CLog::getInstance()->buildLog("gui", kLogError, "[WebBrowser] The page view of ", getName().toStdString(),
                                  " did not start (no WebKit, or no display that answers): showing ", GetUrl(),
                                  " as a link");
    ShowUrl();
}

void WebBrowser::ShowPageView()
{
    stopTimer();
    mLaunch.reset();
    if (mPlaceholder)
        removeChildComponent(mPlaceholder.get());
    mPlaceholder.reset();
    addAndMakeVisible(mPageView.get(), -1);
    ShowUrl();
}

void WebBrowser::ShowPlaceholder()
{
    if (mPlaceholder)
        return;
    mPlaceholder = std::make_unique<juce::Label>(getName() + "_page");
    mPlaceholder->setOpaque(false);
    mPlaceholder->setJustificationType(juce::Justification::centred);
    mPlaceholder->setColour(juce::Label::textColourId, juce::Colours::black);
    // Clicks belong to the element, which opens the page.
    mPlaceholder->setInterceptsMouseClicks(false, false);
    mPlaceholder->setBounds(getLocalBounds());
    addAndMakeVisible(mPlaceholder.get(), -1);
    ShowUrl();
}

void WebBrowser::Hide()
{
    EndPageView();
    if (mPlaceholder)
        removeChildComponent(mPlaceholder.get());
    mPlaceholder.reset();
    mStartFailed = false;
}

void WebBrowser::EndPageView()
{
    if (!mPageView)
        return;
    stopTimer();
    const bool shown = !mLaunch;
    mLaunch.reset();
    // Out of the window first: JUCE lets go of its embedding while the window is still there.
    removeChildComponent(mPageView.get());
    if (shown && mPageProcess > 0 && HasEnded(mPageProcess))
    {
        // The page view's end would write to the gone process's pipe (SIGPIPE) and wait for it.
        CLog::getInstance()->buildLog("gui", kLogError, "[WebBrowser] The page's process ", static_cast<long>(mPageProcess),
                                      " of ", getName().toStdString(), " ended on its own: its page view is left");
        waitpid(mPageProcess, nullptr, WNOHANG);
        static_cast<void>(mPageView.release());
    }
    // Otherwise the page view's end asks its process to quit and waits for it (JUCE ends it with
    // SIGTERM after 1.5 s); one still starting is ended with SIGTERM at once.
    mPageView.reset();
    mPageProcess = 0;
}

void WebBrowser::visibilityChanged()
{
    widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [&] { Refresh(); });
}

void WebBrowser::UpdateAfterChildrenLoading()
{
    ShowUrl();
}

void WebBrowser::OnResized()
{
    SmartComponent::OnResized();
    if (mPageView)
        mPageView->setBounds(getLocalBounds());
    if (mPlaceholder)
        mPlaceholder->setBounds(getLocalBounds());
}

void WebBrowser::SetUrl(const std::string& inUrl)
{
    SmartComponent::SetUrl(inUrl);
    // A placeholder for a refused address gives way to a page that may load.
    if (mPlaceholder && !mPageView && !mStartFailed && CorvaneWebBrowserComponent::IsLoadable(inUrl))
        Hide();
    if (!mPageView && !mPlaceholder)
        Refresh();
    else
        ShowUrl();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
