/*
 * Checks the text that tray::trackTip makes from a title, an artist and a path, one table row per
 * case: title and artist joined by a dash, the title alone, or the file's name when there is no
 * title.
 */
#include "tray/TrackTip.h"

#include <QTest>

class TestTrackTip : public QObject {
    Q_OBJECT
private slots:
    void tip_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("tip");
        QTest::newRow("title and artist") << "Harbour Lights"
                                          << "The Null Sinks"
                                          << "/m/a.mp3"
                                          << "Harbour Lights - The Null Sinks";
        QTest::newRow("title alone") << "Harbour Lights"
                                     << ""
                                     << "/m/a.mp3"
                                     << "Harbour Lights";
        // The folder is itself named like an audio file, so the name has to come from after the
        // last slash, and its non-ASCII letters must come through unchanged. A known artist does
        // not replace the missing title.
        QTest::newRow("no title: the file's name, not the artist") << ""
                                                                   << "The Null Sinks"
                                                                   << "/m/dir.mp3/ünï.mp3"
                                                                   << "ünï.mp3";
        QTest::newRow("no file") << ""
                                 << ""
                                 << ""
                                 << "";
    }

    void tip()
    {
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, path);
        QFETCH(QString, tip);
        QCOMPARE(tray::trackTip(title, artist, path), tip);
    }
};

QTEST_MAIN(TestTrackTip)
#include "tst_track_tip.moc"
