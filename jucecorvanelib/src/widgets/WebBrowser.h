#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "webbrowser": the page of the element's "url". No page is embedded in the editor: while
// visible, a placeholder shows the page's host name, and a click opens the page in the system
// browser (https only) after announcing it on "newurl".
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
    void mouseDown(const juce::MouseEvent& inEvent) override;

    // The host name the placeholder shows; null while hidden.
    const juce::Label* GetPageView() const { return mPageView.get(); }

private:
    void ShowUrl();

    std::unique_ptr<juce::Label> mPageView;
    boost::signals2::signal<void(const std::string&)>* mNewUrl = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
