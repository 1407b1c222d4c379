#include "windowing/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace platform {
namespace {

// The local files of a drag that `takes` accepts; none when it carries none.
QStringList takenFilesOf(const QMimeData* data, const FileDrop::Takes& takes)
{
    if (!data || !data->hasUrls())
        return {};
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && takes(url.toLocalFile()))
            files << url.toLocalFile();
    }
    return files;
}

}  // namespace

FileDrop::FileDrop(QWidget& window, Takes takes, Dropped dropped)
    : QObject(&window), takes_(std::move(takes)), dropped_(std::move(dropped))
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
        dragged_ = takenFilesOf(static_cast<QDropEvent*>(event)->mimeData(), takes_);
        answer(*static_cast<QDropEvent*>(event));
        return true;
    case QEvent::DragMove: answer(*static_cast<QDropEvent*>(event)); return true;
    case QEvent::DragLeave: dragged_.clear(); return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        answer(*drop);
        const QStringList paths = std::exchange(dragged_, QStringList());
        if (!paths.isEmpty())
            dropped_(paths);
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
