#include "playback/Queue.h"

#include "FakeMediaControl.h"

#include <QTest>

// Each row is a script of steps, each with the file it leads to play ("-" for none):
//   +a,b,c=a   files handed over          end=b     the file playing went to its end
//   next=b     Next                        prev=a    Previous
//   refuse=c   the engine refused the file playing: nothing at once, then, after its
//              message has stood for a moment, the file given
//   open:x=-   another file loaded from elsewhere (the "Open File" dialog)
//   tick=-     a title tick with nothing new
// A file the queue gives is loaded at once, as the window does.
class TestQueue : public QObject {
    Q_OBJECT
private slots:
    void script_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("hasNext");  // at the end of the script
        QTest::addColumn<bool>("hasPrevious");
        QTest::newRow("one file: nothing moves") << "+a=a end=- next=- prev=- tick=-" << false << false;
        QTest::newRow("in turn; the last ends as a file alone") << "+a,b,c=a end=b end=c end=- tick=-" << false << true;
        QTest::newRow("next and previous, held at the ends")
            << "+a,b,c=a prev=- next=b next=c next=- prev=b" << true << true;
        QTest::newRow("a refused file is skipped") << "+a,b,c=a end=b refuse=c end=-" << false << true;
        QTest::newRow("skipped the way the queue went") << "+a,b,c=a next=b next=c prev=b refuse=a" << true << false;
        QTest::newRow("a refused last file stays") << "+a,b=a next=b refuse=-" << false << true;
        QTest::newRow("a refused first file, going back, stays") << "+a,b=a next=b prev=a refuse=-" << true << false;
        QTest::newRow("a file opened from elsewhere ends the queue")
            << "+a,b,c=a open:x=- end=- next=-" << false << false;
        QTest::newRow("a file opened from elsewhere and refused ends it")
            << "+a,b,c=a open:x=- refuse=- end=-" << false << false;
        QTest::newRow("a later hand-over replaces it") << "+a,b,c=a next=b +d,e=d end=e" << false << true;
        QTest::newRow("nothing handed over") << "+=- end=- next=-" << false << false;
    }

    void script()
    {
        QFETCH(QString, steps);
        QFETCH(bool, hasNext);
        QFETCH(bool, hasPrevious);
        playback::Queue queue;
        playback::LoadedFile file;
        FakeMediaControl media;
        for (const QString& step : steps.split(' ')) {
            const QString action = step.section('=', 0, 0);
            const QString expected = step.section('=', 1);
            std::optional<QString> given;
            if (action.startsWith('+')) {
                const QString list = action.mid(1);
                given = queue.replace(list.isEmpty() ? QStringList() : list.split(','));
            } else if (action == "end") {
                ++media.endsSeen;
                given = queue.look(file, media);
            } else if (action == "next") {
                given = queue.next();
            } else if (action == "prev") {
                given = queue.previous();
            } else if (action == "tick") {
                given = queue.look(file, media);
            } else if (action == "refuse") {
                file.path.clear();
                QCOMPARE(queue.look(file, media), std::nullopt);  // its message shows first
                QTest::qWait(playback::kRefusedShownMs + 50);
                given = queue.look(file, media);
            } else if (action.startsWith("open:")) {
                file.path = action.mid(5);
                given = queue.look(file, media);
            } else {
                QFAIL(qPrintable("no such step: " + step));
            }
            QCOMPARE(given.value_or("-"), expected);
            if (given)
                file.path = *given;
        }
        QCOMPARE(queue.hasNext(), hasNext);
        QCOMPARE(queue.hasPrevious(), hasPrevious);
    }
};

QTEST_MAIN(TestQueue)
#include "tst_queue.moc"
