#pragma once

#include "wrapperlib/src/GUI/JucedUIBuilder.h"

namespace Corvane {
namespace Preamp {

// The product's GUI builder: the wrapper's builder whose only own element is "preampvumeter".
class PreampUIBuilder : public WrapperLib::JucedUIBuilder
{
public:
    using JucedUIBuilder::JucedUIBuilder;
    ~PreampUIBuilder() override;

    // Every element reaching it needs a "title" (CException otherwise); any name other than
    // "preampvumeter" answers null, the wrapper's own elements included.
    JuceCorvaneLib::DeclarativeUI::SmartComponent* CreateSpecificComponent(XmlNode* inNode,
                                                                           const std::string& inTitle) override;
};

} // namespace Preamp
} // namespace Corvane
