/*
 * A filter on the application object sees paint events before the widgets do and writes one line
 * of text for each to a file. The first call of logPaintsWhereAsked() settles for the whole run
 * whether the filter exists. The filter is a child of the application, which deletes it and so
 * closes the file.
 */
#include "drawing/PaintLog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QWidget>

namespace platform {

namespace {

QString nameOf(const QObject& object)
{
    return object.objectName().isEmpty() ? QString::fromLatin1(object.metaObject()->className()) : object.objectName();
}

class PaintLog : public QObject {
public:
    explicit PaintLog(const QString& path) : QObject(qApp), file_(path)
    {
        // Unbuffered hands each line to the system as it is written, so a crash does not lose the
        // last ones; Truncate drops the log of an earlier run.
        file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        clock_.start();
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType())
            write(*static_cast<QWidget*>(object), static_cast<QPaintEvent*>(event)->region());
        // False lets the event go on to its widget; true would stop the widget from painting.
        return false;
    }

private:
    void write(const QWidget& widget, const QRegion& region)
    {
        // The region is in the widget's own pixels: a child at (10, 20) in its window that paints
        // from (0, 0) is logged at 10 20.
        const QRect bounds = region.boundingRect().translated(widget.mapTo(widget.window(), QPoint()));
        qint64 area = 0;
        // The rectangles of a region do not overlap, so their sum counts no pixel twice.
        for (const QRect& r : region)
            area += qint64(r.width()) * r.height();
        const QString line = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                                 .arg(clock_.elapsed())
                                 .arg(nameOf(*widget.window()), nameOf(widget))
                                 .arg(bounds.x())
                                 .arg(bounds.y())
                                 .arg(bounds.width())
                                 .arg(bounds.height())
                                 .arg(area);
        file_.write(line.toUtf8());
    }

    QFile file_;
    QElapsedTimer clock_;
};

}  // namespace

void logPaintsWhereAsked()
{
    static const bool installed = [] {
        const QString path = qEnvironmentVariable("CORVANTA_PAINT_LOG");
        // The result is kept even when there is no application yet, so the first call must come
        // after it is created.
        if (path.isEmpty() || !qApp)
            return false;
        qApp->installEventFilter(new PaintLog(path));
        return true;
    }();
    (void)installed;
}

}  // namespace platform
