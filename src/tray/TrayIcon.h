#pragma once

#include <QIcon>
#include <QObject>

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace tray {

// Mouse messages the tray handler acts on: the left and the right button released over
// the icon.
inline constexpr int kLeftButtonUp = 514;
inline constexpr int kRightButtonUp = 517;

// The notification-area icon of the player window: identifier 1, the window's icon, an
// empty tip and no menu. Its clicks reach the owner as the mouse message numbers above.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int message)>;

    TrayIcon(QIcon icon, Handler onMessage, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop offers a tray host right now.
    static bool hostAvailable();

    void add();     // show the icon in the tray
    void remove();  // take it out again; harmless when it is not there
    bool isAdded() const;

private:
    QIcon icon_;
    Handler onMessage_;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
};

// The message a tray activation stands for. Qt reports activations on the press (under an
// XEmbed tray), as reasons; the player acts on releases. A double click arrives as Trigger
// then DoubleClick: two left releases, the second bringing the window to the front again.
// 0 for activations the player ignores (the middle button).
int messageFor(int activationReason);

}  // namespace tray
