/*
 * Presents playback to D-Bus clients as an adaptor: Qt's binding finds the properties and slots by
 * name and type, so renaming one changes the bus interface. Each value that can change is asked
 * from the service at the moment of reading, so no state has to be kept in step here. Changes and
 * seeks are announced by the service, which builds those messages itself.
 */
#pragma once

#include "desktop/MprisService.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace desktop {

// org.mpris.MediaPlayer2.Player: next and previous among the files handed over together;
// one rate. Everything goes to the service, which runs the window's commands.
class MprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ hasTrack)
    Q_PROPERTY(bool CanPause READ hasTrack)
    Q_PROPERTY(bool CanSeek READ hasTrack)
    Q_PROPERTY(bool CanControl READ yes)
public:
    // The service is the QObject parent, so it deletes the adaptor and the reference stays valid
    // for the adaptor's life.
    explicit MprisPlayer(MprisService* service) : QDBusAbstractAdaptor(service), service_(*service) {}

    QString playbackStatus() const { return service_.playbackStatus(); }
    double rate() const { return 1.0; }
    // A client may write 2.0 without an error, but reads 1.0 afterwards.
    void setRate(double) {}  // one rate only
    QVariantMap metadata() const { return service_.metadata(); }
    double volume() const { return service_.volume(); }
    void setVolume(double volume) { service_.setVolume(volume); }
    qlonglong position() const { return service_.positionMicroseconds(); }
    // One answer serves CanPlay, CanPause and CanSeek, so the service announces the three
    // together.
    bool hasTrack() const { return service_.hasTrack(); }
    bool yes() const { return true; }
    bool canGoNext() const { return service_.canGoNext(); }
    bool canGoPrevious() const { return service_.canGoPrevious(); }

public slots:
    void Next() { service_.next(); }
    void Previous() { service_.previous(); }
    void Play() { service_.play(); }
    void Pause() { service_.pause(); }
    void PlayPause() { service_.playPause(); }
    void Stop() { service_.stop(); }
    void Seek(qlonglong offset) { service_.seekBy(offset); }
    void SetPosition(const QDBusObjectPath& track, qlonglong position) { service_.setPosition(track.path(), position); }
    void OpenUri(const QString& uri) { service_.openUri(uri); }

signals:
    // The service sends this signal as a message of its own, so name and argument type here must
    // match what sendSeeked() builds.
    void Seeked(qlonglong position);

private:
    MprisService& service_;
};

}  // namespace desktop
