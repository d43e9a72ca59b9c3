#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "linkedcompparamdispatcher": a numbered list of parameters (prefix + 1..N + suffix) of which
// the slot "LinkedComponentParamDispatcherStatus" (position, status) makes one the master
// (status 3) and links (1) or unlinks (0) others. Values of the master arriving on
// "lcpdParamChanged" move the linked parameters by the same step (relative link) or to the same
// value (absolute link), clamped to 0..1: set on the parameters, or emitted on
// "lcpd_updateparam" (id, value).
class LinkedComponentParamDispatcher : public DeclarativeUI::ISmartComponentListener,
                                       public DeclarativeUI::IViewControlled,
                                       public DeclarativeUI::Signals,
                                       public DeclarativeUI::Slots
{
public:
    enum class UpdateMode : std::int32_t
    {
        kSetParameters = 0,
        kEmitSignal = 1
    };

    enum EStatus
    {
        kUnlinked = 0,
        kLinked = 1,
        kMaster = 3
    };

    LinkedComponentParamDispatcher(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const std::vector<std::uint32_t>& inParamIds, UpdateMode inUpdateMode,
                                   bool inAbsoluteLink);

    static LinkedComponentParamDispatcher* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                  DeclarativeUI::SShared& inShared);

    void SetStatus(int inPosition, int inStatus);
    void OnParamChanged(int inParamId, float inValue);

    // Parameter changes arrive only through "lcpdParamChanged".
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void UpdateViewFromModel(std::uint32_t) override {}

    std::uint32_t GetMasterParamId() const { return mMasterParamId; }
    const std::set<std::uint32_t>& GetLinkedParamIds() const { return mLinkedParamIds; }

private:
    std::uint32_t mMasterParamId = kNoParamId;
    std::set<std::uint32_t> mLinkedParamIds;
    float mLastMasterValue = -1.0f;
    UpdateMode mUpdateMode;
    bool mAbsoluteLink;
    boost::signals2::signal<void(int, float)>* mUpdateParamSignal = nullptr;
    // Set while the followers are written: their echoes come back into the value slot.
    bool mUpdating = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
