/*
 * Steps an index through a list of paths: replace() fills the list, move() shifts the index within
 * its bounds, and look() compares the engine's state with the current entry to advance, wait or
 * end the queue.
 */
#include "playback/Queue.h"

namespace playback {

std::optional<QString> Queue::replace(const QStringList& files)
{
    files_ = files;
    index_ = 0;
    step_ = +1;
    refused_.invalidate();
    if (files_.isEmpty())
        return std::nullopt;
    return files_.front();
}

std::optional<QString> Queue::move(int step)
{
    const qsizetype to = index_ + step;
    if (files_.size() < 2 || to < 0 || to >= files_.size())
        return std::nullopt;
    index_ = to;
    step_ = step;
    refused_.invalidate();
    return files_[index_];
}

void Queue::end()
{
    files_.clear();
    index_ = 0;
    refused_.invalidate();
}

std::optional<QString> Queue::look(const LoadedFile& file, const media::MediaControl& media)
{
    const uint32_t ends = media.ends();
    const bool ended = ends != ends_;
    // Stored before the early returns, so an end seen while a file is opening is not taken for a
    // new one at a later look.
    ends_ = ends;
    if (files_.size() < 2)
        return std::nullopt;
    if (file.isLoaded() && file.path != files_[index_]) {
        end();
        return std::nullopt;
    }
    if (file.isLoaded())
        return ended ? next() : std::nullopt;
    if (file.opening)
        return std::nullopt;
    if (!refused_.isValid())
        refused_.start();
    if (refused_.elapsed() < kRefusedShownMs)
        return std::nullopt;
    refused_.invalidate();
    return move(step_);
}

}  // namespace playback
