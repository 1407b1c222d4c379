#pragma once

#include <QIcon>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QSystemTrayIcon;

namespace tray {

// The clicks the window acts on: the left or the right button released over the icon.
enum class TrayClick { Left, Right };

class HostWatch;
class IconReleases;
class TraySelection;
class WatcherCheck;

// The notification-area icon of the player window: the window's icon, the tip it is given
// (empty at first) and no menu. Its clicks reach the owner as TrayClick. Once the host is
// followed, while the icon is added, hostLost() is emitted when the tray host goes away (Qt
// tells the icon, not its owner).
class TrayIcon : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(TrayClick click)>;

    TrayIcon(QIcon icon, Handler onClick, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop offers a tray host right now.
    static bool hostAvailable();
    // Whether a tray host was there to show the icon, as far as is known without waiting:
    // the StatusNotifier watcher has answered that a host is registered with it, or the X
    // tray selection has an owner (which costs a round trip to the display).
    bool hostSeen();

    // Shows the icon in the tray: at once, where the desktop's StatusNotifier watcher has
    // answered the question asked when this was made or none is there; later, when it
    // answers; never while it does not (making the icon would wait for it).
    void add();
    void remove();  // take it out again; harmless when it is not there
    bool isAdded() const;
    // From now on hostLost() is emitted while the icon is added. Following the host takes a
    // connection of its own to the display, which need not hold up the icon.
    void followHost();
    void setTip(const QString& tip);  // kept for an icon added later

signals:
    void hostLost();

private:
    void watchHost();

    QIcon icon_;
    QString tip_;
    Handler onClick_;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    std::unique_ptr<IconReleases> releases_;
    std::unique_ptr<HostWatch> hostWatch_;  // while the icon is added and the host followed
    WatcherCheck* watcherCheck_;
    std::unique_ptr<TraySelection> traySelection_;
    bool followingHost_ = false;
    QMetaObject::Connection addWhenAnswered_;
};

// The click a tray activation stands for, where Qt's activations reach the icon (a tray
// host that reports clicks, not presses; under an XEmbed tray IconReleases makes the
// clicks from the releases instead). A double click arrives as Trigger then DoubleClick:
// two left clicks, the second bringing the window to the front again. None for
// activations the player ignores (the middle button).
std::optional<TrayClick> clickFor(int activationReason);

}  // namespace tray
