#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "discrete_signal_converter": an index received on the slot "Convert" becomes the entry of a
// table written in the description, emitted on one output signal after the table's type:
// "StringChanged", "ColorChanged" (a colour text), "IntChanged" or "StringIntChanged". An index
// outside the table is ignored.
class DiscreteSignalConverter : public DeclarativeUI::Signals,
                                public DeclarativeUI::Slots,
                                public DeclarativeUI::ISmartComponentListener
{
public:
    enum EType
    {
        kString = 0,
        kColor = 1,
        kInt = 2,
        kStringInt = 3
    };

    struct SChildInfo
    {
        std::string mString;
        std::string mColor;
        int mInt = 0;
    };

    DiscreteSignalConverter(const std::string& inTitle, EType inType, std::vector<SChildInfo> inChildren);

    static DiscreteSignalConverter* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared& inShared);
    // Reads "type" and the "child" table; inElement names the element in the errors.
    static void GetTypeAndChildrenInfo(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared,
                                       EType& outType, std::vector<SChildInfo>& outChildren,
                                       const std::string& inElement);

    void Convert(int inIndex);
    std::string GetSignalName() const;
    // The source's signal to "Convert"; false when the names or signatures do not match.
    bool ConnectInputSignal(DeclarativeUI::Signals& inSource, const std::string& inSignalName);
    // The output signal to the destination's slot; false when the names or signatures do not match.
    bool ConnectOutputSlot(DeclarativeUI::Slots& inDestination, const std::string& inSlotName);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    EType GetType() const { return mType; }
    const std::vector<SChildInfo>& GetChildren() const { return mChildren; }

protected:
    EType mType;
    std::vector<SChildInfo> mChildren;

private:
    boost::signals2::signal<void(const std::string&, int)>* mStringIntChanged = nullptr;
    boost::signals2::signal<void(const std::string&)>* mStringChanged = nullptr;
    boost::signals2::signal<void(const std::string&)>* mColorChanged = nullptr;
    boost::signals2::signal<void(int)>* mIntChanged = nullptr;
};

// "discrete_param_converter": converts the item of one discrete parameter on each of its changes
// and once the GUI is built (unless "signal_on_param_changed" is 0); its slots "SetParamValue"
// (index), "SetParamValue_<i>" and "ConvertAndSignalParam" set or re-send the item.
class DiscreteParamConverter : public DeclarativeUI::IViewControlled, public DiscreteSignalConverter
{
public:
    DiscreteParamConverter(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           std::uint32_t inParamId, EType inType, std::vector<SChildInfo> inChildren);

    static DiscreteParamConverter* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                          DeclarativeUI::SShared& inShared);

    void SetSignalOnParamChanged(int inOn) { mSignalOnParamChanged = inOn != 0; }
    void ConvertAndSignalParam();
    void UpdateViewFromModel(std::uint32_t inParamId) override;
    void InitAfterAllGUILoaded() override;

private:
    void SetParamItem(int inIndex);

    bool mSignalOnParamChanged = true;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
