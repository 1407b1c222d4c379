/*
 * Keeps a QSystemTrayIcon between add() and remove(), along with its click filter and, once the
 * host is followed, its host watch. add() first consults the watcher check and, while that is
 * still asking, hooks itself to done() to run again. Clicks reach the owner's handler through Qt's
 * activated signal, mapped by clickFor(), or through IconReleases. The other methods take a set
 * trayIcon_ to mean that the icon is added.
 */
#include "tray/TrayIcon.h"

#include "tray/HostWatch.h"
#include "tray/IconReleases.h"
#include "tray/TraySelection.h"
#include "tray/WatcherCheck.h"

#include <QSystemTrayIcon>

namespace tray {

std::optional<TrayClick> clickFor(int activationReason)
{
    switch (static_cast<QSystemTrayIcon::ActivationReason>(activationReason)) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick: return TrayClick::Left;
    case QSystemTrayIcon::Context: return TrayClick::Right;
    default: return std::nullopt;
    }
}

TrayIcon::TrayIcon(QIcon icon, Handler onClick, QObject* parent)
    : QObject(parent),
      icon_(std::move(icon)),
      onClick_(std::move(onClick)),
      watcherCheck_(new WatcherCheck(this)),
      traySelection_(std::make_unique<TraySelection>())
{
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::hostAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TrayIcon::hostSeen()
{
    // The X round trip is paid only when the watcher has not already confirmed a host.
    return watcherCheck_->hostRegistered() || traySelection_->owned();
}

void TrayIcon::add()
{
    if (trayIcon_)
        return;
    switch (watcherCheck_->state()) {
    case WatcherCheck::State::Answered: break;
    case WatcherCheck::State::Unanswered: return;
    case WatcherCheck::State::Asking:
        // The kept connection stops repeated calls from hooking up twice while the answer is
        // pending, and lets remove() cancel the wait.
        if (!addWhenAnswered_)
            addWhenAnswered_ = connect(watcherCheck_, &WatcherCheck::done, this, &TrayIcon::add);
        return;
    }
    trayIcon_ = std::make_unique<QSystemTrayIcon>(icon_);
    trayIcon_->setToolTip(tip_);
    // No context menu: it would swallow the right click that ends the program.
    connect(trayIcon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (const std::optional<TrayClick> click = clickFor(reason); click && onClick_)
            onClick_(*click);
    });
    releases_ = std::make_unique<IconReleases>(onClick_, nullptr);
    trayIcon_->show();
    if (followingHost_)
        watchHost();
}

void TrayIcon::followHost()
{
    // The flag outlives the icon, so a call made before add(), or a remove() followed by another
    // add(), still leads to watchHost().
    followingHost_ = true;
    if (trayIcon_)
        watchHost();
}

void TrayIcon::watchHost()
{
    if (hostWatch_)
        return;
    hostWatch_ = std::make_unique<HostWatch>();
    connect(hostWatch_.get(), &HostWatch::gone, this, &TrayIcon::hostLost);
}

void TrayIcon::remove()
{
    // This comes before the check because a waiting add() has no icon yet; returning first would
    // let the icon appear after its removal.
    disconnect(addWhenAnswered_);
    if (!trayIcon_)
        return;
    hostWatch_.reset();
    trayIcon_->hide();
    trayIcon_.reset();
    releases_.reset();
}

void TrayIcon::setTip(const QString& tip)
{
    if (tip == tip_)
        return;
    tip_ = tip;
    if (trayIcon_)
        trayIcon_->setToolTip(tip_);
}

bool TrayIcon::isAdded() const
{
    return trayIcon_ != nullptr;
}

}  // namespace tray
