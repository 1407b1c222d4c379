#include "windowing/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace platform {
namespace {

// The local file a drag carries first; empty when it carries none.
QString localFileOf(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return {};
    return urls.front().toLocalFile();
}

}  // namespace

FileDrop::FileDrop(QWidget& window, Dropped dropped) : QObject(&window), dropped_(std::move(dropped))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

// The file is read from the drag once, as it enters: the data stays the same for the whole
// drag, and a target asking for it again at the drop may be handed nothing by X11's
// selection transfer (seen with Qt's own drags between two programs).
bool FileDrop::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
        dragged_ = localFileOf(static_cast<QDropEvent*>(event)->mimeData());
        answer(*static_cast<QDropEvent*>(event));
        return true;
    case QEvent::DragMove: answer(*static_cast<QDropEvent*>(event)); return true;
    case QEvent::DragLeave: dragged_.clear(); return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        answer(*drop);
        const QString path = std::exchange(dragged_, QString());
        if (!path.isEmpty())
            dropped_(path);
        return true;
    }
    default: return false;
    }
}

void FileDrop::answer(QDropEvent& event) const
{
    if (dragged_.isEmpty())
        event.ignore();
    else
        event.acceptProposedAction();
}

}  // namespace platform
