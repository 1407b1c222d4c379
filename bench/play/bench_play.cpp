// The whole player under the session (tests/session.sh) idle, playing (into a sink
// nothing records, and again with a reader on that sink's monitor, as the test session
// has on its own sink), paused and stopped; playing a second way (the track given on its
// command line, as "Open with" does, where the first way opens it through the dialog)
// and then hidden to the tray; and a third way, hidden to the tray with nothing loaded.
// Side by side in the same run with its peers: `mpg123 -o pulse` playing the same file,
// the skinned peers (audacious in its GTK and its Qt mode, qmmp) in the player's states,
// the title floor of bench/floor (the least an X11 program can do to scroll the title)
// and the bare Qt window of bench/startup idle. For each: the process's CPU over wall
// time, its wake-ups (voluntary context switches of all threads, and per thread), the X
// server's and the sound server's CPU over the same stretch, and its memory (resident,
// proportional, private, anonymous); and the two servers at rest, with nothing started,
// as the floor under them. Then each goal with the player's figure in its terms. It
// asserts nothing; every wait is bounded and every program it starts is ended by its PID.
//
//   BENCH_PLAY_SECONDS  the stretch measured in each state (default 10)
//   BENCH_PLAY_ROUNDS   rounds; the table gives their medians (default 3)
//   BENCH_PLAY_BEFORE   another build of the player (an older corvanta), run as one more
//                       subject in the same rounds: before and after from one run
//   BENCH_PLAY_ONLY     the subjects to run, by their names in the table, between commas
//                       ("corvanta,corvanta hidden,qmmp,title floor"); the older build runs
//                       the player's ways named; default all
#include "AudaciousPeer.h"
#include "PeerRounds.h"
#include "PlayerRound.h"
#include "QmmpPeer.h"
#include "QuietSink.h"
#include "Report.h"
#include "TextReader.h"
#include "Tools.h"
#include "XDisplay.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kDefaultSeconds = 10;
constexpr int kDefaultRounds = 3;
constexpr int kTrackSeconds = 30;

int fromEnvironment(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

QString loadAverage()
{
    QFile f("/proc/loadavg");
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QStringLiteral("?");
}

// A stereo 192 kbit/s MP3 of pink noise, long enough that playing outlasts the stretch
// measured; made by sox and lame. Empty when they fail.
QString makeTrack(const QTemporaryDir& dir, int seconds)
{
    const QString wav = dir.filePath("track.wav"), mp3 = dir.filePath("track.mp3");
    const bool made = e2e::runTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth",
                                           QString::number(seconds), "pinknoise", "vol", "0.3"})
                          .ok
                      && e2e::runTool("lame", {"--quiet", "-b", "192", wav, mp3}, 60000).ok;
    return made ? mp3 : QString();
}

// The older build named by BENCH_PLAY_BEFORE; empty when none is named.
QString beforeBinary()
{
    const QString path = qEnvironmentVariable("BENCH_PLAY_BEFORE");
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

int fail(const char* why)
{
    std::fprintf(stderr, "bench_play: %s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // the benchmark itself stays off the screen
    QGuiApplication app(argc, argv);
    e2e::text::loadFonts();  // the player's readout is read off its window

    const int seconds = fromEnvironment("BENCH_PLAY_SECONDS", kDefaultSeconds);
    const int rounds = fromEnvironment("BENCH_PLAY_ROUNDS", kDefaultRounds);
    const bench::Servers servers = bench::sessionServers();
    if (servers.x <= 0 || servers.sound <= 0)
        return fail("run it inside tests/session.sh with its sound server (TS_XVFB_PID, TS_PULSE_PID)");
    e2e::XDisplay x;
    if (!x.isOpen())
        return fail("cannot open the X display");
    QTemporaryDir work;
    const QString track = work.isValid() ? makeTrack(work, std::max(kTrackSeconds, seconds + 10)) : QString();
    if (track.isEmpty())
        return fail("cannot make the track (sox, lame)");

    const QString before = beforeBinary();
    if (!before.isEmpty() && !QFileInfo(before).isExecutable())
        return fail("BENCH_PLAY_BEFORE does not name an executable file");
    const bench::QuietSink sink;
    if (!sink.loaded())
        return fail("cannot add a null sink to the sound server (pactl load-module)");
    const bench::Setup setup{x, track, std::chrono::seconds(seconds), servers};
    const bench::AudaciousPeer audaciousGtk(setup, bench::AudaciousPeer::Mode::Gtk);
    const bench::AudaciousPeer audaciousQt(setup, bench::AudaciousPeer::Mode::Qt);
    const bench::QmmpPeer qmmp(setup);
    std::printf("bench_play: %d rounds of %d s per state; load average %s; audacious GTK %s, audacious Qt %s\n", rounds,
                seconds, qPrintable(loadAverage()), audaciousGtk.skinned() ? "skinned" : "NOT skinned",
                audaciousQt.skinned() ? "skinned" : "NOT skinned");
    std::printf("CPU: each thread's time on a CPU (scheduler, ns) over wall time, %% of one core\n");
    if (!before.isEmpty())
        std::printf("corvanta before: %s\n", qPrintable(before));
    // The player three ways first; the older build, when there is one, the same ways as the first of its peers.
    std::vector<bench::Subject> subjects{{"corvanta", {}}, {"corvanta argument", {}}, {"corvanta hidden", {}}};
    const size_t ways = subjects.size();
    if (!before.isEmpty())
        subjects.insert(subjects.end(), {{"corvanta before", {}}, {"before argument", {}}, {"before hidden", {}}});
    const size_t peers = subjects.size();
    subjects.insert(subjects.end(), {{"mpg123", {}},
                                     {"audacious GTK", {}},
                                     {"audacious Qt", {}},
                                     {"qmmp", {}},
                                     {"title floor", {}},
                                     {"bare Qt", {}},
                                     {"at rest", {}, false}});
    const QStringList only = qEnvironmentVariable("BENCH_PLAY_ONLY").split(',', Qt::SkipEmptyParts);
    // Runs subject `i`'s round unless it is left out; the older build's ways go with the player's.
    const auto run = [&](size_t i, const auto& round) {
        const size_t named = i >= ways && i < peers ? i - ways : i;
        if (only.isEmpty() || only.contains(subjects[named].name))
            subjects[i].rounds.push_back(round());
    };
    for (int r = 0; r < rounds; ++r) {
        std::printf("round %d of %d (load average %s)\n", r + 1, rounds, qPrintable(loadAverage()));
        std::fflush(stdout);
        for (const QString& binary : before.isEmpty() ? QStringList{QString()} : QStringList{QString(), before}) {
            const size_t at = binary.isEmpty() ? 0 : ways;
            run(at, [&] { return bench::playerRound(setup, binary); });
            run(at + 1, [&] { return bench::commandLineRound(setup, binary); });
            run(at + 2, [&] { return bench::hiddenRound(setup, binary); });
        }
        run(peers, [&] { return bench::mpg123Round(setup); });
        run(peers + 1, [&] { return audaciousGtk.round(); });
        run(peers + 2, [&] { return audaciousQt.round(); });
        run(peers + 3, [&] { return qmmp.round(); });
        run(peers + 4, [&] { return bench::titleFloorRound(setup); });
        run(peers + 5, [&] { return bench::bareQtRound(setup); });
        run(peers + 6, [&] { return bench::restRound(setup); });
    }
    std::printf("\n");
    bench::printReport(subjects);
    std::vector<bench::PlayerColumn> players;
    for (size_t i = 0; i < peers; ++i)
        players.push_back({&subjects[i], i < ways && !before.isEmpty() ? &subjects[i + ways] : nullptr});
    bench::printGoals(players, {&subjects[peers],
                                {&subjects[peers + 1], &subjects[peers + 2], &subjects[peers + 3]},
                                &subjects[peers + 4],
                                &subjects[peers + 6]});
    std::printf("load average at the end: %s (a shared machine makes these figures noisy)\n",
                qPrintable(loadAverage()));
    return 0;
}
