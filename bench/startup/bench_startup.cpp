// Startup of the player against a minimal frameless Qt window, on a private X server
// without a window manager (so a window is mapped as soon as its program asks):
//   - time from exec to the window mapped and painted: the moment a pixel the program
//     paints (window (90, 230): the Mute button's face, the peer's fill) shows its colour
//     on the screen;
//   - resident memory 1 s after that, at idle.
// Runs alternate between the two programs; medians are compared.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 10;
// Differs from kPaintedColour, so root background showing at the probe point is not mistaken for
// the program's paint.
constexpr uint32_t kRootColour = 0x123456;
constexpr uint32_t kPaintedColour = 0xC0FFFF;  // RGB(192,255,255)
constexpr int kProbeX = 90, kProbeY = 230;

// One counted run of one program: the time to its first paint, and its resident memory one second
// later.
struct Sample {
    double startupMs;
    double rssMiB;
};

// Starts `args` with the current environment, less DISPLAY, plus `extraEnv`. Returns the PID, or
// -1 when the spawn fails.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // Comparing eight characters includes the '=', so DISPLAY=:0 is dropped but a longer name
        // such as DISPLAY_X is kept.
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // Pointers are taken only once `env` is complete, since growing the vector could move the
    // strings they point into.
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Waits for the process to end, so it is reaped and does not overlap the run that follows.
void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The kernel gives VmRSS in kB, so a line with 51200 kB yields 50 MiB. Returns 0 when the file or
// the line cannot be read.
double residentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

// A private Xvfb, by PID; its display number comes through -displayfd.
struct PrivateX {
    pid_t pid = -1;
    std::string display;

    // Starts the server and blocks until it reports its display number through the pipe, which
    // also means it is ready for clients. False when the pipe, the spawn or the read fails.
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);  // first: it may be fd 3 itself
        // The server is told to write its number to descriptor 3, so the pipe's write end is
        // placed there.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        const char* argv[] = {"Xvfb",        "-displayfd", "3",   "-screen",  "0",
                              "1024x768x24", "-nolisten",  "tcp", "-noreset", nullptr};
        const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its own write end, or the read below would never see end of file
        // if the server died without writing.
        close(fds[1]);
        if (rc != 0)
            return false;
        // One byte is held back so the text stays null-terminated; a reply of "5" and a newline
        // becomes the display ":5".
        char buf[16] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n <= 0)
            return false;
        display = ":" + std::string(buf, std::strcspn(buf, "\n"));
        return true;
    }

    PrivateX() = default;
    PrivateX(const PrivateX&) = delete;
    PrivateX& operator=(const PrivateX&) = delete;
    ~PrivateX()
    {
        if (pid > 0)
            stop(pid);
    }
};

// The benchmark's own connection to the private server, used to learn when a top-level window is
// mapped and to read pixels off the screen. Check ok() after construction, because a failed
// connection still gives an object.
class Screen {
public:
    explicit Screen(const std::string& display)
    {
        c_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(c_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        // The values must follow the order of the mask bits, background pixel before event mask.
        // Substructure events on the root report the mapping of its direct children, the top-level
        // windows.
        const uint32_t values[] = {kRootColour, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_change_window_attributes(c_, root_, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // A zero width and height reach to the window's edges, so the whole root is repainted in
        // the new background.
        xcb_clear_area(c_, 0, root_, 0, 0, 0, 0);
        // Polling for events does not send queued requests, so the event mask has to be flushed
        // out here.
        xcb_flush(c_);
    }

    ~Screen() { xcb_disconnect(c_); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The error state of an xcb connection is permanent, so this also turns false if the server
    // goes away later.
    bool ok() const { return !xcb_connection_has_error(c_); }

    // The next top-level window mapped, waiting at most `limit`.
    std::optional<xcb_window_t> nextMapped(Clock::time_point limit)
    {
        // Polls instead of blocking, so that `limit` holds even when no event arrives; the short
        // sleep keeps the added delay small against startup times in milliseconds.
        while (Clock::now() < limit) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                // The top bit only marks events sent by another client, so it is masked off before
                // the type is compared.
                const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                std::free(e);
                if (mapped)
                    return w;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return std::nullopt;
    }

    // Translates the window's point to root coordinates and reads the root there, which gives what
    // is visible on the screen, wherever the window was placed. Returns 0 when either request
    // fails, which never equals kPaintedColour, so the caller just tries again.
    uint32_t pixelOf(xcb_window_t window, int x, int y)
    {
        auto* t = xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, window, root_, int16_t(x), int16_t(y)), nullptr);
        if (!t)
            return 0;
        auto* image = xcb_get_image_reply(
            c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, t->dst_x, t->dst_y, 1, 1, ~0u), nullptr);
        std::free(t);
        uint32_t pixel = 0;
        if (image && xcb_get_image_data_length(image) >= 4)
            std::memcpy(&pixel, xcb_get_image_data(image), 4);
        std::free(image);
        // At depth 24 the fourth byte carries no colour, so it is cleared before comparison.
        return pixel & 0xFFFFFF;
    }

    // Discards events left by the previous run, so that nextMapped() does not return an old
    // window.
    void drain()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_))
            std::free(e);
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

// One run: start the program, wait for its window, poll the probe pixel until it is painted, then
// read the memory. Empty when the spawn fails or the paint does not show in time.
std::optional<Sample> measure(Screen& screen, const std::string& display, const char* binary)
{
    screen.drain();
    // Taken before the spawn, so process creation and loading count as startup.
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = spawn({binary}, {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"});
    if (pid < 0)
        return std::nullopt;
    // One limit of 20 s from the start covers both the wait for the window and the wait for the
    // paint.
    const Clock::time_point limit = t0 + std::chrono::seconds(20);
    std::optional<Sample> sample;
    if (const auto window = screen.nextMapped(limit)) {
        while (Clock::now() < limit) {
            if (screen.pixelOf(*window, kProbeX, kProbeY) == kPaintedColour) {
                // The time is fixed before the one-second pause, which therefore adds nothing to
                // it.
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                std::this_thread::sleep_for(std::chrono::seconds(1));
                sample = Sample{ms, residentMiB(pid)};
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Reached with or without a sample, so a program that never painted is ended too.
    stop(pid);
    return sample;
}

// Takes its own copy to sort. For an even count it averages the middle two: 10 values give the
// mean of the fifth and sixth. `v` must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main()
{
    // Servers of other sessions may start at the same moment and take the same display;
    // a server that lost that race is replaced.
    std::optional<PrivateX> x;
    // Declared after `x`, so on return the connection is closed before its server is stopped.
    std::optional<Screen> screen;
    for (int attempt = 0; attempt < 3 && !(screen && screen->ok()); ++attempt) {
        // The old connection goes first, then emplace() destroys the previous PrivateX, stopping
        // its server before a new one is started.
        screen.reset();
        x.emplace();
        if (x->start())
            screen.emplace(x->display);
    }
    if (!screen || !screen->ok()) {
        std::fprintf(stderr, "bench_startup: could not start a private Xvfb\n");
        return 1;
    }
    // One program under test with its figures, one entry in each vector per counted run.
    struct Subject {
        const char* name;
        const char* binary;
        std::vector<double> ms, rss;
    };
    Subject subjects[] = {{"corvanta", CORVANTA_BINARY, {}, {}}, {"minimal Qt window", PEER_BINARY, {}, {}}};
    // One run each to warm the file cache, not counted.
    for (Subject& s : subjects)
        measure(*screen, x->display, s.binary);
    for (int run = 0; run < kRuns; ++run) {
        // Alternating inside each round spreads slow changes in machine load over both programs.
        for (Subject& s : subjects) {
            const auto sample = measure(*screen, x->display, s.binary);
            // One failed run ends the benchmark, so both medians always rest on kRuns samples.
            if (!sample) {
                std::fprintf(stderr, "bench_startup: %s did not show its window\n", s.name);
                return 1;
            }
            s.ms.push_back(sample->startupMs);
            s.rss.push_back(sample->rssMiB);
        }
    }
    const double playerMs = median(subjects[0].ms), peerMs = median(subjects[1].ms);
    const double playerRss = median(subjects[0].rss), peerRss = median(subjects[1].rss);
    std::printf("startup, exec to window mapped and painted (median of %d, private Xvfb, no window manager):\n", kRuns);
    std::printf("  corvanta %.1f ms, minimal Qt window %.1f ms, ratio %.2f (target <= 1.50)\n", playerMs, peerMs,
                playerMs / peerMs);
    std::printf("resident memory at idle, 1 s after the first paint (median of %d):\n", kRuns);
    std::printf("  corvanta %.1f MiB, minimal Qt window %.1f MiB, ratio %.2f (target <= 1.50)\n", playerRss, peerRss,
                playerRss / peerRss);
    return 0;
}
