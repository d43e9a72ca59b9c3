#include "preampprocessor/src/controller/PreampUIBuilder.h"

#include "preampprocessor/src/controller/PreampVuMeter.h"

namespace Corvane {
namespace Preamp {

PreampUIBuilder::~PreampUIBuilder() = default;

JuceCorvaneLib::DeclarativeUI::SmartComponent* PreampUIBuilder::CreateSpecificComponent(XmlNode* inNode,
                                                                                       const std::string& /*inTitle*/)
{
    return CreatePreampVuMeter(inNode, mShared);
}

} // namespace Preamp
} // namespace Corvane
