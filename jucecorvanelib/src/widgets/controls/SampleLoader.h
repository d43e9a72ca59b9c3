#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "wrapperlib/src/Contents/AudioSample.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A status button between the GUI and the samples manager for one sample parameter: a path sent
// to "FileSelected" is handed to the manager, a loaded file's name is announced, and the outcome
// shows as "Loaded" on green or "Error" on red ("Load" while hovered). Follows the manager's news.
class SampleLoader : public DeclarativeUI::SmartComponent, public ISamplesManager::IListener
{
public:
    static constexpr std::uint32_t kLoadedColour = 0xFF11C468;
    static constexpr std::uint32_t kErrorColour = 0xFFC41111;
    // The manager's code for a path its sample record cannot hold.
    static constexpr std::int32_t kPathTooLong = 10;
    static constexpr std::int32_t kEmptySample = 9;

    SampleLoader(const std::string& inTitle, std::uint32_t inIndexerId, ISamplesManager* inManager);
    ~SampleLoader() override;

    // "sampleloader".
    static SampleLoader* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                DeclarativeUI::SShared& inShared);

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void InitAfterBuild() override;
    virtual void LoadFile(const std::string& inPath);
    virtual void ShowStatus(std::int32_t inResult, const std::string& inPath);
    void OnSampleChanged(std::uint32_t inIndexerId, std::int32_t inResult, const std::string& inPath) override;

    const std::string& GetStatusText() const { return mStatusText; }

private:
    ISamplesManager* mManager;
    std::uint32_t mIndexerId;
    std::string mStatusText;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
