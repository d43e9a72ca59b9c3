#include "jucecorvanelib/src/widgets/WebBrowser.h"

#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/WidgetLog.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// JUCE forks the page's process from the thread that makes the browser and runs GTK in that copy
// of the host. The copy must not outlive the host (its pipe reader spins once the host is gone)
// and must not run the host's exit handlers when it ends (the host's static objects torn down a
// second time, its buffered output written twice). Forks of other threads are left alone.
class PageProcessFork
{
public:
    PageProcessFork()
    {
        static std::once_flag registered;
        std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, &InChild); });
        sParent = getpid();
        sForkingThread = pthread_self();
        sActive.store(true, std::memory_order_release);
    }
    ~PageProcessFork() { sActive.store(false, std::memory_order_release); }
    PageProcessFork(const PageProcessFork&) = delete;
    PageProcessFork& operator=(const PageProcessFork&) = delete;

private:
    static void InChild()
    {
        if (!sActive.load(std::memory_order_acquire) || !pthread_equal(pthread_self(), sForkingThread))
            return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != sParent) // the host ended before the line above
            _exit(0);
        // Registered last, so it runs first: nothing of the host's runs at the child's exit.
        std::atexit(&EndNow);
    }
    static void EndNow() { _exit(0); }

    static inline std::atomic<bool> sActive{false};
    static inline pthread_t sForkingThread{};
    static inline pid_t sParent = 0;
};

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

} // namespace

CorvaneWebBrowserComponent::CorvaneWebBrowserComponent(WebBrowser* inOwner)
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
    if (mOwner)
        mOwner->AnnounceLoad(url);
    return true;
}

bool CorvaneWebBrowserComponent::pageLoadHadNetworkError(const juce::String& inError)
{
    CLog::getInstance()->buildLog("gui", kLogError, "[WebBrowser] Page load failed: ", inError.toStdString());
    return false; // no error page of the toolkit's
}

WebBrowser::WebBrowser(const std::string& inName) : SmartComponent(inName)
{
    SetBackgroundColour(juce::Colours::white);
    SetText("Loading...");
    mNewUrl = RegisterSignal<void(const std::string&)>("newurl");
}

WebBrowser::~WebBrowser()
{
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
    if (mPageView && !GetUrl().empty())
    {
        // The toolkit runs a javascript: address in the page shown without asking first.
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

void WebBrowser::Show()
{
    if (mPageView || mPlaceholder)
        return;
    {
        const PageProcessFork fork;
        mPageView = std::make_unique<CorvaneWebBrowserComponent>(this);
    }
    if (mPageView->IsRunning())
    {
        mPageView->setOpaque(false);
        mPageView->setBounds(getLocalBounds());
        addAndMakeVisible(mPageView.get(), -1);
        ShowUrl();
        return;
    }
    mPageView.reset();
    CLog::getInstance()->buildLog("gui", kLogError, "[WebBrowser] The page view of ", getName().toStdString(),
                                  " did not start (WebKit or the display is missing): showing ", GetUrl(),
                                  " as a link");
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
    if (mPageView)
        removeChildComponent(mPageView.get());
    if (mPlaceholder)
        removeChildComponent(mPlaceholder.get());
    // The page view's end waits for its process to end.
    mPageView.reset();
    mPlaceholder.reset();
}

void WebBrowser::visibilityChanged()
{
    widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [&] {
        if (isVisible())
            Show();
        else
            Hide();
    });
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
    ShowUrl();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
