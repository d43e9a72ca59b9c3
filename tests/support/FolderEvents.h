#pragma once

// Counts what happens in folders while it lives, as inotify tells it: the events of a kind on the
// folders and on anything in them, or only those that name one entry of them.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class FolderEvents
{
public:
    FolderEvents(const std::vector<std::filesystem::path>& inFolders, std::uint32_t inMask, std::string inEntry = {})
        : mEntry(std::move(inEntry)), mWatch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const std::filesystem::path& folder : inFolders)
            EXPECT_GE(inotify_add_watch(mWatch, folder.c_str(), inMask), 0) << folder;
    }
    ~FolderEvents() { close(mWatch); }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // The events so far.
    int Count()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t length; (length = read(mWatch, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (mEntry.empty() || (event->len > 0 && mEntry == event->name))
                    ++mEvents;
                at += sizeof(inotify_event) + event->len;
            }
        return mEvents;
    }

private:
    std::string mEntry;
    int mWatch;
    int mEvents = 0;
};

} // namespace testsupport
