#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// Shows the value (with unit), the item name, or in index mode the list position of whichever
// of its parameters changed last. Signal "ParamChanged" (int): another parameter changed.
class ParamTextDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    ParamTextDisplay(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<std::uint32_t>& inParamIds, bool inIndexMode, std::int32_t inPrecision);

    // "paramtext".
    static ParamTextDisplay* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                    DeclarativeUI::SShared& inShared);

    void ParameterChanged(std::uint32_t inParamId) override;
    std::int32_t GetCurrentParamIndex() const { return mCurrentIndex; }

private:
    std::string ValueText(std::uint32_t inParamId);

    std::vector<std::uint32_t> mParamIds;
    std::int32_t mCurrentIndex = 0;
    bool mIndexMode;
    std::int32_t mPrecision;
    boost::signals2::signal<void(int)>* mParamChanged = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
