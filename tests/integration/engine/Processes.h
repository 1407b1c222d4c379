#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace enginetest {

// A child process started by the tests, stopped by its PID.
struct Child {
    pid_t pid = -1;
    int out = -1;  // read end of its standard output, if captured
};

// Starts argv[0] (looked up in PATH) with the current environment plus `env`. With
// captureOut its standard output comes through Child::out; its standard error goes to
// /dev/null unless keepErr.
Child spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
            bool captureOut = false, bool keepErr = false);

// Sends sig, then waits for the child to end (SIGKILL after 2 s). Returns its exit status
// as waitpid gives it.
int stop(Child& child, int sig);

// Runs a command to its end; returns its exit code (or -1) and its standard output.
int run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
        std::string* output = nullptr);

}  // namespace enginetest
