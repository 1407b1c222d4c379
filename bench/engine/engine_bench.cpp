// engine_bench DATADIR PLAYER: the media engine against the mpg123 program, side by side
// in one run. Prints each figure and the ratio.
//
// 1. Decode throughput: the engine decoding to an unpaced silent clock (corvanta-play
//    --unpaced) against `mpg123 -t`, on the same 60-second and 60-minute files.
// 2. CPU time while playing 30 s to a PulseAudio null sink: corvanta-play against
//    `mpg123 -o pulse`, both playing the same file at the same time to a private server.
// 3. Time to open a 60-minute VBR file without a Xing header until its exact duration is
//    known, against `mpg123 -t` decoding that file.
//
// The long files are made once in DATADIR with sox and lame (a few minutes the first time).
#include "engine/Engine.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Cost {
    double wall = 0;  // seconds
    double cpu = 0;   // user + system seconds
    int status = -1;
};

pid_t start(const std::vector<std::string>& argv, bool quiet = true)
{
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& a : args)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (quiet) {
        posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argp[0], &fa, nullptr, argp.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

Cost finish(pid_t pid, Clock::time_point started)
{
    Cost c;
    struct rusage ru {};
    int status = 0;
    wait4(pid, &status, 0, &ru);
    c.wall = std::chrono::duration<double>(Clock::now() - started).count();
    c.cpu = ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec + ru.ru_stime.tv_usec / 1e6;
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

Cost measure(const std::vector<std::string>& argv)
{
    const auto t = Clock::now();
    return finish(start(argv), t);
}

// The best of n runs each (least disturbed by the rest of the machine), taken in turn so
// that both see the same machine.
std::pair<Cost, Cost> bestInTurn(int n, const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    Cost bestA, bestB;
    for (int i = 0; i < n; ++i) {
        const Cost ca = measure(a);
        const Cost cb = measure(b);
        if (i == 0 || ca.wall < bestA.wall)
            bestA = ca;
        if (i == 0 || cb.wall < bestB.wall)
            bestB = cb;
    }
    return {bestA, bestB};
}

bool sh(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Music-like content: two tones and pink noise, so the encoder spends bits as on music.
bool make(const std::string& path, int seconds, const std::string& lameArgs)
{
    if (std::filesystem::exists(path))
        return true;
    std::printf("making %s (%d s of audio)...\n", path.c_str(), seconds);
    std::fflush(stdout);
    const std::string tmp = path + ".part";
    const bool ok =
        sh("sox -R -n -r 44100 -c 2 -b 16 -t wav - synth " + std::to_string(seconds)
           + " sine 330 sine 550 pinknoise vol 0.3 2>/dev/null | lame --quiet " + lameArgs + " - '" + tmp + "'");
    return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

void line(const char* what, double engine, double peer, const char* unit, const char* ratioName, double ratio)
{
    std::printf("  %-34s engine %9.3f %s   mpg123 %9.3f %s   %s %.2f\n", what, engine, unit, peer, unit, ratioName,
                ratio);
}

// A private sound server with a null sink, as the tests start it.
struct Server {
    std::string dir;
    pid_t server = -1, reader = -1;

    bool start()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "corvanta-bench.XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            return false;
        dir = tmpl;
        std::filesystem::create_directories(dir + "/home");
        std::ofstream(dir + "/session.pa")
            << "load-module module-native-protocol-unix socket=" << dir << "/native auth-anonymous=1\n"
            << "load-module module-null-sink sink_name=testsink rate=44100 channels=2 format=s16le\n"
            << "set-default-sink testsink\n";
        setenv("HOME", (dir + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir + "/home").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir + "/home").c_str(), 1);
        setenv("PULSE_SERVER", ("unix:" + dir + "/native").c_str(), 1);
        // On a session bus it would take the name org.PulseAudio1, which another may hold.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir + "/no-bus").c_str(), 1);
        server = ::start({"pulseaudio", "-n", "-F", dir + "/session.pa", "--daemonize=no", "--exit-idle-time=-1",
                          "--use-pid-file=no", "--disallow-exit"});
        for (int i = 0; i < 500 && !sh("pactl info >/dev/null 2>&1"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // An idle null sink renders 2 s blocks; a low-latency reader keeps it in short ones.
        reader = ::start({"parec", "-d", "testsink.monitor", "--latency-msec=10"});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sh("pactl suspend-sink testsink 1 && pactl suspend-sink testsink 0");
        return sh("pactl info >/dev/null 2>&1");
    }

    ~Server()
    {
        for (pid_t p : {reader, server}) {
            if (p > 0) {
                kill(p, SIGTERM);
                waitpid(p, nullptr, 0);
            }
        }
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: engine_bench DATADIR PLAYER\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string data = argv[1];
    const std::string player = argv[2];
    std::filesystem::create_directories(data);
    const std::string oneMinute = data + "/cbr-60s.mp3";
    const std::string oneHour = data + "/cbr-60min.mp3";
    const std::string oneHourVbr = data + "/vbr-noxing-60min.mp3";
    const std::string halfMinute = data + "/cbr-30s.mp3";
    if (!make(oneMinute, 60, "-b 192") || !make(halfMinute, 30, "-b 192") || !make(oneHour, 3600, "-b 192")
        || !make(oneHourVbr, 3600, "-V 2 -t")) {
        std::fprintf(stderr, "engine_bench: could not make the test files (sox, lame)\n");
        return 1;
    }

    std::printf("Decode throughput (decoding at full speed; wall time, best of 11 and of 5 runs in turn)\n");
    for (const auto& [name, file, runs] :
         {std::tuple{"60 s CBR 192k", oneMinute, 11}, std::tuple{"60 min CBR 192k", oneHour, 5}}) {
        const auto [eng, peer] = bestInTurn(runs, {player, "--unpaced", file}, {"mpg123", "-t", "-q", file});
        if (peer.status != 0 || eng.status != 0) {
            std::fprintf(stderr, "engine_bench: a decoder failed on %s\n", file.c_str());
            return 1;
        }
        line(name, eng.wall, peer.wall, "s", "speed engine/mpg123", peer.wall / eng.wall);
        std::printf("  %-34s (CPU: engine %.3f s, mpg123 %.3f s, speed %.2f)\n", "", eng.cpu, peer.cpu,
                    peer.cpu / eng.cpu);
    }

    std::printf("CPU time playing 30 s to a PulseAudio null sink (both at once, user + system)\n");
    {
        Server server;
        if (!server.start()) {
            std::fprintf(stderr, "engine_bench: pulseaudio did not start\n");
            return 1;
        }
        const auto t = Clock::now();
        const pid_t peerPid = start({"mpg123", "-q", "-o", "pulse", halfMinute});
        const pid_t engPid = start({player, halfMinute});
        const Cost eng = finish(engPid, t);
        const Cost peer = finish(peerPid, t);
        if (peer.status != 0 || eng.status != 0) {
            std::fprintf(stderr, "engine_bench: a player failed (engine %d, mpg123 %d)\n", eng.status, peer.status);
            return 1;
        }
        line("30 s CBR 192k", eng.cpu, peer.cpu, "s", "CPU engine/mpg123", eng.cpu / peer.cpu);
        std::printf("  (wall: engine %.2f s, mpg123 %.2f s)\n", eng.wall, peer.wall);
    }

    std::printf("Opening a 60 min VBR file without a Xing header until the exact duration is known\n");
    {
        engine::EngineOptions o;
        o.output = engine::EngineOptions::Output::Silent;
        double bestOpen = 0;
        double duration = 0;
        Cost peer;
        for (int i = 0; i < 3; ++i) {
            engine::Engine e(o);
            const auto t = Clock::now();
            e.open(oneHourVbr);
            e.sync(std::chrono::seconds(30));
            const double s = std::chrono::duration<double>(Clock::now() - t).count();
            duration = e.duration();
            if (i == 0 || s < bestOpen)
                bestOpen = s;
            const Cost c = measure({"mpg123", "-t", "-q", oneHourVbr});
            if (i == 0 || c.wall < peer.wall)
                peer = c;
        }
        std::printf("  duration %.3f s\n", duration);
        line("open until duration / decode", bestOpen * 1000, peer.wall * 1000, "ms", "time open/mpg123 decode",
             bestOpen / peer.wall);
    }
    return 0;
}
