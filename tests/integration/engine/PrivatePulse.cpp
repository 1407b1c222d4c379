/*
 * Runs a pulseaudio process whose home, runtime folder and socket lie in one temporary folder,
 * apart from those of the user's session. The constructor only prepares the folder and the startup
 * script; start() spawns the server, asks it with pactl until it answers, then attaches a parec
 * reader to the sink's monitor. Both processes are ended by PID, and the folder is removed after
 * them.
 */
#include "PrivatePulse.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace enginetest {

namespace {

std::map<std::string, std::string> serverEnv(const std::string& dir)
{
    // pulseaudio and pactl write their cookie and runtime files under these. A pulseaudio
    // on a session bus takes the bus name org.PulseAudio1 and exits when another holds it,
    // so this one gets a bus address that leads nowhere.
    return {{"HOME", dir + "/home"},
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir + "/no-bus"},
            {"XDG_CONFIG_HOME", dir + "/home"},
            {"XDG_RUNTIME_DIR", dir + "/home"},
            {"PULSE_SERVER", "unix:" + dir + "/native"}};
}

}  // namespace

PrivatePulse::PrivatePulse()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "corvanta-pulse.XXXXXX").string();
    dir_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    std::filesystem::create_directories(dir_ + "/home");
    std::ofstream pa(dir_ + "/session.pa");
    pa << "load-module module-native-protocol-unix socket=" << dir_ << "/native auth-anonymous=1\n"
       << "load-module module-null-sink sink_name=testsink rate=44100 channels=2 format=s16le\n"
       << "set-default-sink testsink\n";
}

PrivatePulse::~PrivatePulse()
{
    // A stopped process does not act on SIGTERM until it is continued, so a frozen server would
    // sit out the 2 s that stop() allows and then be killed.
    thaw();
    stop(reader_, SIGTERM);
    stop(server_, SIGTERM);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

bool PrivatePulse::start()
{
    if (running())
        return true;
    // A server ended by SIGKILL leaves its socket file behind; the next one must find the path
    // free.
    std::filesystem::remove(dir_ + "/native");
    server_ = spawn({"pulseaudio", "-n", "-F", dir_ + "/session.pa", "--daemonize=no", "--exit-idle-time=-1",
                     "--use-pid-file=no", "--disallow-exit", "--log-target=stderr"},
                    serverEnv(dir_));
    if (server_.pid <= 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (run({"pactl", "info"}, serverEnv(dir_)) != 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reader_ = spawn({"parec", "-d", "testsink.monitor", "--latency-msec=10"}, serverEnv(dir_));
    // Gives parec time to connect, so that its 10 ms latency request is in place when the sink is
    // suspended and resumed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    run({"pactl", "suspend-sink", "testsink", "1"}, serverEnv(dir_));
    run({"pactl", "suspend-sink", "testsink", "0"}, serverEnv(dir_));
    return true;
}

void PrivatePulse::kill()
{
    // The server goes first, while its clients are still connected, as in a crash. stop() resets
    // both PIDs, so start() can bring up a new server on the same address.
    stop(server_, SIGKILL);
    stop(reader_, SIGTERM);
}

void PrivatePulse::freeze()
{
    if (server_.pid > 0)
        ::kill(server_.pid, SIGSTOP);
}

void PrivatePulse::thaw()
{
    if (server_.pid > 0)
        ::kill(server_.pid, SIGCONT);
}

std::string PrivatePulse::pactl(const std::vector<std::string>& args) const
{
    std::vector<std::string> argv{"pactl"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    run(argv, serverEnv(dir_), &out);
    return out;
}

}  // namespace enginetest
