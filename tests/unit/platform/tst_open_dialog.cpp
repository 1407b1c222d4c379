// The "Open File" dialog, answered in-process: where it starts (never in a folder of the
// kernel's file systems, whether it is the working folder or the one the last dialog
// ended in, and never saving one for the next run) and what it lists by (names, never
// file contents).
#include "windowing/OpenFileDialog.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs the player's dialog, calls `look` with it once it is shown, and cancels it.
void withDialog(const std::function<void(QFileDialog&)>& look)
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            look(*dialog);
            dialog->reject();
        }
    });
    poll.start();
    QVERIFY(!platform::openFileDialog(nullptr).has_value());
}

QString startFolder()
{
    QString folder;
    withDialog([&](QFileDialog& dialog) { folder = dialog.directory().absolutePath(); });
    return folder;
}

// The user goes to `folder` in the player's dialog and cancels it.
void endDialogIn(const QString& folder)
{
    withDialog([&](QFileDialog& dialog) { dialog.setDirectory(folder); });
}

}  // namespace

class OpenDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // First, before any dialog of this process: a run started in a system folder.
    void startsOutsideASystemWorkingFolder()
    {
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent("/proc"));
        const QString start = startFolder();
        QDir::setCurrent(working);
        QCOMPARE(start, QDir::homePath());
    }

    void startsWhereTheLastEnded_data()
    {
        QTest::addColumn<QString>("lastFolder");
        QTest::addColumn<bool>("kept");
        QVERIFY(dir_.isValid());
        const QString plain = dir_.filePath("music");
        QVERIFY(QDir().mkpath(plain));
        const QString intoProc = dir_.filePath("to-proc");
        QVERIFY(QFile::link("/proc/self", intoProc));
        QTest::newRow("an ordinary folder") << plain << true;
        QTest::newRow("/proc") << "/proc" << false;
        QTest::newRow("/proc/self/fd") << "/proc/self/fd" << false;
        QTest::newRow("/sys/kernel") << "/sys/kernel" << false;
        QTest::newRow("/dev") << "/dev" << false;
        QTest::newRow("a link into /proc") << intoProc << false;
        QTest::newRow("an ordinary folder again") << plain << true;
    }

    void startsWhereTheLastEnded()
    {
        QFETCH(QString, lastFolder);
        QFETCH(bool, kept);
        endDialogIn(lastFolder);
        const QString start = startFolder();
        QCOMPARE(start, kept ? QFileInfo(lastFolder).absoluteFilePath() : QDir::homePath());
        // What this dialog ended in is what the next run starts in.
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        settings.beginGroup(QStringLiteral("FileDialog"));
        QCOMPARE(settings.value(QStringLiteral("lastVisited")).toUrl().toLocalFile(), start);
    }

    // A file whose name says nothing is listed as a plain file, though its first bytes are
    // those of a PDF document: the dialog never reads what it lists.
    void typesComeFromNames()
    {
        QVERIFY(dir_.isValid());
        QFile notes(dir_.filePath("notes"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< >>\nendobj\n");
        notes.close();
        endDialogIn(dir_.path());
        QString notesType, songType, folderType;
        withDialog([&](QFileDialog& dialog) {
            QVERIFY(dialog.iconProvider());
            notesType = dialog.iconProvider()->type(QFileInfo(notes.fileName()));
            songType = dialog.iconProvider()->type(QFileInfo(dir_.filePath("song.mp3")));
            folderType = dialog.iconProvider()->type(QFileInfo(dir_.path()));
        });
        QCOMPARE(notesType, QStringLiteral("File"));
        QCOMPARE(songType, QStringLiteral("MP3 File"));
        QCOMPARE(folderType, QStringLiteral("Folder"));
    }
};

int main(int argc, char* argv[])
{
    // The dialog's settings go to a folder of the test's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    OpenDialogTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_open_dialog.moc"
