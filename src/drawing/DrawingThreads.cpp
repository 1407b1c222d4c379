/*
 * Caps Qt's global thread pool at one thread.
 */
#include "drawing/DrawingThreads.h"

#include <QThreadPool>

namespace platform {

void drawWithOneHelperThread()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

}  // namespace platform
