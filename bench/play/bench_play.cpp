// The whole player playing, paused and idle under the session (tests/session.sh), side by
// side in the same run with its peers (and playing a second way: the track given on its
// command line, as "Open with" does, where the first way opens it through the dialog): `mpg123 -o pulse` playing the same file, the
// skinned peer (audacious) playing, paused and with nothing loaded, and the bare Qt
// window of bench/startup idle. For each: the process's CPU over wall time, its wake-ups
// (context switches of all threads, and per thread), the X server's and the sound
// server's CPU over the same stretch, and its memory (resident, proportional, private,
// anonymous); and the two servers at rest, with nothing started, as the floor under
// them. Then each goal with the player's figure in its terms. It asserts nothing; every
// wait is bounded and every program it starts is ended by its PID.
//
//   BENCH_PLAY_SECONDS  the stretch measured in each state (default 10)
//   BENCH_PLAY_ROUNDS   rounds; the table gives their medians (default 3)
//   BENCH_PLAY_BEFORE   another build of the player (an older corvanta), run as one more
//                       subject in the same rounds: before and after from one run
#include "AudaciousPeer.h"
#include "PeerRounds.h"
#include "PlayerRound.h"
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
#include <unistd.h>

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
    const bench::Setup setup{x, track, std::chrono::seconds(seconds), servers};
    const bench::AudaciousPeer audacious(setup);
    std::printf("bench_play: %d rounds of %d s per state; load average %s; audacious with its %s interface\n", rounds,
                seconds, qPrintable(loadAverage()), audacious.skinned() ? "skinned" : "default (not skinned)");
    // CPU time comes in clock ticks: the smallest step a CPU figure can show.
    std::printf("CPU figures move in steps of %.3f %% (one clock tick over the stretch)\n",
                100.0 / double(sysconf(_SC_CLK_TCK)) / seconds);
    if (!before.isEmpty())
        std::printf("corvanta before: %s\n", qPrintable(before));
    // The player both ways first; the older build, when there is one, both ways as the first of its peers.
    std::vector<bench::Subject> subjects{{"corvanta", {}}, {"corvanta argument", {}}};
    if (!before.isEmpty())
        subjects.insert(subjects.end(), {{"corvanta before", {}}, {"before argument", {}}});
    const size_t peers = subjects.size();
    subjects.insert(subjects.end(), {{"mpg123", {}}, {"audacious", {}}, {"bare Qt", {}}, {"at rest", {}, false}});
    for (int r = 0; r < rounds; ++r) {
        std::printf("round %d of %d\n", r + 1, rounds);
        std::fflush(stdout);
        subjects[0].rounds.push_back(bench::playerRound(setup));
        subjects[1].rounds.push_back(bench::commandLineRound(setup));
        if (!before.isEmpty()) {
            subjects[2].rounds.push_back(bench::playerRound(setup, before));
            subjects[3].rounds.push_back(bench::commandLineRound(setup, before));
        }
        subjects[peers].rounds.push_back(bench::mpg123Round(setup));
        subjects[peers + 1].rounds.push_back(audacious.round());
        subjects[peers + 2].rounds.push_back(bench::bareQtRound(setup));
        subjects[peers + 3].rounds.push_back(bench::restRound(setup));
    }
    std::printf("\n");
    bench::printReport(subjects);
    std::vector<const bench::Subject*> players;
    for (size_t i = 0; i < peers; ++i)
        players.push_back(&subjects[i]);
    bench::printGoals(players, {&subjects[peers], &subjects[peers + 1], &subjects[peers + 3]});
    std::printf("load average at the end: %s (a shared machine makes these figures noisy)\n",
                qPrintable(loadAverage()));
    return 0;
}
