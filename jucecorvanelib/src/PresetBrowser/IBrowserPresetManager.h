#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class PresetBrowserController;
class PresetLoader;

// The preset manager as the browser's model and its loader reach it. The manager owns them and
// implements this, so the browser stays below the manager and never includes it.
class IBrowserPresetManager
{
public:
    virtual ~IBrowserPresetManager() = default;

    // ---- the edited preset
    virtual const PresetData& GetCurrentPreset() const = 0;
    virtual void SetCurrentPresetId(const PresetDataId& inId, bool inAsPatchyardSingle) = 0;
    virtual void SetCurrentSlot(int inSlot) = 0;
    virtual void MarkSlotModified(int inSlot) = 0;
    virtual bool ConvertSingleToMulti() = 0;

    // ---- loading: Preload answers true once the audio side is ready for Load
    virtual bool Preload(const PresetData& inPreset, int inSlot) = 0;
    virtual bool Load(const PresetData& inPreset, int inSlot) = 0;

    // The database's name of a parameter of the running product.
    virtual std::string TranslateParamName(const std::string& inName) = 0;

    virtual PresetLoader& GetPresetLoader() = 0;
    // Throws when the manager has no browser controller yet.
    virtual PresetBrowserController& GetPresetBrowserController() = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
