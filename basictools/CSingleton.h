#pragma once

#include <atomic>
#include <memory>
#include <mutex>

// Lazily created, module-wide instance of T. Each shared library links its own copy of this
// code with hidden visibility (and -fno-gnu-unique), so two modules never share an instance.
template <typename T>
class CSingleton
{
public:
    virtual ~CSingleton() = default;

    static T* getInstance()
    {
        T* instance = sInstance.load(std::memory_order_acquire);
        if (instance)
            return instance;
        std::lock_guard<std::mutex> lock(mMutex);
        instance = sInstance.load(std::memory_order_relaxed);
        if (!instance)
        {
            m_pSingleton.reset(new T());
            instance = m_pSingleton.get();
            sInstance.store(instance, std::memory_order_release);
        }
        return instance;
    }

    // The same, under the spelling some callers use.
    static T* GetInstance() { return getInstance(); }

    static void deleteInstance()
    {
        if (!sInstance.load(std::memory_order_acquire))
            return;
        std::lock_guard<std::mutex> lock(mMutex);
        m_pSingleton.reset();
    }

    // The existing instance, or null; never creates one.
    static T* peekInstance() { return sInstance.load(std::memory_order_acquire); }

protected:
    CSingleton() = default;

    // Unpublishes the instance before deleting it, also when the module unloads.
    struct Deleter
    {
        void operator()(T* inInstance) const
        {
            sInstance.store(nullptr, std::memory_order_release);
            delete inInstance;
        }
    };

    static std::unique_ptr<T, Deleter> m_pSingleton;
    static std::mutex mMutex;
    // Published copy of m_pSingleton's pointer, so the fast path needs no lock.
    static std::atomic<T*> sInstance;
};

template <typename T>
std::unique_ptr<T, typename CSingleton<T>::Deleter> CSingleton<T>::m_pSingleton;
template <typename T>
std::mutex CSingleton<T>::mMutex;
template <typename T>
std::atomic<T*> CSingleton<T>::sInstance{nullptr};
