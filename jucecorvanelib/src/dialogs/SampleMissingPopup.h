#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class ISamplesManager;

// The pop-up that tells the user which samples of its managers are missing. Here only the
// managers it watches: the edit controller registers the managers of its product slots after a
// GUI build and takes a slot's away before deleting it. Not owned; message thread.
class SampleMissingPopup : public DeclarativeUI::SmartComponent
{
public:
    explicit SampleMissingPopup(const std::string& inName) : SmartComponent(inName) {}

    // A manager is watched once; null is ignored.
    void AddSamplesManager(ISamplesManager* inManager)
    {
        if (inManager != nullptr && std::find(mManagers.begin(), mManagers.end(), inManager) == mManagers.end())
            mManagers.push_back(inManager);
    }
    void RemoveSamplesManager(ISamplesManager* inManager)
    {
        mManagers.erase(std::remove(mManagers.begin(), mManagers.end(), inManager), mManagers.end());
    }
    const std::vector<ISamplesManager*>& GetSamplesManagers() const { return mManagers; }

private:
    std::vector<ISamplesManager*> mManagers;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
