#include "engine/output/PulseLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace engine {

namespace {

// Looks up every function of the table; false if one is missing.
bool fill(void* handle, PulseLibrary& pulse)
{
    bool complete = true;
#define CORVANTA_PULSE_LOOKUP(name)                                                                                    \
    pulse.name = reinterpret_cast<decltype(pulse.name)>(dlsym(handle, #name));                                         \
    complete = complete && pulse.name != nullptr;
    CORVANTA_PULSE_FUNCTIONS(CORVANTA_PULSE_LOOKUP)
#undef CORVANTA_PULSE_LOOKUP
    return complete;
}

std::unique_ptr<PulseLibrary> load(const std::string& fileName)
{
    // RTLD_LOCAL: its symbols stay out of the global namespace, so nothing else in the
    // process binds to them by accident.
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    // Never closed, not even when a function is missing: its thread-local keys keep
    // destructors in it that run when a thread it served ends.
    auto pulse = std::make_unique<PulseLibrary>();
    if (!fill(handle, *pulse))
        return nullptr;
    return pulse;
}

}  // namespace

const PulseLibrary* loadPulseLibrary(const std::string& fileName)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<PulseLibrary>> loaded;  // nullptr: failed
    std::lock_guard lock(mutex);
    auto [it, added] = loaded.try_emplace(fileName);
    if (added)
        it->second = load(fileName);
    return it->second.get();
}

}  // namespace engine
