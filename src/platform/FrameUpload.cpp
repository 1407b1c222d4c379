/*
 * Sets the variable for this process alone, before Qt's X platform plugin reads it.
 */
#include "platform/FrameUpload.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void sendFramesOverTheConnection()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

}  // namespace platform
