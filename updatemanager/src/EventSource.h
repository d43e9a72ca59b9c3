#pragma once

#include "updatemanager/src/resources/ProductKey.h"

#include <set>

namespace Corvane {
namespace UpdateManager {

template <typename E>
class IEventListener
{
public:
    virtual ~IEventListener() = default;
    virtual void notify(const E& inEvent) = 0;
};

// Listeners of one event, called in pointer order on the sending thread. Owns no listener.
template <typename E>
class EventSource
{
public:
    virtual ~EventSource() = default;
    void AddListener(IEventListener<E>* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IEventListener<E>* inListener) { mListeners.erase(inListener); }
    void Notify(const E& inEvent)
    {
        // A listener may remove itself while it is called.
        const std::set<IEventListener<E>*> listeners = mListeners;
        for (IEventListener<E>* listener : listeners)
            if (mListeners.count(listener))
                listener->notify(inEvent);
    }

protected:
    std::set<IEventListener<E>*> mListeners;
};

struct ProductListChangedEvent
{
};

struct ProductChangedEvent
{
    ProductKey mKey;
};

struct DownloadProgressEvent
{
    ProductKey mKey;
    double mProgress = 0.0; // 0 to 1 while downloading; 100.0 in the completion event
    bool mIsComplete = false;
};

struct InstallFinishedEvent
{
    ProductKey mKey;
    bool mSuccess = false;
    bool mIsUninstall = false;
};

} // namespace UpdateManager
} // namespace Corvane
