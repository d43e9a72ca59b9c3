#pragma once

#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "wrapperlib/src/Params/ParamMappingMgr.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace Corvane::WrapperLib {

class PresetManager;

// Joins the edit controller's mapping manager to its preset manager: after a preset or state
// load the manager rebuilds its pages for the edited preset's mode and the browser's part, and
// the hardware's tab buttons select parts through the preset browser when there is one. The
// controller makes it once both exist and destroys it before either. Message thread; a
// notification runs under inControllerLock, which stands for the message thread where the host
// offers no run loop.
class MappingPresetHook : public JuceCorvaneLib::IPresetManager::IListener, public IMappingPresetLink
{
public:
    MappingPresetHook(ParamMappingMgr& inMappingManager, PresetManager& inPresetManager,
                      std::recursive_mutex& inControllerLock);
    ~MappingPresetHook() override;
    MappingPresetHook(const MappingPresetHook&) = delete;
    MappingPresetHook& operator=(const MappingPresetHook&) = delete;

    // --- IPresetManager::IListener
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override;

    // --- IMappingPresetLink
    bool SelectHardwarePart(std::uint32_t inTab, std::uint32_t inPart, std::string& outText) override;
    void ShowOnHardwareDisplay(const std::string& inText) override;

private:
    ParamMappingMgr& mMappingManager;
    PresetManager& mPresetManager;
    std::recursive_mutex& mControllerLock;
};

} // namespace Corvane::WrapperLib
