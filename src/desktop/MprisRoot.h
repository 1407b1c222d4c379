/*
 * Answers the root MPRIS interface as an adaptor on the same MprisService object as the Player
 * interface. The capabilities, schemes and types are constants; only Raise and Quit reach the
 * player, by way of the service.
 */
#pragma once

#include "desktop/MprisService.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace desktop {

// org.mpris.MediaPlayer2: who the player is, what it opens, Raise and Quit.
class MprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ yes)
    Q_PROPERTY(bool CanRaise READ yes)
    Q_PROPERTY(bool CanSetFullscreen READ no)
    Q_PROPERTY(bool Fullscreen READ no)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ uriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ mimeTypes)
public:
    // The parent owns this adaptor and exports it along with itself.
    explicit MprisRoot(MprisService* service) : QDBusAbstractAdaptor(service), service_(*service) {}

    bool yes() const { return true; }
    bool no() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList uriSchemes() const { return {QStringLiteral("file")}; }
    QStringList mimeTypes() const { return {QStringLiteral("audio/mpeg"), QStringLiteral("audio/x-mp3")}; }

public slots:
    void Raise() { service_.raise(); }
    void Quit() { service_.quit(); }

private:
    MprisService& service_;
};

}  // namespace desktop
