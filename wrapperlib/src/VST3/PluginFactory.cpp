/*
 * Describes a module's classes to a VST3 host and creates them through plain functions held in a
 * table. Classes are registered with a description, a creation function and a context, and the
 * function can be swapped later by class id. The host walks the table by index, then asks for an
 * object by class id. One mutex guards the table and the host context. Readers work on a copy of
 * an entry, so neither filling in a description nor creating an object holds the lock.
 */
#include "wrapperlib/src/VST3/PluginFactory.h"

#include "wrapperlib/src/VST3/EntryLog.h"

#include <cstring>
#include <exception>

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;

namespace {

constexpr const char* kCategory = "init";

} // namespace

PluginFactory::PluginFactory(const PFactoryInfo& inInfo) : mFactoryInfo(inInfo)
{
}

PluginFactory::~PluginFactory()
{
    // Gives back the reference that setHostContext took.
    if (mHostContext)
        mHostContext->release();
}

bool PluginFactory::RegisterClass(const PClassInfo2& inInfo, CreateFunction inCreate, void* inContext)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A duplicate id leaves the first registration as it was, so an id stands for one entry at
    // most.
    if (FindClass(inInfo.cid))
        return false;
    SClassEntry entry;
    entry.mInfo = inInfo;
    entry.mCreate = inCreate;
    entry.mContext = inContext;
    mClasses.push_back(entry);
    return true;
}

bool PluginFactory::SetCreateFunction(const TUID inClassId, CreateFunction inCreate, void* inContext)
{
    std::lock_guard<std::mutex> lock(mMutex);
    SClassEntry* entry = FindClass(inClassId);
    if (!entry)
        return false;
    // Function and context change under one lock, so createInstance never pairs a new function
    // with an old context. A creation that has already copied its entry goes on with the old pair.
    entry->mCreate = inCreate;
    entry->mContext = inContext;
    return true;
}

IPtr<FUnknown> PluginFactory::GetHostContext() const
{
    // The returned smart pointer takes its own reference while the lock is held, so a concurrent
    // setHostContext cannot release the context in between.
    std::lock_guard<std::mutex> lock(mMutex);
    return mHostContext;
}

// The pointer leads into the vector and a later push_back may move the entries, so it must not be
// used after the lock is released.
PluginFactory::SClassEntry* PluginFactory::FindClass(const char* inClassId)
{
    if (!inClassId)
        return nullptr;
    for (SClassEntry& entry : mClasses)
        if (std::memcmp(entry.mInfo.cid, inClassId, sizeof(TUID)) == 0)
            return &entry;
    return nullptr;
}

bool PluginFactory::GetEntry(int32 inIndex, SClassEntry& outEntry)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The sign is tested before the cast, which would turn -1 into a huge index. With two classes,
    // 0 and 1 pass while -1 and 2 are refused.
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mClasses.size())
        return false;
    outEntry = mClasses[static_cast<std::size_t>(inIndex)];
    return true;
}

tresult PLUGIN_API PluginFactory::getFactoryInfo(PFactoryInfo* outInfo)
{
    if (!outInfo)
        return kInvalidArgument;
    *outInfo = mFactoryInfo;
    return kResultOk;
}

int32 PLUGIN_API PluginFactory::countClasses()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int32>(mClasses.size());
}

tresult PLUGIN_API PluginFactory::getClassInfo(int32 inIndex, PClassInfo* outInfo)
{
    SClassEntry entry;
    if (!outInfo || !GetEntry(inIndex, entry))
        return kInvalidArgument;
    std::memcpy(outInfo->cid, entry.mInfo.cid, sizeof(TUID));
    outInfo->cardinality = entry.mInfo.cardinality;
    std::memcpy(outInfo->category, entry.mInfo.category, sizeof(outInfo->category));
    std::memcpy(outInfo->name, entry.mInfo.name, sizeof(outInfo->name));
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfo2(int32 inIndex, PClassInfo2* outInfo)
{
    SClassEntry entry;
    if (!outInfo || !GetEntry(inIndex, entry))
        return kInvalidArgument;
    *outInfo = entry.mInfo;
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfoUnicode(int32 inIndex, PClassInfoW* outInfo)
{
    SClassEntry entry;
    if (!outInfo || !GetEntry(inIndex, entry))
        return kInvalidArgument;
    outInfo->fromAscii(entry.mInfo);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::createInstance(FIDString inClassId, FIDString inInterfaceId, void** outObject)
{
    if (!outObject)
        return kInvalidArgument;
    *outObject = nullptr;
    // No exception may cross into the host: both handlers clear the result, log, and fall through
    // to kResultFalse.
    try
    {
        WRAPPER_ENTRY_LOG(kCategory, "PluginFactory::createInstance");
        if (!inClassId || !inInterfaceId)
            return kInvalidArgument;

        SClassEntry entry;
        bool found = false;
        {
            // The lock ends with this block, before the creation function runs. The mutex is not
            // recursive, so a creation function that called GetHostContext under it would
            // deadlock.
            std::lock_guard<std::mutex> lock(mMutex);
            if (SClassEntry* known = FindClass(inClassId))
            {
                entry = *known;
                found = true;
            }
        }
        if (!found)
        {
            wlog::Log(kCategory, kLogError, "PluginFactory::createInstance: unknown class id");
            return kNoInterface;
        }
        if (!entry.mCreate)
        {
            wlog::Log(kCategory, kLogNotice, "PluginFactory::createInstance: class ", entry.mInfo.name, " (",
                      entry.mInfo.category, ") is not available");
            return kResultFalse;
        }

        FUnknown* instance = entry.mCreate(entry.mContext);
        if (!instance)
        {
            wlog::Log(kCategory, kLogError, "PluginFactory::createInstance: could not create an instance of ",
                      entry.mInfo.name, " (", entry.mInfo.category, ")");
            return kResultFalse;
        }
        // The new object arrives with one reference and a successful query adds the caller's. The
        // release then drops the first, leaving the caller as owner; after a failed query it drops
        // the object's only one.
        const tresult result = instance->queryInterface(inInterfaceId, outObject);
        instance->release();
        if (result != kResultOk)
        {
            *outObject = nullptr;
            wlog::Log(kCategory, kLogError, "PluginFactory::createInstance: the class ", entry.mInfo.name,
                      " does not offer the interface asked for");
            return kNoInterface;
        }
        return kResultOk;
    }
    catch (const std::exception& e)
    {
        *outObject = nullptr;
        wlog::Log(kCategory, kLogError, "PluginFactory::createInstance: exception : ", e.what());
    }
    catch (...)
    {
        *outObject = nullptr;
        wlog::Log(kCategory, kLogError, "PluginFactory::createInstance: exception");
    }
    return kResultFalse;
}

tresult PLUGIN_API PluginFactory::setHostContext(FUnknown* inContext)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The new context is referenced before the old one is released, so setting the same context
    // again cannot drop its last reference on the way.
    if (inContext)
        inContext->addRef();
    if (mHostContext)
        mHostContext->release();
    mHostContext = inContext;
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::queryInterface(const TUID inInterfaceId, void** outObject)
{
    if (!outObject)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(inInterfaceId, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(inInterfaceId, IPluginFactory::iid) ||
        FUnknownPrivate::iidEqual(inInterfaceId, IPluginFactory2::iid) ||
        FUnknownPrivate::iidEqual(inInterfaceId, IPluginFactory3::iid))
    {
        // The four interfaces form a single inheritance chain, so one pointer serves them all. The
        // reference taken here belongs to the caller.
        addRef();
        *outObject = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *outObject = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API PluginFactory::addRef()
{
    return ++mRefCount;
}

uint32 PLUGIN_API PluginFactory::release()
{
    // The count is kept in a local because the members are gone after the delete. It starts at 1
    // for the creator, so the factory deletes itself once that reference and those handed out are
    // released.
    const uint32 count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}

} // namespace WrapperLib
} // namespace Corvane
