#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>
#include <rapidxml/rapidxml.hpp>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>
#include <sys/types.h>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

class WebBrowser;

// One start of a page's process. JUCE forks it from the thread that makes the browser and runs GTK
// in that copy of the host, whose window comes later. The copy must not outlive the host (its pipe
// reader spins once the host is gone), must not run the host's exit handlers when it ends (the
// host's static objects torn down a second time), and is ended when its window does not come
// within the start limit (an X server that does not answer). The launch lives until the window
// comes or the start is given up; only the fork made while it is armed (from its making until
// Disarm) is its own, forks of other threads or of later times are left alone.
class PageProcessLaunch
{
public:
    PageProcessLaunch();
    ~PageProcessLaunch();
    PageProcessLaunch(const PageProcessLaunch&) = delete;
    PageProcessLaunch& operator=(const PageProcessLaunch&) = delete;

    // 10 s unless a test says otherwise.
    static void SetStartLimit(int inMs);
    // Once the browser is made.
    void Disarm();
    // True once the watch has ended a process that did not show its window in time.
    bool EndedAHungStart();
    // The started process, 0 when none was started. After Disarm.
    pid_t Child();

private:
    void Watch();
    static void InParent();
    static void InChild();
    static void EndNow();
    static void EndOnSignal(int);

    pid_t ReadChild();

    std::mutex mMutex;
    std::condition_variable mStateChanged;
    bool mDone = false;
    bool mWatching = false;
    bool mForked = false;
    bool mEndedAHungStart = false;
    pid_t mChild = 0;
    // The child writes its pid here.
    int mPidPipe[2] = {-1, -1};
    std::thread mWatch;

    static inline std::atomic<bool> sArmed{false};
    static inline std::atomic<bool> sForked{false};
    static inline std::atomic<int> sStartLimitMs{10000};
    static inline pthread_t sForkingThread{};
    static inline pid_t sParent = 0;
    // The armed launch's pid pipe.
    static inline int sPidPipe[2] = {-1, -1};
};

// The page of a "webbrowser" element: JUCE's browser, whose page runs in a child process (GTK and
// WebKit, opened when the first one is made). Only https pages and local files load; each load
// is announced through the owner's "newurl".
class CorvaneWebBrowserComponent : public juce::WebBrowserComponent
{
public:
    // Made while the launch is armed. The page's process starts meanwhile, and its window is
    // embedded once it comes.
    explicit CorvaneWebBrowserComponent(WebBrowser* inOwner, const PageProcessLaunch& inLaunch = PageProcessLaunch());

    // True once the page's window is embedded.
    bool IsRunning() const { return getNumChildComponents() > 0; }

    bool pageAboutToLoad(const juce::String& inUrl) override;
    void pageFinishedLoading(const juce::String& inUrl) override;
    bool pageLoadHadNetworkError(const juce::String& inError) override;
    // From a load's start until its process reports the end.
    bool IsLoading() const { return mLoading; }

    // The schemes a page may load: https, and file for pages that come with the product.
    static bool IsLoadable(const std::string& inUrl);

private:
    WebBrowser* mOwner;
    bool mLoading = false;
};

// "webbrowser": the page of the element's "url", in a page view that lives while the element
// shows: visible itself, its parents visible and their window on the desktop (an element without
// a parent needs no window). The page's window is embedded in the host's, so the view ends while
// that window is still there: when the editor hides its view or leaves the host's window. A
// placeholder shows the page's host name instead of an address that may not load, of a page view
// that cannot start, and of one that is starting (the editor does not wait for it); a click on it
// opens the page in the system browser (https only).
class WebBrowser : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    explicit WebBrowser(const std::string& inName);
    ~WebBrowser() override;

    static WebBrowser* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                              DeclarativeUI::SShared& inShared);

    void visibilityChanged() override;
    void UpdateAfterChildrenLoading() override;
    void OnResized() override;
    void SetUrl(const std::string& inUrl) override;

    // Null while hidden, while the page view starts and when it could not start.
    const CorvaneWebBrowserComponent* GetPageView() const { return mLaunch ? nullptr : mPageView.get(); }
    // The host name shown instead of the page; null while the page shows.
    const juce::Label* GetPlaceholder() const { return mPlaceholder.get(); }
    // True from the page process's start until its window shows or the start is given up.
    bool IsStarting() const { return mLaunch != nullptr; }

private:
    friend class CorvaneWebBrowserComponent;

    class WindowWatch;

    bool ShouldShow() const;
    void Refresh();
    void Show();
    void StartPageView();
    void timerCallback() override;
    void FollowStart();
    void ShowPageView();
    void ShowPlaceholder();
    void Hide();
    void EndPageView();
    void ShowUrl();
    void AnnounceLoad(const std::string& inUrl);

    std::unique_ptr<CorvaneWebBrowserComponent> mPageView;
    pid_t mPageProcess = 0;
    // While the page view starts.
    std::unique_ptr<PageProcessLaunch> mLaunch;
    int mStartsLeft = 0;
    std::unique_ptr<juce::Label> mPlaceholder;
    // The placeholder stands for a page view that did not start, not for a refused address.
    bool mStartFailed = false;
    std::unique_ptr<WindowWatch> mWindowWatch;
    boost::signals2::signal<void(const std::string&)>* mNewUrl = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
