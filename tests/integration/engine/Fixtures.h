#pragma once

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace enginetest {

// A file made by tests/fixtures/make-fixtures.sh.
inline std::string fixture(const std::string& name)
{
    const char* dir = std::getenv("CORVANTA_FIXTURES");
    return std::string(dir ? dir : ".") + "/" + name;
}

// Polls pred every 5 ms until it holds or timeout passes; returns its last value.
template <class Pred> bool waitUntil(Pred pred, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return pred();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A test-case name for a fixture's file name: letters and digits kept, the rest '_'.
inline std::string caseName(std::string file)
{
    for (char& ch : file)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return file;
}

inline void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace enginetest
