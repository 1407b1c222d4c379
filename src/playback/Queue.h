#pragma once

#include "media/MediaControl.h"
#include "playback/LoadedFile.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <optional>

namespace playback {

// The files handed over together (several on the command line, a folder or several files
// dropped, a playlist), played one after another in their order. Each is loaded and
// played as a file on its own is; the queue only says which comes next. A queue of one
// file is no queue at all: nothing moves on. Loading a file from elsewhere (the "Open
// File" dialog, the desktop's OpenUri) ends the queue.
class Queue {
public:
    // The files to play from now on; the first is to be played at once (none for none).
    std::optional<QString> replace(const QStringList& files);

    bool hasNext() const { return index_ + 1 < files_.size(); }
    bool hasPrevious() const { return index_ > 0 && index_ < files_.size(); }
    // The file after or before the one playing, made the one playing; none at an end.
    std::optional<QString> next() { return move(+1); }
    std::optional<QString> previous() { return move(-1); }

    // Looked at on the engine's news, before the window shows that news: the file to play
    // now, if any. The one playing went to its end: the next. The engine refused the one
    // it was given: after its message has been shown for a moment, the one after it in the
    // way the queue was going.
    std::optional<QString> look(const LoadedFile& file, const media::MediaControl& media);
    // Whether the file playing was refused and its message is being shown: the queue moves
    // on at a look once that has lasted kRefusedShownMs.
    bool waitsOnRefusal() const { return refused_.isValid(); }

private:
    std::optional<QString> move(int step);
    void end();

    QStringList files_;
    qsizetype index_ = 0;
    int step_ = +1;          // the way the queue last moved
    uint32_t ends_ = 0;      // the engine's count of ends, last seen
    QElapsedTimer refused_;  // since the file playing was refused
};

// How long a refused file's message stays before the queue moves on.
inline constexpr int kRefusedShownMs = 1500;

}  // namespace playback
