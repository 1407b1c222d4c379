/*
 * Lets a window accept a dropped local file by filtering the window's events and passing the path
 * to a callback.
 */
#include "platform/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace platform {
namespace {

// The local file a drag carries first; empty when it carries none.
QString localFileOf(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // Only the first URL counts: a web link followed by a local file is refused.
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return {};
    return urls.front().toLocalFile();
}

}  // namespace

// The window is the QObject parent and so deletes the filter with itself.
FileDrop::FileDrop(QWidget& window, Dropped dropped) : QObject(&window), dropped_(std::move(dropped))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool FileDrop::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves them.
        auto* drag = static_cast<QDropEvent*>(event);
        if (localFileOf(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        // Returning true keeps the event from the window's own handlers, whether the drag was
        // accepted or not.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = localFileOf(drop->mimeData());
        if (path.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        dropped_(path);
        return true;
    }
    default: return false;
    }
}

}  // namespace platform
