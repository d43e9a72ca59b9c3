/*
 * Passes preset changes on to the mapping manager, and part selections and display texts from the
 * mapping side to the preset manager. The constructor registers the object with both managers and
 * the destructor withdraws it in reverse order, so neither is left with a pointer to a destroyed
 * hook. Part numbers come from, and go to, the preset browser when there is one.
 */
#include "wrapperlib/src/GUI/MappingPresetHook.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/GUI/PresetManager.h"

namespace Corvane::WrapperLib {

MappingPresetHook::MappingPresetHook(ParamMappingMgr& inMappingManager, PresetManager& inPresetManager,
                                     std::recursive_mutex& inControllerLock)
    : mMappingManager(inMappingManager), mPresetManager(inPresetManager), mControllerLock(inControllerLock)
{
    mPresetManager.AddListener(this);
    mMappingManager.SetPresetLink(this);
}

MappingPresetHook::~MappingPresetHook()
{
    mMappingManager.SetPresetLink(nullptr);
    mPresetManager.RemoveListener(this);
}

void MappingPresetHook::OnCurrentPresetChanged()
{
    // The mutex is recursive, so a thread that already holds it can enter here again without a
    // deadlock.
    std::lock_guard<std::recursive_mutex> lock(mControllerLock);
    // With the browser on slot 2, a Multi preset gives part 2; any other mode gives -1, whatever
    // the browser shows.
    const bool multi = mPresetManager.GetCurrentPreset().mId.mMode == JuceCorvaneLib::PresetDataId::kMultiMode;
    // The browser's part only where there is a browser; a Multi load without one picks tab 0.
    const std::int32_t part = multi && mPresetManager.HasPresetBrowserController()
                                  ? mPresetManager.GetPresetBrowserController().GetCurrentSlot()
                                  : -1;
    mMappingManager.OnCurrentPresetChanged(multi, part);
}

bool MappingPresetHook::SelectHardwarePart(std::uint32_t, std::uint32_t inPart, std::string& outText)
{
    // The tab number is ignored: the part alone decides what the browser selects.
    std::lock_guard<std::recursive_mutex> lock(mControllerLock);
    // Without a browser a release only refreshes.
    return mPresetManager.HasPresetBrowserController() &&
           mPresetManager.GetPresetBrowserController().SelectHardwarePart(static_cast<int>(inPart), outText);
}

void MappingPresetHook::ShowOnHardwareDisplay(const std::string& inText)
{
    mPresetManager.ShowOnHardwareDisplay(inText);
}

} // namespace Corvane::WrapperLib
