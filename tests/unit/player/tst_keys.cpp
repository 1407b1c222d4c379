// The window's keys through the key table to the engine, typed into whichever control has
// the focus: play or pause by the engine's state, the media keys, seeks of 5 s held to the
// file, volume steps, mute; a focused command button keeps Space, the readout's field its
// typing. Every key of the table is listed in --help.
#include "FakeMediaControl.h"

#include "desktop/CommandLine.h"
#include "player/PlayerWindow.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>

namespace {

constexpr auto kSong = "/music/a.mp3";
constexpr double kSongSeconds = 30;

QWidget* namedChild(QWidget& window, const QString& name)
{
    return window.findChild<QWidget*>(name);
}

// A key press and release with the text a keyboard gives it (" " for Space, "m" for M,
// none for the cursor and media keys, which QTest's own keyClick cannot type).
void typeKey(QWidget* focused, QKeyCombination key)
{
    const bool printable = key.key() < 0x7f && key.keyboardModifiers() == Qt::NoModifier;
    const QString text = printable ? QString(QChar(key.key())).toLower() : QString();
    QTest::sendKeyEvent(QTest::Click, focused, key.key(), text, key.keyboardModifiers());
}

}  // namespace

class KeysTest : public QObject {
    Q_OBJECT

private slots:
    void keysReachTheEngine_data()
    {
        QTest::addColumn<QString>("setup");    // "file", "playing", "paused"; empty: no file loaded
        QTest::addColumn<double>("position");  // seconds heard before the keys
        QTest::addColumn<QString>("focus");    // object name of the focused control; empty: the first stop
        QTest::addColumn<QString>("keys");     // key sequences as Qt names them, ";" between
        QTest::addColumn<QStringList>("calls");

        // clang-format off
        QTest::newRow("Space plays a stopped file")  << "file"    << 0.0  << "" << "Space" << QStringList{"play"};
        QTest::newRow("Space pauses a playing file") << "playing" << 10.0 << "" << "Space" << QStringList{"pause"};
        QTest::newRow("Space resumes a paused file") << "paused"  << 10.0 << "" << "Space" << QStringList{"play"};
        QTest::newRow("Space twice: play, pause")    << "file"    << 4.0  << "" << "Space;Space" << QStringList{"play", "pause"};
        QTest::newRow("Space without a file")        << ""        << 0.0  << "" << "Space" << QStringList{};
        QTest::newRow("Space on a picture box")      << "playing" << 10.0 << "pbuttons" << "Space" << QStringList{"pause"};
        QTest::newRow("toggle media key")            << "playing" << 10.0 << "" << "Toggle Media Play/Pause" << QStringList{"pause"};
        QTest::newRow("media play pauses a playing file") << "playing" << 10.0 << "" << "Media Play" << QStringList{"pause"};
        QTest::newRow("media play, pause, stop")     << "file"    << 6.0  << "" << "Media Play;Media Pause;Media Stop"
                                                     << QStringList{"play", "pause", "stop", "seek 0"};
        QTest::newRow("Right seeks 5 s on")          << "playing" << 10.0 << "" << "Right" << QStringList{"seek 15"};
        QTest::newRow("Left seeks 5 s back")         << "playing" << 10.5 << "" << "Left;Left" << QStringList{"seek 5.5", "seek 0.5"};
        QTest::newRow("Right stops at the end")      << "playing" << 28.0 << "" << "Right;Right" << QStringList{"seek 30", "seek 30"};
        QTest::newRow("Left stops at the start")     << "paused"  << 3.0  << "" << "Left" << QStringList{"seek 0"};
        QTest::newRow("no seek without a file")      << ""        << 0.0  << "" << "Right;Left" << QStringList{};
        QTest::newRow("Right on a focused button")   << "playing" << 10.0 << "Command1" << "Right" << QStringList{"seek 15"};
        QTest::newRow("Up, Down: volume steps")      << ""        << 0.0  << "" << "Up;Down" << QStringList{"volume aaaaaaaa", "volume 7fff7fff"};
        QTest::newRow("M mutes, unmutes")            << "playing" << 10.0 << "" << "M;M" << QStringList{"mute on", "mute off"};
        QTest::newRow("Space on Mute presses Mute")  << "playing" << 10.0 << "Command1" << "Space" << QStringList{"mute on"};
        QTest::newRow("the readout's field types")   << "playing" << 10.0 << "txcu" << "Space;M;Left;Right" << QStringList{};
        QTest::newRow("the field leaves Up, Down")   << "playing" << 10.0 << "txcu" << "Up" << QStringList{"volume aaaaaaaa"};
        // clang-format on
    }

    void keysReachTheEngine()
    {
        QFETCH(QString, setup);
        QFETCH(double, position);
        QFETCH(QString, focus);
        QFETCH(QString, keys);
        QFETCH(QStringList, calls);

        FakeMediaControl media;
        media.files.insert(kSong, {kSongSeconds, {}});
        PlayerWindow form(media);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        if (!setup.isEmpty())
            form.openFile(kSong);
        if (setup != "file" && !setup.isEmpty())
            media.play();
        if (setup == "paused")
            media.pause();
        media.setPosition(position);
        if (!focus.isEmpty()) {
            QWidget* target = namedChild(form, focus);
            QVERIFY2(target, qPrintable("no control " + focus));
            target->setFocus();
            QVERIFY(QApplication::focusWidget() == target || QApplication::focusWidget() == target->focusProxy());
        }
        media.calls.clear();
        for (const QString& name : keys.split(';')) {
            const QKeyCombination key = QKeySequence::fromString(name, QKeySequence::PortableText)[0];
            typeKey(QApplication::focusWidget(), key);
        }
        QCOMPARE(media.calls, calls);
    }

    // Escape hides the window as "-" does; offscreen has no tray, so it is minimized.
    void escapeHidesTheWindow()
    {
        FakeMediaControl media;
        PlayerWindow form(media);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(form.isMinimized() || form.isHidden());
    }

    void helpListsEveryKey()
    {
        const desktop::CommandLine line = desktop::parseCommandLine({"corvanta", "--help"});
        for (const PlayerWindow::KeyRow& row : PlayerWindow::keyTable()) {
            const QString name = QKeySequence(row.keys).toString(QKeySequence::PortableText);
            QVERIFY2(line.output.contains(name), qPrintable(name + " is not in --help"));
        }
    }
};

QTEST_MAIN(KeysTest)
#include "tst_keys.moc"
