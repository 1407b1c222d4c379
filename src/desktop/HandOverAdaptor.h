#pragma once

#include "desktop/MprisService.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace desktop {

// The player's own interface beside MPRIS, by which a later launch hands its files over
// (MPRIS's OpenUri takes one): they replace what was handed over before.
class HandOverAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.corvanta.HandOver")
public:
    explicit HandOverAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(*service) {}

public slots:
    void PlayFiles(const QStringList& paths) { service_.playFiles(paths); }

private:
    MprisService& service_;
};

}  // namespace desktop
