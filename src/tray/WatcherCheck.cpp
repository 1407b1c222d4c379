#include "tray/WatcherCheck.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace tray {

namespace {

// The question Qt's icon asks the watcher (one of its properties), sent to the name alone:
// without a watcher the bus answers at once that nobody holds it, and it starts none.
QDBusMessage question()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.kde.StatusNotifierWatcher") << QStringLiteral("IsStatusNotifierHostRegistered");
    call.setAutoStartService(false);
    return call;
}

}  // namespace

WatcherCheck::WatcherCheck(QObject* parent)
    : QObject(parent), call_(QDBusConnection::sessionBus().asyncCall(question()))
{
    connect(new QDBusPendingCallWatcher(call_, this), &QDBusPendingCallWatcher::finished, this, &WatcherCheck::done);
}

WatcherCheck::State WatcherCheck::state() const
{
    if (!call_.isFinished())
        return State::Asking;
    // Any answer but the lack of one: an error reply, no such name, no bus at all.
    const QDBusError::ErrorType error = call_.error().type();
    return error == QDBusError::NoReply || error == QDBusError::Timeout ? State::Unanswered : State::Answered;
}

bool WatcherCheck::hostRegistered() const
{
    if (!call_.isFinished() || call_.isError())
        return false;
    const QVariantList answer = call_.reply().arguments();
    return !answer.isEmpty() && answer.front().value<QDBusVariant>().variant().toBool();
}

}  // namespace tray
