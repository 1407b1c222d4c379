#include "windowing/OpenFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `answer` on the dialog once it is open, then opens it and returns its result.
std::optional<QString> answered(const std::function<void(QFileDialog&)>& answer)
{
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(*dialog);
    });
    return platform::openFileDialog(nullptr);
}

}  // namespace

class TestOpenFileDialog : public QObject {
    Q_OBJECT
private slots:
    void titleAndFilter();
    void cancelGivesNothing();
    void longUnicodePathComesBackWhole();
    void returnWithTheCompletionListOpenClosesItFirst();
};

void TestOpenFileDialog::titleAndFilter()
{
    QString title;
    QStringList filters;
    QFileDialog::FileMode mode{};
    answered([&](QFileDialog& d) {
        title = d.windowTitle();
        filters = d.nameFilters();
        mode = d.fileMode();
        d.reject();
    });
    QCOMPARE(title, QString("Open File"));
    QCOMPARE(filters, QStringList{"MP3 Files (*.mp3)"});
    QCOMPARE(mode, QFileDialog::ExistingFile);
}

void TestOpenFileDialog::cancelGivesNothing()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("song.mp3"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const std::optional<QString> chosen = answered([&](QFileDialog& d) {
        d.selectFile(f.fileName());  // chosen, then cancelled
        d.reject();
    });
    QVERIFY(!chosen.has_value());
}

void TestOpenFileDialog::longUnicodePathComesBackWhole()
{
    QTemporaryDir dir;
    QString folder = dir.path();
    for (int i = 0; i < 10; ++i)
        folder += QString::fromUtf8("/папка музыки 音楽のフォルダ %1 ♫ long enough").arg(i);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QString::fromUtf8("/песня 🎵 café.mp3");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(path.size() > 300);

    const std::optional<QString> chosen = answered([&](QFileDialog& d) {
        d.selectFile(path);
        QMetaObject::invokeMethod(&d, "accept");  // as the Open button does
    });
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, path);
}

// Watches for the dialog's hide and notes whether a popup was still open at that moment.
class PopupAtHide : public QObject {
public:
    bool seen = false;
    bool popupOpen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !seen) {
            seen = true;
            popupOpen = QApplication::activePopupWidget() != nullptr;
        }
        return false;
    }
};

// A typed name, its completion list open, and Return, as a user does: the list (a popup
// that holds the pointer grab) is closed before the dialog leaves the screen, so that a
// click right after the dialog vanished goes to the window under the pointer.
void TestOpenFileDialog::returnWithTheCompletionListOpenClosesItFirst()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mp3");
    for (const QString& name : {path, dir.filePath("song two.mp3")}) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    PopupAtHide watch;
    bool listShown = false;
    const std::optional<QString> chosen = answered([&](QFileDialog& d) {
        struct CloseOnExit {  // a failed check below must not leave the dialog open
            QFileDialog& d;
            ~CloseOnExit()
            {
                if (d.isVisible())
                    d.reject();
            }
        } closeOnExit{d};
        d.installEventFilter(&watch);
        d.setDirectory(dir.path());
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // The file system model lists the folder on a thread of its own; a user types
        // once the names are there.
        auto* files = d.findChild<QFileSystemModel*>();
        QVERIFY(files);
        QTRY_COMPARE(files->rowCount(files->index(dir.path())), 2);
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("song"));
        QTRY_VERIFY(QApplication::activePopupWidget());
        listShown = true;
        QTest::keyClicks(QApplication::activePopupWidget(), QStringLiteral(".mp3"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    });
    QVERIFY(listShown);
    QVERIFY(watch.seen);
    QVERIFY2(!watch.popupOpen, "the completion list was still open when the dialog hid");
    QCOMPARE(chosen, std::optional<QString>(path));
}

QTEST_MAIN(TestOpenFileDialog)
#include "tst_openfiledialog.moc"
