/*
 * Checks how handed-over paths become the list of files to play, and whether that list holds an
 * MP3. Each row of files_data names what is handed over and what should come out, relative to one
 * temporary folder; files turns both into full paths before comparing. The folder tree is built
 * once, while a playlist is written just before the row that reads it.
 */
#include "desktop/HandedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The files a hand-over gives, in a folder of:
//   album/  b.mp3  A.mp3  c.MP3  notes.txt  sub/d.mp3
//   list.m3u, list.m3u8, latin.m3u (written by each row)
class TestHandedFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString touch(const QString& name, const QByteArray& bytes = "ID3")
    {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return QFileInfo(f).absoluteFilePath();
    }
    QString at(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // QFile does not create folders, so these must exist before touch writes into them; mkpath
        // also makes the parents album and empty.
        QVERIFY(QDir(dir_.path()).mkpath("album/sub") && QDir(dir_.path()).mkpath("empty/sub"));
        for (const char* name : {"album/b.mp3", "album/A.mp3", "album/c.MP3", "album/notes.txt", "album/sub/d.mp3",
                                 "empty/notes.txt", "empty/sub/d.mp3", "one.mp3", "notes.txt"})
            touch(name);
        touch(QString::fromUtf8("ünï.mp3"));
    }

    void files_data()
    {
        QTest::addColumn<QStringList>("handed");    // names in the folder
        QTest::addColumn<QByteArray>("playlist");   // written to the first handed name, if any
        QTest::addColumn<QStringList>("expected");  // names in the folder, or absolute paths
        QTest::addColumn<bool>("mp3");
        QTest::newRow("a file") << QStringList{"one.mp3"} << QByteArray() << QStringList{"one.mp3"} << true;
        QTest::newRow("a text file stays itself, holding no MP3")
            << QStringList{"notes.txt"} << QByteArray() << QStringList{"notes.txt"} << false;
        // The files are created as b, A, c but expected as A, b, c, and c.MP3 counts despite its
        // capitals.
        QTest::newRow("a folder: its MP3 files by name, no subfolder")
            << QStringList{"album"} << QByteArray() << QStringList{"album/A.mp3", "album/b.mp3", "album/c.MP3"} << true;
        QTest::newRow("a folder of no MP3 (one in its subfolder)")
            << QStringList{"empty"} << QByteArray() << QStringList{} << false;
        // The folder is expanded in its place. The notes.txt handed over directly stays, while the
        // one inside album is dropped.
        QTest::newRow("files and a folder, in their order")
            << QStringList{"one.mp3", "album", "notes.txt"} << QByteArray()
            << QStringList{"one.mp3", "album/A.mp3", "album/b.mp3", "album/c.MP3", "notes.txt"} << true;
        // Of the eight lines, the two with "#", the blank one and the http URL give nothing. The
        // other four keep their order, with the spaces and "\r" around album/b.mp3 trimmed and the
        // percent-escapes of the URI decoded.
        QTest::newRow("a playlist: comments and blanks left out, relative, absolute and file URIs")
            << QStringList{"list.m3u"}
            << ("#EXTM3U\n#EXTINF:12,One\none.mp3\n\n  album/b.mp3  \r\n" + at("notes.txt").toUtf8() + "\n"
                + QUrl::fromLocalFile(at(QString::fromUtf8("ünï.mp3"))).toEncoded() + "\nhttp://example.org/a.mp3\n")
            << QStringList{"one.mp3", "album/b.mp3", "notes.txt", QString::fromUtf8("ünï.mp3")} << true;
        QTest::newRow("an .m3u8 in UTF-8") << QStringList{"list.m3u8"} << QString::fromUtf8("ünï.mp3\n").toUtf8()
                                           << QStringList{QString::fromUtf8("ünï.mp3")} << true;
        // Here "ü" is the single byte FC, not C3 BC as in the row above, yet the same name has to
        // come out.
        QTest::newRow("an .m3u in Latin-1") << QStringList{"latin.m3u"} << QString::fromUtf8("ünï.mp3\n").toLatin1()
                                            << QStringList{QString::fromUtf8("ünï.mp3")} << true;
        // gone.mp3 stays in the list although it is not on disk, but its ending alone does not
        // make the answer true.
        QTest::newRow("a playlist of missing and other files")
            << QStringList{"list.m3u"} << QByteArray("gone.mp3\nnotes.txt\n") << QStringList{"gone.mp3", "notes.txt"}
            << false;
    }

    void files()
    {
        QFETCH(QStringList, handed);
        QFETCH(QByteArray, playlist);
        QFETCH(QStringList, expected);
        QFETCH(bool, mp3);
        // Rows without a playlist must skip this, or touch would overwrite one.mp3 or notes.txt.
        // Rows sharing list.m3u each replace its content.
        if (!playlist.isEmpty())
            touch(handed.front(), playlist);
        QStringList paths;
        for (const QString& name : handed)
            paths << at(name);
        QStringList wanted;
        for (const QString& name : expected)
            wanted << at(name);
        const QStringList files = desktop::filesToPlay(paths);
        QCOMPARE(files, wanted);
        QCOMPARE(desktop::holdsMp3(files), mp3);
        // handsOverMp3 takes one path as handed over, before expansion, and must agree with
        // holdsMp3 on the expanded list; rows with several paths have no single one to ask about.
        if (handed.size() == 1)
            QCOMPARE(desktop::handsOverMp3(paths.front()), mp3);
    }
};

QTEST_MAIN(TestHandedFiles)
#include "tst_handed_files.moc"
