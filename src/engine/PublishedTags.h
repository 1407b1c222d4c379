#pragma once

#include "engine/input/TrackTags.h"

#include <memory>
#include <mutex>
#include <utility>

namespace engine {

// The tags of the file last opened, handed from the engine's thread to any reader. Swapped
// whole, never changed in place; the lock is held only to copy the pointer, so a reader
// never waits for the worker's work (the old tags are let go outside it).
class PublishedTags {
public:
    void store(std::shared_ptr<const TrackTags> tags)
    {
        {
            std::lock_guard lock(mutex_);
            std::swap(tags_, tags);
        }
    }

    std::shared_ptr<const TrackTags> load() const
    {
        std::lock_guard lock(mutex_);
        return tags_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const TrackTags> tags_;
};

}  // namespace engine
