// The module's class factory: a class it cannot make fails cleanly, with no object.
#include "wrapperlib/src/VST3/PluginFactory.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

namespace {
namespace PluginFactory_test {

namespace {

using namespace Steinberg;
using Corvane::WrapperLib::PluginFactory;

// A creator that is present but yields null, the second way for a registered class to be
// impossible to make.
FUnknown* FailingCreate(void*)
{
    return nullptr;
}

TEST(PluginFactory, AClassItCannotMakeAnswersFalseAndNoObject)
{
    auto* factory = new PluginFactory(PFactoryInfo("Corvane", "", "", PFactoryInfo::kUnicode));
    const FUID withoutCreator(1, 2, 3, 4);
    const FUID failing(5, 6, 7, 8);
    auto info = [](const FUID& inId, const char* inCategory) {
        return PClassInfo2(inId.toTUID(), PClassInfo::kManyInstances, inCategory, "x", 0, "", "Corvane", "1", "3");
    };
    // Registration accepts a null creator, so the failure may only appear when an instance is
    // asked for.
    ASSERT_TRUE(factory->RegisterClass(info(withoutCreator, kVstComponentControllerClass), nullptr));
    ASSERT_TRUE(factory->RegisterClass(info(failing, kVstAudioEffectClass), &FailingCreate));

    for (const FUID* id : {&withoutCreator, &failing})
    {
        // The pointer starts non-null and is never dereferenced: the null check below then proves
        // that createInstance cleared it.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(factory->createInstance(id->toTUID(), Vst::IEditController::iid, &object), kResultFalse);
        EXPECT_EQ(object, nullptr);
    }
    void* object = reinterpret_cast<void*>(1);
    const FUID unknown(9, 9, 9, 9);
    // For an id that was never registered the test pins no exact code, just that it is not
    // kResultOk and that the pointer is cleared.
    EXPECT_NE(factory->createInstance(unknown.toTUID(), Vst::IComponent::iid, &object), kResultOk);
    EXPECT_EQ(object, nullptr);
    // The factory is reference counted, so the reference from new is given back with release, not
    // delete.
    factory->release();
}

} // namespace

} // namespace PluginFactory_test
} // namespace
