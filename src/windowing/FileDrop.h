#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QDropEvent;
class QWidget;

namespace platform {

// Files dropped on a window: a drag of a text/uri-list that holds a local file the window
// takes (`takes` says which) is accepted, and its drop hands the paths of all such files
// on, in the drag's order; any other drag is refused, so the drag source shows it will not be taken. The window's
// controls take no drops themselves, so a drop anywhere on the window reaches it.
class FileDrop : public QObject {
public:
    using Takes = std::function<bool(const QString& path)>;
    using Dropped = std::function<void(const QStringList& paths)>;

    FileDrop(QWidget& window, Takes takes, Dropped dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(QDropEvent& event) const;

    Takes takes_;
    Dropped dropped_;
    QStringList dragged_;  // the files of the drag in progress that are taken
};

}  // namespace platform
