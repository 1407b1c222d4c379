#pragma once

#include "desktop/CoverFile.h"
#include "desktop/PlayerControl.h"

#include "media/MediaControl.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QVariantMap>

namespace desktop {

// The object /org/mpris/MediaPlayer2 on the session bus: the state both MPRIS interfaces
// show, worked out from the window (the loaded file, the volume step) and the media
// control's lock-free reads, and the commands they run, through the window's own
// commands. A look whenever the window or the engine tells of a change sends
// PropertiesChanged for what changed, and Seeked for a jump.
class MprisService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    MprisService(PlayerControl& player, const media::MediaControl& media);

    // Registers the object and both interfaces on `bus`; false if the bus refused.
    bool publish(QDBusConnection bus);

    // Read by the adaptors.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    qlonglong positionMicroseconds() const;
    double volume() const;
    bool hasTrack() const { return !player_.loadedFile().isEmpty(); }

    // Run by the adaptors, each through the window's commands.
    void raise() { player_.showWindow(); }
    void quit() { player_.quit(); }
    void play();
    void pause();
    void playPause();
    void stop();
    void seekBy(qlonglong offsetMicroseconds);
    void setPosition(const QString& trackId, qlonglong positionMicroseconds);
    void setVolume(double volume);
    void openUri(const QString& uri);
    void playFiles(const QStringList& paths);
    void next();
    void previous();
    bool canGoNext() const { return player_.hasNext(); }
    bool canGoPrevious() const { return player_.hasPrevious(); }

    // Announces what changed since the last look; the window's news calls it, and so does
    // every command, so a client sees its own change at once.
    void notifyChanges();

private:
    struct Shown {
        QString status;
        QString file;
        bool tagged = false;  // the engine has read the file's tags
        int volumeStep = 0;
        bool canGoNext = false;
        bool canGoPrevious = false;
        qlonglong position = 0;  // microseconds, when it was looked at
        qint64 lookedAt = 0;     // ms of the steady clock
    };

    QString trackId() const;
    Shown lookNow() const;
    void sendChanged(const char* interface, const QVariantMap& changed);
    void sendSeeked(qlonglong positionMicroseconds);
    bool jumped(const Shown& now) const;

    PlayerControl& player_;
    const media::MediaControl& media_;
    QDBusConnection bus_{QString()};
    Shown shown_;
    // The file last looked at, and its number in the track ids.
    mutable QString trackFile_;
    mutable int trackNumber_ = 0;
    mutable CoverFile cover_;  // of the track last described
};

}  // namespace desktop
