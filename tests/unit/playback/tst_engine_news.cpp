// What the window shows of the engine's news on a tick: the end of a load that took a
// while (durations, or why the file is refused) and sound problems in the title while
// they hold. The media control answers as an engine that is still opening would.
#include "FakePlaybackView.h"
#include "playback/DurationText.h"
#include "playback/EngineNews.h"
#include "playback/LoadedFile.h"
#include "playback/TransportCommands.h"

#include <QTest>

namespace {

using media::LoadState;
using media::SoundProblem;

const QString kSong = "/music/long.mp3";

// A media control whose load finishes when the test says so.
class SlowMedia final : public media::MediaControl {
public:
    void load(const QString&) override { state = LoadState::Opening; }
    void stop() override {}
    void play() override { ++plays; }
    void pause() override {}
    double duration() const override { return state == LoadState::Loaded ? seconds : 0; }
    double position() const override { return 0; }
    void seek(double) override {}
    void setBalance(int32_t) override {}
    void setMute(bool) override {}
    void setRewindAtEnd(bool) override {}
    void setStopAtEnd(bool) override {}
    void setDeviceVolume(uint32_t) override {}
    QString errorText() const override { return error; }
    LoadState loadState() const override { return state; }
    SoundProblem soundProblem() const override { return problem; }
    media::PlayStatus playStatus() const override { return media::PlayStatus::Stopped; }
    std::optional<media::Tags> tagsOf(const QString&) const override { return std::nullopt; }

    LoadState state = LoadState::Refused;
    double seconds = 10862;
    QString error;
    SoundProblem problem;
    int plays = 0;
};

struct Player {
    void open()
    {
        view.answers << kSong;
        playback::openCommand(file, media, view);
    }
    void tick() { playback::showEngineNews(file, media, view); }

    playback::LoadedFile file;
    SlowMedia media;
    FakePlaybackView view;
};

}  // namespace

class TestEngineNews : public QObject {
    Q_OBJECT
private slots:
    void loadThatTakesAWhile_data();
    void loadThatTakesAWhile();
    void soundProblemsHoldTheTitle();
};

void TestEngineNews::loadThatTakesAWhile_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("total");
    QTest::newRow("loaded") << false << kSong << "181:02 min.";
    QTest::newRow("refused") << true << "Cannot play long.mp3: not an MP3 file"
                             << "0:00 min.";
}

// Title at once, durations once the engine has the file; Play meanwhile reaches the
// engine. A refused file empties the path and says why.
void TestEngineNews::loadThatTakesAWhile()
{
    QFETCH(bool, refused);
    QFETCH(QString, title);
    QFETCH(QString, total);
    Player p;
    p.view.duration = playback::durationTexts(186);  // the file before
    p.open();
    QCOMPARE(p.view.title, kSong);
    QCOMPARE(p.view.duration.total, QString("0:00 min."));
    playback::playCommand(p.file, p.media, p.view);
    QCOMPARE(p.media.plays, 1);
    for (int i = 0; i < 3; ++i)
        p.tick();
    QCOMPARE(p.view.duration.total, QString("0:00 min."));

    p.media.state = refused ? LoadState::Refused : LoadState::Loaded;
    p.media.error = refused ? "not an MP3 file" : "";
    p.tick();
    QCOMPARE(p.view.title, title);
    QCOMPARE(p.view.duration.total, total);
    QCOMPARE(p.file.isLoaded(), !refused);
    p.view.title = "scrolled";  // later ticks leave the title alone
    p.tick();
    QCOMPARE(p.view.title, QString("scrolled"));
}

// Each problem replaces the path in the title while it holds; the path comes back when
// sound flows again. Ticks that bring no change leave the title alone.
void TestEngineNews::soundProblemsHoldTheTitle()
{
    using Kind = SoundProblem::Kind;
    struct Step {
        SoundProblem problem;
        const char* title;
    };
    const Step kSteps[] = {
        {{Kind::Silent, "no sound server"}, "Playing without sound: no sound server"},
        {{}, "/music/long.mp3"},
        {{Kind::Silent, "the sound server went away"}, "Playing without sound: the sound server went away"},
        {{Kind::Silent, "the sound library (libpulse) could not be loaded"},
         "Playing without sound: the sound library (libpulse) could not be loaded"},
        {{}, "/music/long.mp3"},
        {{Kind::FileFails, "the file ends early (damaged or cut short)"},
         "long.mp3: the file ends early (damaged or cut short)"},
        {{Kind::FileFails, "the file does not answer (its disk or network share has stopped)"},
         "long.mp3: the file does not answer (its disk or network share has stopped)"},
        {{}, "/music/long.mp3"},
    };
    Player p;
    p.open();
    p.media.state = LoadState::Loaded;
    p.tick();
    QCOMPARE(p.view.title, kSong);
    for (const Step& step : kSteps) {
        p.media.problem = step.problem;
        p.tick();
        QCOMPARE(p.view.title, QString(step.title));
        p.view.title = "scrolled";
        p.tick();
        QCOMPARE(p.view.title, QString("scrolled"));
    }
}

QTEST_GUILESS_MAIN(TestEngineNews)
#include "tst_engine_news.moc"
