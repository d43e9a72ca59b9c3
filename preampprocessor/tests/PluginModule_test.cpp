// The bundle as a host first meets it: its layout, its Linux entry points and the classes its
// factory describes and creates.

#include "preampprocessor/tests/PluginTestSupport.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "tools/vst3-testhost/PluginModule.h"

#include <dlfcn.h>

#include <cstring>

namespace {
namespace PluginModule_test {

using namespace Steinberg;
using namespace PluginTest;

namespace {

// The class ids were drawn once; hosts keep them in their sessions.
constexpr const char* kComponentId = "5FAF4CDFFDF444F6AF33F6BCE5B588E8";
// Like the id above, 32 hex digits for the 16 bytes of a TUID. The factory test compares both as
// text with mCidText, so letter case counts.
constexpr const char* kControllerId = "AEEA97CD9E96428C9AC9BB1F2716DB4D";

// Narrows each UTF-16 unit to one char up to the terminating zero, so the result equals the source
// only for ASCII text, such as the names and versions compared here.
std::string Utf8(const char16* inText)
{
    std::string text;
    for (; *inText; ++inText)
        text += static_cast<char>(*inText);
    return text;
}

TEST(PluginBundle, HoldsTheModuleTheContentsAndBothLibraries)
{
    // EXPECT instead of ASSERT lets one run report each missing part; a directory under one of
    // these names fails as well.
    for (const char* part : {"Contents/x86_64-linux/Tolva-Pre.so", "Contents/Resources/Tolva-Pre.xml",
                             "Contents/Resources/libTolvaProcessor.so", "Contents/Resources/libTolva-engine.so"})
        EXPECT_TRUE(fs::is_regular_file(BundlePath() + "/" + part)) << part;
}

TEST(PluginBundle, EntryPointsNestAndTheBundleNamesAreAliases)
{
    // RTLD_NOW resolves the library's undefined functions at once, so a missing dependency fails
    // here with a dlerror text and not at some later call.
    void* handle = dlopen((BundlePath() + "/Contents/x86_64-linux/Tolva-Pre.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    using Entry = bool (*)(void*);
    using Exit = bool (*)();
    using GetFactory = IPluginFactory* (*)();
    auto moduleEntry = reinterpret_cast<Entry>(dlsym(handle, "ModuleEntry"));
    auto moduleExit = reinterpret_cast<Exit>(dlsym(handle, "ModuleExit"));
    auto bundleEntry = reinterpret_cast<Entry>(dlsym(handle, "bundleEntry"));
    auto bundleExit = reinterpret_cast<Exit>(dlsym(handle, "bundleExit"));
    auto getFactory = reinterpret_cast<GetFactory>(dlsym(handle, "GetPluginFactory"));
    // dlsym gives null for a name that is not exported, so this has to stop the test before the
    // pointers are called.
    ASSERT_TRUE(moduleEntry && moduleExit && bundleEntry && bundleExit && getFactory);

    // Two entries, one under each name, are undone by two exits in reverse order; a third exit has
    // no entry left to undo and must return false. The factory is fetched and released while both
    // entries are open.
    EXPECT_TRUE(moduleEntry(handle));
    EXPECT_TRUE(bundleEntry(handle));
    IPluginFactory* first = getFactory();
    IPluginFactory* second = getFactory();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second) << "one factory per module";
    // Both calls return the same pointer, yet each hands over its own reference, hence two
    // releases.
    first->release();
    second->release();
    EXPECT_TRUE(bundleExit());
    EXPECT_TRUE(moduleExit());
    EXPECT_FALSE(moduleExit()) << "an exit without entry";
    dlclose(handle);
}

TEST(PluginBundle, FactoryDescribesTheComponentAndTheController)
{
    std::string error;
    auto module = Vst3TestHost::PluginModule::Open(BundlePath(), error);
    ASSERT_TRUE(module) << error;

    const auto factoryInfo = module->GetFactoryInfo();
    EXPECT_EQ(factoryInfo.mVendor, "Corvane");
    EXPECT_EQ(factoryInfo.mFlags & PFactoryInfo::kUnicode, PFactoryInfo::kUnicode);

    const auto classes = module->GetClassInfos();
    // Has to be an ASSERT, since the loop below indexes classes 0 and 1.
    ASSERT_EQ(classes.size(), 2u);
    struct Expected
    {
        const char* mCategory;
        const char* mId;
    };
    // The order is checked too: the component at index 0, the controller at index 1.
    const Expected expected[] = {{"Audio Module Class", kComponentId}, {"Component Controller Class", kControllerId}};
    for (std::size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(expected[i].mCategory);
        EXPECT_EQ(classes[i].mCategory, expected[i].mCategory);
        EXPECT_EQ(classes[i].mCidText, expected[i].mId);
        EXPECT_EQ(classes[i].mName, "Tolva-Pre");
        EXPECT_EQ(classes[i].mVersion, "1.1.0.388");
        EXPECT_EQ(classes[i].mSdkVersion, "VST 3.5.2");
        EXPECT_EQ(classes[i].mCardinality, PClassInfo::kManyInstances);
    }

    // The unicode descriptions say the same.
    FUnknownPtr<IPluginFactory3> factory3(module->GetFactory());
    // Null when the factory does not offer IPluginFactory3, which the calls below would
    // dereference.
    ASSERT_TRUE(factory3);
    PClassInfoW info{};
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &info), kResultOk);
    EXPECT_EQ(Utf8(info.name), "Tolva-Pre");
    EXPECT_EQ(Utf8(info.version), "1.1.0.388");
    EXPECT_EQ(Utf8(info.sdkVersion), "VST 3.5.2");
    // With two classes the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(factory3->getClassInfoUnicode(2, &info), kInvalidArgument);
}

TEST(PluginBundle, CreatesBothComponentsAndRefusesWhatItDoesNotHave)
{
    std::string error;
    auto module = Vst3TestHost::PluginModule::Open(BundlePath(), error);
    ASSERT_TRUE(module) << error;
    IPluginFactory* factory = module->GetFactory();
    const auto component = module->FindClass(kVstAudioEffectClass);
    const auto controller = module->FindClass(kVstComponentControllerClass);
    ASSERT_TRUE(component && controller);

    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(component->mCid.data(), Vst::IComponent::iid, &object), kResultOk);
    // createInstance returns an object that already carries one reference; owned() adopts it
    // without adding another, so assigning nullptr later releases it. The static cast is valid
    // because the iid asked for is that of IComponent.
    IPtr<Vst::IComponent> created = owned(static_cast<Vst::IComponent*>(object));
    EXPECT_TRUE(FUnknownPtr<Vst::IAudioProcessor>(created));
    EXPECT_TRUE(FUnknownPtr<Vst::IConnectionPoint>(created));
    TUID controllerOfComponent = {};
    ASSERT_EQ(created->getControllerClassId(controllerOfComponent), kResultOk);
    EXPECT_EQ(std::memcmp(controllerOfComponent, controller->mCid.data(), sizeof(TUID)), 0);
    EXPECT_NE(created->getState(nullptr), kResultOk) << "no stream to write into";
    EXPECT_EQ(created->setState(nullptr), kResultOk) << "no state is no error";
    created = nullptr;

    // The class the component names exists, as a whole object.
    object = nullptr;
    // Creates from the id the component reported, not from the factory's listing, which is how a
    // host gets from a component to its controller.
    ASSERT_EQ(factory->createInstance(controllerOfComponent, Vst::IEditController::iid, &object), kResultOk);
    IPtr<Vst::IEditController> editController = owned(static_cast<Vst::IEditController*>(object));
    EXPECT_TRUE(FUnknownPtr<Vst::IConnectionPoint>(editController));
    EXPECT_TRUE(FUnknownPtr<Vst::IUnitInfo>(editController));
    editController = nullptr;

    const TUID unknown = {1, 2, 3};
    EXPECT_EQ(factory->createInstance(unknown, Vst::IComponent::iid, &object), kNoInterface);
    // A known class asked for an interface it lacks is refused with the same code as an unknown
    // class: component and controller are separate objects.
    EXPECT_EQ(factory->createInstance(component->mCid.data(), Vst::IEditController::iid, &object), kNoInterface);
    // Clearing editController left the old controller address in object, so null here shows that a
    // refused call resets the out pointer.
    EXPECT_EQ(object, nullptr);
}

} // namespace

} // namespace PluginModule_test
} // namespace
