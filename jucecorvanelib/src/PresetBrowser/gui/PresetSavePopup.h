#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// Who hears the save pop-up's answer.
class SavePopupListener
{
public:
    virtual ~SavePopupListener() = default;
    // OK, with the identity typed in the pop-up.
    virtual void PopupSaveOk(const PresetDataId& inId) = 0;
    virtual void OnSaveCancelled() = 0;
};

// The pop-up that asks how to save a preset: it keeps its own copy of the identity and the
// listener it answers until it is prepared again. Components find it by its name.
class PresetSavePopup : public DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kComponentName = "PresetSavePopup";

    explicit PresetSavePopup(const std::string& inName) : SmartComponent(inName) {}

    void Prepare(const PresetDataId& inId, SavePopupListener* inListener, int inSlot)
    {
        mId = inId;
        mListener = inListener;
        mSlot = inSlot;
    }
    // The answers; each closes the pop-up first.
    void Confirm(const PresetDataId& inId)
    {
        CloseComponent(std::string());
        if (mListener)
            mListener->PopupSaveOk(inId);
    }
    void Cancel()
    {
        CloseComponent(std::string());
        if (mListener)
            mListener->OnSaveCancelled();
    }

    const PresetDataId& GetPreparedId() const { return mId; }
    int GetPreparedSlot() const { return mSlot; }

private:
    PresetDataId mId;
    SavePopupListener* mListener = nullptr;
    int mSlot = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
