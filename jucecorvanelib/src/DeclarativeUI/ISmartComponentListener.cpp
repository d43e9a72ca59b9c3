#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

ISmartComponentListener::~ISmartComponentListener()
{
    // RemoveListener erases from the set: walk a copy.
    const std::set<SmartComponent*> components = mListenedComponents;
    for (SmartComponent* component : components)
        component->RemoveListener(this);
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
