// The engine with its real decoder on the silent clock: durations, bad input, and the
// rules of play, pause, stop, seek and the end of a file. The silent clock keeps real
// time, so these run at the pace of playback.
#include "Fixtures.h"
#include "SilentOutput.h"

#include "engine/Engine.h"
#include "engine/input/Decoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace enginetest;
using engine::EngineError;
using engine::PlayState;

namespace {

int64_t decodedFrames(const std::string& path)
{
    engine::Decoder d;
    if (d.open(path) != EngineError::None)
        return -1;
    int64_t total = 0;
    for (;;) {
        const auto r = d.read(4096);
        total += static_cast<int64_t>(r.frames);
        if (r.end)
            return total;
    }
}

// Loads a file and waits until the engine has it.
void load(engine::Engine& e, const std::string& path)
{
    e.open(path);
    ASSERT_TRUE(e.sync()) << "the engine did not take " << path;
}

std::string tempCopy(const std::string& name)
{
    const std::string to =
        (std::filesystem::temp_directory_path() / ("corvanta-" + std::to_string(getpid()) + "-" + name)).string();
    std::filesystem::copy_file(fixture(name), to, std::filesystem::copy_options::overwrite_existing);
    return to;
}

}  // namespace

struct DurationCase {
    const char* file;
    long rate;
    double nominal;    // seconds of audio that went into the encoder
    double tolerance;  // how far the file may add to it (no gapless information)
};

class Duration : public testing::TestWithParam<DurationCase> {};

// The duration is known right after the open, without decoding, and it equals the frames
// the decoder then gives.
TEST_P(Duration, MatchesTheFramesDecoded)
{
    const DurationCase c = GetParam();
    engine::Engine e(silentOutput());
    load(e, fixture(c.file));
    ASSERT_EQ(e.state(), PlayState::Stopped) << e.errorText();
    const int64_t frames = decodedFrames(fixture(c.file));
    EXPECT_DOUBLE_EQ(e.duration(), static_cast<double>(frames) / c.rate);
    EXPECT_NEAR(e.duration(), c.nominal, c.tolerance);
    EXPECT_GE(e.duration(), c.nominal);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Duration,
    testing::Values(DurationCase{"cbr.mp3", 44100, 8.0, 0.0}, DurationCase{"cbr-3min.mp3", 44100, 180.0, 0.0},
                    DurationCase{"vbr.mp3", 44100, 8.0, 0.0}, DurationCase{"vbr-noxing.mp3", 44100, 8.0, 0.1},
                    DurationCase{"mpeg2-mono.mp3", 22050, 6.0, 0.0}, DurationCase{"mpeg25-8k.mp3", 8000, 6.0, 0.25},
                    DurationCase{"tagged.mp3", 44100, 8.0, 0.0}, DurationCase{"junk-front.mp3", 44100, 8.0, 0.0}),
    [](const auto& info) { return enginetest::caseName(info.param.file); });

TEST(Decoder, SeeksLandOnTheFrameAskedFor)
{
    for (const char* file : {"cbr.mp3", "vbr.mp3", "vbr-noxing.mp3", "mpeg2-mono.mp3"}) {
        engine::Decoder d;
        ASSERT_EQ(d.open(fixture(file)), EngineError::None) << file;
        for (int64_t target : {d.lengthFrames() / 2, int64_t{1000}, d.lengthFrames() - 1, int64_t{0}})
            EXPECT_EQ(d.seek(target), target) << file;
        EXPECT_EQ(d.seek(d.lengthFrames() + 100000), d.lengthFrames()) << file;
        EXPECT_EQ(d.seek(-5), 0) << file;
    }
}

struct BadCase {
    const char* name;
    std::string path;
    EngineError error;
};

// Each bad input leaves nothing loaded, duration 0 and a reason; the next good file then
// plays as usual.
TEST(BadInput, LeavesNothingLoadedAndTheNextFilePlays)
{
    const std::string fifo =
        (std::filesystem::temp_directory_path() / ("corvanta-fifo-" + std::to_string(getpid()) + ".mp3")).string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<BadCase> cases{
        {"missing", fixture("no-such-file.mp3"), EngineError::FileNotFound},
        {"below a file", fixture("cbr.mp3") + "/x.mp3", EngineError::FileNotFound},
        {"folder", fixture("folder.mp3"), EngineError::NotAFile},
        {"fifo", fifo, EngineError::NotAFile},
        {"zero bytes", fixture("empty.mp3"), EngineError::EmptyFile},
        {"random bytes", fixture("random.mp3"), EngineError::NotMp3},
        {"ID3 tag only", fixture("id3only.mp3"), EngineError::NotMp3},
        {"WAV", fixture("wav.mp3"), EngineError::NotMp3},
        {"Ogg", fixture("ogg.mp3"), EngineError::NotMp3},
    };
    engine::Engine e(silentOutput());
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        load(e, fixture("cbr.mp3"));
        e.play();
        load(e, c.path);
        EXPECT_EQ(e.state(), PlayState::NoFile);
        EXPECT_EQ(e.duration(), 0.0);
        EXPECT_EQ(e.position(), 0.0);
        EXPECT_EQ(e.error(), c.error);
        EXPECT_FALSE(e.errorText().empty());
        e.play();  // nothing loaded: does nothing
        ASSERT_TRUE(e.sync());
        EXPECT_EQ(e.state(), PlayState::NoFile);
    }
    std::filesystem::remove(fifo);
    load(e, fixture("cbr.mp3"));
    EXPECT_EQ(e.error(), EngineError::None);
    e.play();
    EXPECT_TRUE(waitUntil([&] { return e.position() > 0.2; }));
}

// Every open publishes the tags of its own file, read by the decoder as it opened it: a
// tagged file's title, none for a file refused or unloaded. A reader on another thread,
// as the desktop's is, never sees one file's path with another's tags.
TEST(Tags, EachOpenPublishesItsOwnFilesTags)
{
    engine::Engine e(silentOutput());
    EXPECT_EQ(e.tags(), nullptr);
    const std::string tagged = fixture("tagged.mp3"), plain = fixture("cbr.mp3"), refused = fixture("random.mp3");
    const auto titleFor = [&](const std::string& path) { return path == tagged ? "Tagged" : ""; };
    std::atomic<bool> done{false};
    std::atomic<int> mismatches{0}, seen{0};
    std::thread reader([&] {
        while (!done.load()) {
            if (const auto t = e.tags()) {
                ++seen;
                if (t->title != titleFor(t->path) || !t->artist.empty())
                    ++mismatches;
            }
        }
    });
    for (int i = 0; i < 10; ++i) {
        for (const std::string& path : {tagged, plain, refused, std::string()}) {
            SCOPED_TRACE(path);
            load(e, path);
            const auto t = e.tags();
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->path, path);
            EXPECT_EQ(t->title, titleFor(path));
        }
    }
    done.store(true);
    reader.join();
    EXPECT_GT(seen.load(), 0);
    EXPECT_EQ(mismatches.load(), 0);
}

// A file the process may not read. As root every file is readable, so the open runs in a
// child that gives up root first.
TEST(BadInput, UnreadableFile)
{
    const std::string path = tempCopy("cbr.mp3");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(path.c_str(), 0), 0);
        engine::Decoder d;
        EXPECT_EQ(d.open(path), EngineError::FileUnreadable);
    } else {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(100);
            engine::Decoder d;
            _exit(static_cast<int>(d.open(path)));
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(EngineError::FileUnreadable));
    }
    std::filesystem::remove(path);
}

// A file cut short: its header promises 8 s, the frames end near 4 s. The duration is
// what the frames hold, and their end is the file's usual end.
TEST(BadInput, TruncatedFileEndsWhereItsFramesEnd)
{
    engine::Engine e(silentOutput());
    load(e, fixture("truncated.mp3"));
    ASSERT_EQ(e.state(), PlayState::Stopped);
    EXPECT_NEAR(e.duration(), 3.97, 0.05);
    e.seek(3.5);
    e.play();
    ASSERT_TRUE(e.sync());
    ASSERT_TRUE(waitUntil([&] { return e.state() == PlayState::Stopped; }, std::chrono::seconds(5)));
    EXPECT_EQ(e.error(), EngineError::None) << e.errorText();
    EXPECT_EQ(e.position(), 0.0);
}

TEST(BadInput, FileDeletedWhilePlayingPlaysOn)
{
    const std::string path = tempCopy("cbr.mp3");
    engine::Engine e(silentOutput());
    load(e, path);
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > 0.1; }));
    std::filesystem::remove(path);
    const double before = e.position();
    sleepMs(200);
    EXPECT_GT(e.position(), before);
    e.seek(7.6);
    ASSERT_TRUE(waitUntil([&] { return e.state() == PlayState::Stopped; }, std::chrono::seconds(5)));
    EXPECT_EQ(e.error(), EngineError::None);
    EXPECT_EQ(e.position(), 0.0);
}

TEST(BadInput, FileTruncatedWhilePlayingStopsAtWhatWasHeard)
{
    const std::string path = tempCopy("cbr.mp3");
    engine::Engine e(silentOutput());
    load(e, path);
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > 0.1; }));
    ASSERT_EQ(truncate(path.c_str(), 20000), 0);  // about 1.2 s of frames remain
    e.seek(2.0);                                  // past the new end
    ASSERT_TRUE(waitUntil([&] { return e.state() == PlayState::Stopped; }, std::chrono::seconds(5)));
    EXPECT_EQ(e.error(), EngineError::FileDamaged);
    EXPECT_NEAR(e.position(), 2.0, 0.05);
    EXPECT_DOUBLE_EQ(e.duration(), 8.0);
    std::filesystem::remove(path);
    load(e, fixture("vbr.mp3"));
    EXPECT_EQ(e.error(), EngineError::None);
    e.play();
    EXPECT_TRUE(waitUntil([&] { return e.position() > 0.2; }));
}

// Damage in the middle is played through.
TEST(BadInput, DamageInTheMiddleIsPlayedThrough)
{
    engine::Engine e(silentOutput());
    load(e, fixture("damaged.mp3"));
    ASSERT_EQ(e.state(), PlayState::Stopped);
    e.seek(3.0);
    e.play();
    EXPECT_TRUE(waitUntil([&] { return e.position() > 4.5; }, std::chrono::seconds(4)));
    EXPECT_EQ(e.state(), PlayState::Playing);
}

TEST(Transport, PositionFollowsPlayPauseStop)
{
    engine::Engine e(silentOutput());
    load(e, fixture("cbr.mp3"));
    EXPECT_EQ(e.position(), 0.0);
    EXPECT_EQ(e.state(), PlayState::Stopped);

    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > 0.3; }));
    EXPECT_LT(e.position(), 1.0);

    e.pause();
    ASSERT_TRUE(e.sync());
    EXPECT_EQ(e.state(), PlayState::Paused);
    const double paused = e.position();
    sleepMs(200);
    EXPECT_EQ(e.position(), paused);

    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > paused + 0.1; }));
    EXPECT_LT(e.position(), paused + 0.5);

    e.stop();
    EXPECT_EQ(e.position(), 0.0);  // at once, before the engine has acted
    ASSERT_TRUE(e.sync());
    EXPECT_EQ(e.state(), PlayState::Stopped);
    sleepMs(100);
    EXPECT_EQ(e.position(), 0.0);

    e.play();  // from the top
    ASSERT_TRUE(waitUntil([&] { return e.position() > 0.05; }));
    EXPECT_LT(e.position(), 0.5);
}

TEST(Transport, SeekIsHeldToTheFile)
{
    engine::Engine e(silentOutput());
    load(e, fixture("cbr.mp3"));
    ASSERT_EQ(e.state(), PlayState::Stopped) << e.errorText();
    e.seek(5.25);
    EXPECT_EQ(e.position(), 5.25);
    ASSERT_TRUE(e.sync());
    EXPECT_NEAR(e.position(), 5.25, 1e-4);
    EXPECT_EQ(e.state(), PlayState::Stopped);

    e.seek(1e9);
    EXPECT_EQ(e.position(), 8.0);
    e.seek(-3);
    EXPECT_EQ(e.position(), 0.0);
    ASSERT_TRUE(e.sync());
    EXPECT_EQ(e.position(), 0.0);

    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > 0.05; }));
    e.seek(6.0);
    EXPECT_NEAR(e.position(), 6.0, 0.02);  // at once (the engine may already play on from there)
    ASSERT_TRUE(waitUntil([&] { return e.position() > 6.1; }));
    EXPECT_LT(e.position(), 6.6);
    EXPECT_EQ(e.state(), PlayState::Playing);
}

// One seek per mouse move: the engine ends at the last target and does not work through
// a queue of the others.
TEST(Transport, BurstOfSeeksEndsAtTheLast)
{
    engine::Engine e(silentOutput());
    load(e, fixture("cbr.mp3"));
    e.play();
    for (int i = 0; i < 500; ++i)
        e.seek(1.0 + i * 0.01);
    EXPECT_NEAR(e.position(), 5.99, 0.02);
    ASSERT_TRUE(e.sync(std::chrono::milliseconds(500)));
    EXPECT_GE(e.position(), 5.99);
    EXPECT_LT(e.position(), 6.1);
    EXPECT_EQ(e.state(), PlayState::Playing);
}

TEST(Transport, OpenWhilePlayingStopsAndLoads)
{
    engine::Engine e(silentOutput());
    load(e, fixture("cbr.mp3"));
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > 0.1; }));
    load(e, fixture("mpeg2-mono.mp3"));
    EXPECT_EQ(e.state(), PlayState::Stopped);
    EXPECT_EQ(e.position(), 0.0);
    EXPECT_DOUBLE_EQ(e.duration(), 6.0);
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > 0.1; }));

    load(e, "");
    EXPECT_EQ(e.state(), PlayState::NoFile);
    EXPECT_EQ(e.duration(), 0.0);
    EXPECT_EQ(e.position(), 0.0);
    EXPECT_EQ(e.error(), EngineError::None);
}

struct EndCase {
    const char* name;
    bool rewind;     // 1018
    bool stopAtEnd;  // 1017
    PlayState after;
    double low, high;  // where the position is after the end
};

class EndOfFile : public testing::TestWithParam<EndCase> {};

TEST_P(EndOfFile, FollowsTheTwoSettings)
{
    const EndCase c = GetParam();
    engine::Engine e(silentOutput());
    e.setRewindAtEnd(c.rewind);
    e.setStopAtEnd(c.stopAtEnd);
    load(e, fixture("cbr.mp3"));
    e.seek(7.7);
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > 7.75; }));
    ASSERT_TRUE(
        waitUntil([&] { return e.position() < 7.0 || e.state() != PlayState::Playing; }, std::chrono::seconds(3)));
    sleepMs(50);
    EXPECT_EQ(e.state(), c.after);
    EXPECT_GE(e.position(), c.low);
    EXPECT_LE(e.position(), c.high);
    EXPECT_EQ(e.error(), EngineError::None);
    if (c.after == PlayState::Stopped) {
        e.play();  // from the top again
        ASSERT_TRUE(waitUntil([&] { return e.state() == PlayState::Playing && e.position() > 0.05; }));
        EXPECT_LT(e.position(), 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, EndOfFile,
                         testing::Values(EndCase{"StopAndRewind", true, true, PlayState::Stopped, 0.0, 0.0},
                                         EndCase{"StopAtTheEnd", false, true, PlayState::Stopped, 8.0, 8.0},
                                         EndCase{"Repeat", true, false, PlayState::Playing, 0.0, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The destructor stops and joins, whatever the engine is doing.
TEST(Lifetime, DestroyedWhilePlayingOrLoading)
{
    for (int i = 0; i < 20; ++i) {
        engine::Engine e(silentOutput());
        e.open(fixture(i % 2 ? "vbr-noxing.mp3" : "random.mp3"));
        e.play();
        e.seek(2.0);
    }
    SUCCEED();
}
