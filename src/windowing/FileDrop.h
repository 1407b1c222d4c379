#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QDropEvent;
class QWidget;

namespace platform {

// Files dropped on a window: a drag of a text/uri-list whose first entry is a local file
// is accepted, and its drop hands that file's path on; any other drag is refused, so the
// drag source shows it will not be taken. The window's controls take no drops
// themselves, so a drop anywhere on the window reaches it.
class FileDrop : public QObject {
public:
    using Dropped = std::function<void(const QString& path)>;

    FileDrop(QWidget& window, Dropped dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(QDropEvent& event) const;

    Dropped dropped_;
    QString dragged_;  // the local file of the drag in progress, empty for none
};

}  // namespace platform
