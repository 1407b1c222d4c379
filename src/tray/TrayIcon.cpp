#include "tray/TrayIcon.h"

#include <QSystemTrayIcon>

namespace tray {

int messageFor(int activationReason)
{
    switch (static_cast<QSystemTrayIcon::ActivationReason>(activationReason)) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        return kLeftButtonUp;
    case QSystemTrayIcon::Context:
        return kRightButtonUp;
    default:
        return 0;
    }
}

TrayIcon::TrayIcon(QIcon icon, Handler onMessage, QObject* parent)
    : QObject(parent), icon_(std::move(icon)), onMessage_(std::move(onMessage))
{
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::hostAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::add()
{
    if (trayIcon_)
        return;
    trayIcon_ = std::make_unique<QSystemTrayIcon>(icon_);
    trayIcon_->setToolTip(QString());
    // No context menu: it would swallow the right click that ends the program.
    connect(trayIcon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (const int message = messageFor(reason); message != 0 && onMessage_)
            onMessage_(message);
    });
    trayIcon_->show();
}

void TrayIcon::remove()
{
    if (!trayIcon_)
        return;
    trayIcon_->hide();
    trayIcon_.reset();
}

bool TrayIcon::isAdded() const
{
    return trayIcon_ != nullptr;
}

}  // namespace tray
