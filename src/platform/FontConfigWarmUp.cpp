#include "platform/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace platform {

FontConfigWarmUp::FontConfigWarmUp()
{
    try {
        worker_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt loads the configuration itself when it needs it.
    }
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (worker_.joinable())
        worker_.join();
}

}  // namespace platform
