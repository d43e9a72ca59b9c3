#include "jucecorvanelib/src/widgets/WebBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/UrlOpener.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/WidgetLog.h"

namespace Corvane {
namespace JuceCorvaneLib {

WebBrowser::WebBrowser(const std::string& inName) : SmartComponent(inName)
{
    SetBackgroundColour(juce::Colours::white);
    SetText("Loading...");
    mNewUrl = RegisterSignal<void(const std::string&)>("newurl");
}

WebBrowser::~WebBrowser()
{
    if (mPageView)
        removeChildComponent(mPageView.get());
}

WebBrowser* WebBrowser::Create(rapidxml::xml_node<char>*, const std::string& inTitle, DeclarativeUI::SShared&)
{
    return new WebBrowser(inTitle);
}

void WebBrowser::ShowUrl()
{
    if (!mPageView)
        return;
    mPageView->setText(juce::URL(ToJuceString(GetUrl())).getDomain(), juce::dontSendNotification);
    mPageView->repaint();
}

void WebBrowser::visibilityChanged()
{
    widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [&] {
        if (!isVisible())
        {
            if (mPageView)
                removeChildComponent(mPageView.get());
            mPageView.reset();
            return;
        }
        if (mPageView)
            return;
        mPageView = std::make_unique<juce::Label>(getName() + "_page");
        mPageView->setOpaque(false);
        mPageView->setJustificationType(juce::Justification::centred);
        mPageView->setColour(juce::Label::textColourId, juce::Colours::black);
        // Clicks belong to the element, which opens the page.
        mPageView->setInterceptsMouseClicks(false, false);
        mPageView->setBounds(getLocalBounds());
        addAndMakeVisible(mPageView.get(), -1);
        ShowUrl();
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
}

void WebBrowser::SetUrl(const std::string& inUrl)
{
    SmartComponent::SetUrl(inUrl);
    ShowUrl();
}

void WebBrowser::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        if (isEnabled() && DeclarativeUI::UrlOpener::IsAllowed(GetUrl()))
        {
            CLog::getInstance()->buildLog("gui", kLogError, "[WebBrowser] Trying to load url ", GetUrl());
            (*mNewUrl)(GetUrl());
        }
    });
    // Opens the page through the URL opener, which refuses every scheme but https.
    SmartComponent::mouseDown(inEvent);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
