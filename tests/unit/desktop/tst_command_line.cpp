/*
 * Runs desktop::parseCommandLine over a table of launches and compares the action, file, ignored
 * arguments and message it answers with. Before the first row, three small files are written to a
 * temporary folder that then becomes the current one, so the rows meet real files and folders on
 * disk. The table is built after that, because its rows use the paths stored during the setup.
 */
#include "desktop/CommandLine.h"
#include "desktop/LocalFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using desktop::CommandLine;
using Action = CommandLine::Action;

class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString song_;     // "a b.mp3": a space
    QString unicode_;  // "ünï:code.mp3": non-ASCII and a colon

    // Creates a file and returns its absolute path, the form in which the parser is expected to
    // hand a file back. Three bytes of content are enough for the rows that expect Run.
    QString touch(const QString& name)
    {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("ID3");
        // The path does not depend on the file being closed; f is flushed and closed as it goes
        // out of scope.
        return QFileInfo(f).absoluteFilePath();
    }

private slots:
    // Qt Test calls this once, before parse_data, so song_ and unicode_ are set when the rows are
    // made.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        song_ = touch("a b.mp3");
        unicode_ = touch(QString::fromUtf8("ünï:code.mp3"));
        touch("-dash.mp3");
        // Rows with relative names, such as "a b.mp3", resolve against this folder.
        QVERIFY(QDir::setCurrent(dir_.path()));
    }

    // Each launch's answer: what to do, with which file, and the reason of a failure.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("said");  // in the output or the reason
        QTest::addColumn<QStringList>("ignored");
        // The action is carried as an int, which a test table and QCOMPARE handle without
        // registering the enum.
        const int run = int(Action::Run), print = int(Action::Print), fail = int(Action::Fail);
        const QStringList none;
        // A default QString() as the expected text is contained in any message, so such rows leave
        // the wording unchecked.
        QTest::newRow("nothing") << none << run << QString() << QString() << none;
        QTest::newRow("--help") << QStringList{"--help"} << print << QString() << "Usage: corvanta [options] [FILE]"
                                << none;
        QTest::newRow("--help beats a file") << QStringList{"--help", song_} << print << QString() << "Usage:" << none;
        QTest::newRow("--version") << QStringList{"--version"} << print << QString() << "corvanta 0.1" << none;
        QTest::newRow("-v") << QStringList{"-v"} << print << QString() << "corvanta 0.1" << none;
        QTest::newRow("unknown long option")
            << QStringList{"--loop"} << fail << QString() << "Unknown option 'loop'" << none;
        QTest::newRow("unknown short option") << QStringList{"-x"} << fail << QString() << "Unknown option 'x'" << none;
        QTest::newRow("absolute path") << QStringList{song_} << run << song_ << QString() << none;
        QTest::newRow("relative path") << QStringList{"a b.mp3"} << run << song_ << QString() << none;
        // No folder x exists here, so the dots have to be resolved in the text of the path and not
        // by walking the disk.
        QTest::newRow("dot segments") << QStringList{"./x/../a b.mp3"} << run << song_ << QString() << none;
        // The part before the colon could be taken for a URL scheme; the name must still be found
        // as a file.
        QTest::newRow("a colon is no scheme")
            << QStringList{QString::fromUtf8("ünï:code.mp3")} << run << unicode_ << QString() << none;
        QTest::newRow("after --, a name with a dash")
            << QStringList{"--", "-dash.mp3"} << run << dir_.filePath("-dash.mp3") << QString() << none;
        QTest::newRow("percent-escaped URI") << QStringList{QUrl::fromLocalFile(unicode_).toString(QUrl::FullyEncoded)}
                                             << run << unicode_ << QString() << none;
        QTest::newRow("URI with a space") << QStringList{QUrl::fromLocalFile(song_).toString(QUrl::FullyEncoded)} << run
                                          << song_ << QString() << none;
        // The further names do not exist, yet the launch succeeds: they come back as typed,
        // without a look at the disk.
        QTest::newRow("further files") << QStringList{song_, "b.mp3", "c.mp3"} << run << song_ << QString()
                                       << QStringList{"b.mp3", "c.mp3"};
        QTest::newRow("http URL") << QStringList{"http://example.org/a.mp3"} << fail << QString()
                                  << "only local files can be played, not http://example.org/a.mp3" << none;
        QTest::newRow("sftp URL") << QStringList{"sftp://host/a.mp3"} << fail << QString() << "only local files"
                                  << none;
        QTest::newRow("empty") << QStringList{""} << fail << QString() << "the file name is empty" << none;
        QTest::newRow("missing") << QStringList{"gone.mp3"} << fail << QString() << "gone.mp3: no such file" << none;
        // song_ is a file, so nothing can lie below it; the reason must say so instead of the
        // plain "no such file".
        QTest::newRow("under a file") << QStringList{song_ + "/x.mp3"} << fail << QString()
                                      << "a part of the path is not a folder" << none;
        QTest::newRow("a folder") << QStringList{dir_.path()} << fail << QString() << "it is a folder, not a file"
                                  << none;
        QTest::newRow("a device") << QStringList{"/dev/null"} << fail << QString() << "not a regular file" << none;
        // The name must be cut in the middle, with both ends kept, to stay under the length limit
        // checked in parse().
        QTest::newRow("4,000 characters, shortened")
            << QStringList{QString(4000, 'a')} << fail << QString() << "aaaa...aaaa" << none;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, file);
        QFETCH(QString, said);
        QFETCH(QStringList, ignored);
        // The program's name goes first, as in the argument list of a real launch.
        const CommandLine line = desktop::parseCommandLine(QStringList{"corvanta"} + arguments);
        QCOMPARE(int(line.action), action);
        QCOMPARE(line.file, file);
        QCOMPARE(line.ignored, ignored);
        // Printed text is in output; for Run and Fail the reason is looked at.
        const QString text = line.action == Action::Print ? line.output : line.reason;
        QVERIFY2(text.contains(said), qPrintable(text));
        // A failure must fit on one line of fewer than 200 characters, whatever the user typed.
        if (line.action == Action::Fail) {
            QVERIFY(!line.reason.contains('\n'));
            QVERIFY2(line.reason.size() < 200, "a reason is one short line");
        }
    }
};

// Parsing needs no window system, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
