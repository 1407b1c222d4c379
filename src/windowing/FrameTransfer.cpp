/*
 * Puts QT_XCB_NO_MITSHM=1 into the process's environment unless that variable exists already, even
 * empty.
 */
#include "windowing/FrameTransfer.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void sendFramesInRequests()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

}  // namespace platform
