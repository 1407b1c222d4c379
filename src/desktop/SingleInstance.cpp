#include "desktop/SingleInstance.h"

#include "desktop/MprisNames.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QThread>

namespace desktop {
namespace {

constexpr int kCallTimeout = 3000;  // ms; a player that does not answer in this is hung
constexpr int kAttempts = 40;
constexpr int kRetryPause = 50;  // ms

}  // namespace

SingleInstance::Role SingleInstance::claim(const QStringList& files)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return Role::Alone;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(QLatin1String(kBusName), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        bus_ = bus;
        return Role::First;
    }
    // The name is someone else's: hand over, or, if the owner does not answer, play alone.
    return handOver(files) ? Role::HandedOver : Role::Alone;
}

bool SingleInstance::handOver(const QStringList& files)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = QLatin1String(kBusName);
    const QString path = QLatin1String(kObjectPath);
    QDBusMessage call =
        files.isEmpty()
            ? QDBusMessage::createMethodCall(service, path, QLatin1String(kRootInterface), QStringLiteral("Raise"))
            : QDBusMessage::createMethodCall(service, path, QLatin1String(kHandOverInterface),
                                             QStringLiteral("PlayFiles"));
    if (!files.isEmpty())
        call << files;
    // The owner claims the name a moment before its object is on the bus: a call that
    // finds no object yet is made again, for a bounded while.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QDBusMessage answer = bus.call(call, QDBus::Block, kCallTimeout);
        if (answer.type() == QDBusMessage::ReplyMessage)
            return true;
        if (answer.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownObject")
            && answer.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return false;
        QThread::msleep(kRetryPause);
    }
    return false;
}

}  // namespace desktop
