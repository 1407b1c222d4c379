/*
 * Starts a program with posix_spawnp in a process group of its own and later ends both it and that
 * group. The constructor builds the argument and environment arrays, and pid_ stays -1 if the
 * start fails. running() polls and reaps the child, waitForExit() repeats that poll up to a limit,
 * and stop() builds on both.
 */
#include "Spawned.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace bench {

namespace {

// An entry without '=' is returned whole, because substr then gets npos as its length.
std::string nameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// Inherited entries named in `changes` are dropped before the new ones are appended, so with
// LANG=C as a change, an inherited LANG=de goes.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string& c : changes)
            replaced = replaced || nameOf(*e) == nameOf(c);
        if (!replaced)
            env.emplace_back(*e);
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

// The pointers lead into `strings`, which must stay alive and unchanged until the spawn call; the
// final null ends the array.
std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

Spawned::Spawned(const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    std::vector<std::string> argStrings = args, envStrings = environmentWith(environment);
    std::vector<char*> argv = pointersTo(argStrings), envp = pointersTo(envStrings);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Follows the open of descriptor 1, so standard error goes to /dev/null too.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Zero makes the child's PID its group ID, which lets stop() signal the group as -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

bool Spawned::running()
{
    if (pid_ <= 0 || reaped_)
        return false;
    // With WNOHANG, waitpid returns 0 while the child runs and its PID once it is reaped; reaped_
    // then prevents a second wait.
    reaped_ = waitpid(pid_, nullptr, WNOHANG) == pid_;
    return !reaped_;
}

// The state is checked before the clock, so even a limit of 0 notices a program that has already
// ended.
bool Spawned::waitForExit(int ms)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (running()) {
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void Spawned::stop()
{
    if (pid_ <= 0)
        return;
    if (running()) {
        kill(pid_, SIGTERM);
        if (!waitForExit(3000)) {
            kill(pid_, SIGKILL);
            waitForExit(3000);
        }
    }
    kill(-pid_, SIGKILL);  // anything the peer started in its group
    // Makes a later stop(), such as the destructor's, return at once.
    pid_ = -1;
}

}  // namespace bench
