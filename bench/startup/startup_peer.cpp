// The peer: a minimal frameless Qt Widgets window of the player's size, one colour.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class Plain : public QWidget {
public:
    Plain() : QWidget(nullptr, Qt::FramelessWindowHint) { setFixedSize(386, 331); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(192, 255, 255)); }
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Plain window;
    window.show();
    return app.exec();
}
