#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QDropEvent;
class QWidget;

namespace platform {

// Files dropped on a window: a drag of a text/uri-list that holds a local file the window
// takes (`takes` says which) is accepted, and its drop hands the first such file's path on;
// any other drag is refused, so the drag source shows it will not be taken. The window's
// controls take no drops themselves, so a drop anywhere on the window reaches it.
class FileDrop : public QObject {
public:
    using Takes = std::function<bool(const QString& path)>;
    using Dropped = std::function<void(const QString& path)>;

    FileDrop(QWidget& window, Takes takes, Dropped dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(QDropEvent& event) const;

    Takes takes_;
    Dropped dropped_;
    QString dragged_;  // the file of the drag in progress that is taken, empty for none
};

}  // namespace platform
