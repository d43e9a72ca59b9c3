#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class IParameterController;
class ISamplesManager;
class IPresetManager;
class IMidiAssignmentManager;
class MessageManager;
class ParamTooltipManager;
class TextTooltipManager;
class ParamMidiAssignDialog;
class ColorSelector;

namespace DeclarativeUI {

class SmartComponent;
class ISmartComponentListener;

struct SResolution
{
    std::string name;
    std::string path;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The state every component and action factory of one build reads; one per builder. The
// builder fills it; the fields marked owned are deleted by the builder's destructor in the
// order it gives. The preset and MIDI-assignment managers are held as pointers that the
// builder sets from its references: their interfaces arrive with their own subsystems.
struct SShared
{
    // Holds the position macros from the start (all 0).
    SShared() { ResetPositionMacros(); }

    std::map<std::string, double> mConstants;
    std::list<SResolution> mResolutions;
    std::string mCurrentResolution;
    float mScale = 1.0f;
    int mSlot = 0;
    std::string mResourcesFolder;
    std::map<std::string, std::string> mStringConstants;
    std::string mSkin;
    std::string mSizeFolder;
    std::uint32_t mSizeParamId = 0xFFFFFFFFu;
    bool mDebugToolbar = false;
    SmartComponent* mRootView = nullptr;
    MessageManager* mMessageManager = nullptr;
    ParamTooltipManager* mParamTooltipManager = nullptr;
    ISamplesManager* mSamplesManager = nullptr;
    std::map<std::string, rapidxml::xml_node<char>*> mStyles;
    std::map<std::string, ISmartComponentListener*> mListeners; // owned
    IParameterControllerGenerator* mParamControllerGenerator = nullptr;
    bool mRecordUsedComponents = false;
    std::set<std::string> mUsedComponents;
    std::function<std::uint32_t(const std::string& inTitle, const std::string& inParamName, bool& outInternal)>
        mGetParamIdFromName;
    bool mStrictParamIds = false;
    bool mIsSlotView = false;
    bool mIsHosted = false;
    bool mCheckBounds = true;
    MessageManager* mOwnedMessageManager = nullptr; // owned
    std::string mMessageManagerParent;
    ParamTooltipManager* mOwnedParamTooltipManager = nullptr; // owned
    TextTooltipManager* mTextTooltipManager = nullptr;        // owned
    ParamMidiAssignDialog* mMidiAssignDialog = nullptr;       // owned
    ColorSelector* mColorSelector = nullptr;                  // owned
    IParameterController* mSizeController = nullptr;          // owned
    ISmartComponentListener* mComponentsListener = nullptr;
    SmartComponent* mSampleMissingPopup = nullptr;
    // Array-expanded "predefined-styles" sections, each in a document of its own that lives as
    // long as the builder (the styles point into them after the description is freed).
    std::list<std::unique_ptr<rapidxml::xml_document<char>>> mGeneratedSections;
    IPresetManager* mPresetManager = nullptr;
    IMidiAssignmentManager* mMidiAssignmentManager = nullptr;

    // Sets the seven position macros to 0, creating missing ones.
    void ResetPositionMacros()
    {
        for (const char* name : kPositionMacros)
            mConstants[name] = 0.0;
    }

    // The position macros: parent size, previous sibling's edges, and the fill marker.
    static constexpr const char* kPositionMacros[] = {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"};
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
