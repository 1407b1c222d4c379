/*
 * Starts child processes with posix_spawnp and collects them with waitpid. spawn() returns at
 * once, and the child runs on until stop() is called, since a Child does nothing when it goes out
 * of scope. run() joins the steps for short commands: spawn, read the output to its end, wait.
 */
#include "Processes.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace enginetest {

Child spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, bool captureOut,
            bool keepErr)
{
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // An inherited variable that env also names is left out, so the child sees one value for
        // it: with PULSE_SERVER=a inherited and b in env, only b is passed on.
        if (!env.count(name))
            envStrings.push_back(entry);
    }
    for (const auto& [name, value] : env)
        envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    // The pointers lead into envStrings, so they are taken once it is complete; a later push_back
    // could move the strings.
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& s : args)
        argp.push_back(s.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (captureOut && pipe2(pipeFds, O_CLOEXEC) == 0) {
        // Both pipe ends close on exec, but the copy made by dup2 does not, so the child keeps the
        // pipe only as its standard output.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (!keepErr)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    Child child;
    if (posix_spawnp(&child.pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[1] >= 0) {
        // While the parent holds a write end, a read from the pipe never reports end of file, even
        // after the child has ended.
        close(pipeFds[1]);
        child.out = pipeFds[0];
    }
    return child;
}

int stop(Child& child, int sig)
{
    if (child.pid <= 0)
        return -1;
    kill(child.pid, sig);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (waitpid(child.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Makes a second stop() return -1 without sending a signal, which could otherwise reach
    // another process given the same PID.
    child.pid = -1;
    if (child.out >= 0) {
        close(child.out);
        child.out = -1;
    }
    return status;
}

int run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, std::string* output)
{
    Child child = spawn(argv, env, output != nullptr);
    if (child.pid <= 0)
        return -1;
    if (output) {
        char buf[4096];
        ssize_t n;
        // Reading comes before the wait: a child that fills the pipe blocks in its write and would
        // never exit.
        while ((n = read(child.out, buf, sizeof buf)) > 0)
            output->append(buf, static_cast<size_t>(n));
        close(child.out);
    }
    int status = 0;
    waitpid(child.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace enginetest
