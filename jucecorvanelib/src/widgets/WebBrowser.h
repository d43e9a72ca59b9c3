#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

class WebBrowser;

// The page of a "webbrowser" element: JUCE's browser, whose page runs in a child process (GTK and
// WebKit, opened when the first one is made). Only https pages and local files load; each load
// is announced through the owner's "newurl".
class CorvaneWebBrowserComponent : public juce::WebBrowserComponent
{
public:
    explicit CorvaneWebBrowserComponent(WebBrowser* inOwner);

    // False when the browser's process did not start (no WebKit, no display): nothing shows.
    bool IsRunning() const { return getNumChildComponents() > 0; }

    bool pageAboutToLoad(const juce::String& inUrl) override;
    bool pageLoadHadNetworkError(const juce::String& inError) override;

    // The schemes a page may load: https, and file for pages that come with the product.
    static bool IsLoadable(const std::string& inUrl);

private:
    WebBrowser* mOwner;
};

// "webbrowser": the page of the element's "url", in a page view that lives while the element is
// visible. When the page view cannot start, a placeholder shows the page's host name instead, and
// a click opens the page in the system browser (https only).
class WebBrowser : public DeclarativeUI::SmartComponent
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

    // Null while hidden or when the page view could not start.
    const CorvaneWebBrowserComponent* GetPageView() const { return mPageView.get(); }
    // The host name shown when the page view could not start; null otherwise.
    const juce::Label* GetPlaceholder() const { return mPlaceholder.get(); }

private:
    friend class CorvaneWebBrowserComponent;

    void Show();
    void Hide();
    void ShowUrl();
    void AnnounceLoad(const std::string& inUrl);

    std::unique_ptr<CorvaneWebBrowserComponent> mPageView;
    std::unique_ptr<juce::Label> mPlaceholder;
    boost::signals2::signal<void(const std::string&)>* mNewUrl = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
