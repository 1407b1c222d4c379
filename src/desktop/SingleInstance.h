#pragma once

#include <QDBusConnection>
#include <QStringList>

namespace desktop {

// One player per session: the first launch owns the player's name on the session bus; a
// later one hands its files (or just a wish to be seen) to the owner and ends. Without a
// session bus every launch is a player of its own.
class SingleInstance {
public:
    enum class Role { First, HandedOver, Alone };

    // Claims the name. Second in line, it asks the owner to play `files` (absolute paths
    // of files, folders and playlists; none: only to show its window).
    Role claim(const QStringList& files);

    // The bus the first launch serves MPRIS on; not connected for the others.
    QDBusConnection bus() const { return bus_; }

private:
    bool handOver(const QStringList& files);

    QDBusConnection bus_{QString()};
};

}  // namespace desktop
