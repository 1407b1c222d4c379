#include "platform/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace platform {

FontConfigWarmUp::FontConfigWarmUp() : worker_([] { FcInit(); }) {}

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
