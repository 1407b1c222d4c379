#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace desktop {

// What the desktop (the command line, a second launch, MPRIS) may ask of the player
// window: the same commands its own buttons run, so the window shows what they did.
class PlayerControl {
public:
    virtual ~PlayerControl() = default;

    // Loads `path` exactly as a file chosen in the "Open File" dialog (the title, the
    // duration texts, the knob, the message for a file that cannot be played).
    virtual void openFile(const QString& path) = 0;
    // Plays `files` one after another from the first, each loaded as openFile loads it;
    // they replace what was handed over before.
    virtual void playFiles(const QStringList& files) = 0;
    // The next or the previous of the files handed over, and whether there is one.
    virtual void next() = 0;
    virtual void previous() = 0;
    virtual bool hasNext() const = 0;
    virtual bool hasPrevious() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seekTo(double seconds) = 0;
    virtual void volumeLouder() = 0;
    virtual void volumeQuieter() = 0;
    virtual int volumeStep() const = 0;      // 1 full .. 7 silent
    virtual QString loadedFile() const = 0;  // empty while none is loaded
    virtual void showWindow() = 0;           // to the front, back from the tray
    virtual void quit() = 0;                 // ends the player as a close request does

    // `look` runs whenever the window or the engine changed something a watcher may show:
    // the engine's news (a load done, the state, the duration, an error) and the window's
    // own changes (the volume step, a seek); the watcher looks there for what changed.
    virtual void watchState(std::function<void()> look) = 0;
};

}  // namespace desktop
