/*
 * Checks how desktop::parseCommandLine turns a launch's arguments into an action, a list of files
 * and a text. initTestCase first puts three small files into a temporary folder and makes that
 * folder the current one. QTest then calls parse_data for the rows and runs parse once per row.
 * The set-up has to come first, because the rows copy song_ and unicode_ as they are built.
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

    // Creates or overwrites a file in dir_ and returns its absolute path, the form in which the
    // rows expect the parser to report files.
    QString touch(const QString& name)
    {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("ID3");
        return QFileInfo(f).absoluteFilePath();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        song_ = touch("a b.mp3");
        unicode_ = touch(QString::fromUtf8("ünï:code.mp3"));
        touch("-dash.mp3");
        // Rows with relative names, such as "a b.mp3" and "gone.mp3", are looked up from the
        // current folder, so it has to be dir_.
        QVERIFY(QDir::setCurrent(dir_.path()));
    }

    // Each launch's answer: what to do, with which file, and the reason of a failure.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("said");  // in the output or the reason
        const int run = int(Action::Run), print = int(Action::Print), fail = int(Action::Fail);
        const QStringList none;
        QTest::newRow("nothing") << none << run << none << QString();
        QTest::newRow("--help") << QStringList{"--help"} << print << none << "Usage: corvanta [options] [FILE...]";
        QTest::newRow("--help beats a file") << QStringList{"--help", song_} << print << none << "Usage:";
        QTest::newRow("--version") << QStringList{"--version"} << print << none << "corvanta 0.1";
        QTest::newRow("-v") << QStringList{"-v"} << print << none << "corvanta 0.1";
        QTest::newRow("unknown long option") << QStringList{"--loop"} << fail << none << "Unknown option 'loop'";
        QTest::newRow("unknown short option") << QStringList{"-x"} << fail << none << "Unknown option 'x'";
        QTest::newRow("absolute path") << QStringList{song_} << run << QStringList{song_} << QString();
        QTest::newRow("relative path") << QStringList{"a b.mp3"} << run << QStringList{song_} << QString();
        // No folder x exists, so looking this path up as written would fail on Unix; the dot
        // segments have to be folded in the text, which leaves "a b.mp3".
        QTest::newRow("dot segments") << QStringList{"./x/../a b.mp3"} << run << QStringList{song_} << QString();
        QTest::newRow("a colon is no scheme")
            << QStringList{QString::fromUtf8("ünï:code.mp3")} << run << QStringList{unicode_} << QString();
        // Without the "--", the leading dash would make this name look like short options.
        QTest::newRow("after --, a name with a dash")
            << QStringList{"--", "-dash.mp3"} << run << QStringList{dir_.filePath("-dash.mp3")} << QString();
        QTest::newRow("percent-escaped URI") << QStringList{QUrl::fromLocalFile(unicode_).toString(QUrl::FullyEncoded)}
                                             << run << QStringList{unicode_} << QString();
        QTest::newRow("URI with a space") << QStringList{QUrl::fromLocalFile(song_).toString(QUrl::FullyEncoded)} << run
                                          << QStringList{song_} << QString();
        // A path and a URI of one file give two entries: duplicates are kept.
        QTest::newRow("several files, in order, the same one twice")
            << QStringList{song_, QUrl::fromLocalFile(song_).toString()} << run << QStringList{song_, song_}
            << QString();
        QTest::newRow("http URL") << QStringList{"http://example.org/a.mp3"} << fail << none
                                  << "only local files can be played, not http://example.org/a.mp3";
        QTest::newRow("sftp URL") << QStringList{"sftp://host/a.mp3"} << fail << none << "only local files";
        QTest::newRow("empty") << QStringList{""} << fail << none << "the file name is empty";
        QTest::newRow("missing") << QStringList{"gone.mp3"} << fail << none << "gone.mp3: no such file";
        // song_ is a regular file, so nothing can lie below it; the reason has to tell this from a
        // plain missing file.
        QTest::newRow("under a file") << QStringList{song_ + "/x.mp3"} << fail << none
                                      << "a part of the path is not a folder";
        QTest::newRow("a folder") << QStringList{dir_.path()} << run << QStringList{dir_.path()} << QString();
        // One bad name fails the whole launch: files comes back empty, without the good song_
        // before it.
        QTest::newRow("a missing file after a good one")
            << QStringList{song_, "gone.mp3"} << fail << none << "gone.mp3: no such file";
        QTest::newRow("a device") << QStringList{"/dev/null"} << fail << none << "not a regular file";
        // The reason keeps both ends of the name around "...", so that it stays under the 200
        // characters parse allows.
        QTest::newRow("4,000 characters, shortened")
            << QStringList{QString(4000, 'a')} << fail << none << "aaaa...aaaa";
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QStringList, files);
        QFETCH(QString, said);
        // The first entry stands for the program name, as in QCoreApplication::arguments(), so the
        // rows list only what follows it.
        const CommandLine line = desktop::parseCommandLine(QStringList{"corvanta"} + arguments);
        QCOMPARE(int(line.action), action);
        QCOMPARE(line.files, files);
        const QString text = line.action == Action::Print ? line.output : line.reason;
        QVERIFY2(text.contains(said), qPrintable(text));
        if (line.action == Action::Fail) {
            QVERIFY(!line.reason.contains('\n'));
            QVERIFY2(line.reason.size() < 200, "a reason is one short line");
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
