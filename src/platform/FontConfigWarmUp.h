#pragma once

#include <thread>

namespace platform {

// Reads the desktop's font configuration and font caches (fontconfig's initialisation,
// about 8 ms, which the first text of any Qt program waits for) on a worker thread. Made
// at the very start of main(), it overlaps the connection to the display; wait() before
// the first font is used, so that Qt finds the configuration loaded instead of loading it
// a second time.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void wait();

private:
    std::thread worker_;
};

}  // namespace platform
