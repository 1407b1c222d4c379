/*
 * Connects as a plain client, gathers in one Offers what the display announces, and decides once
 * the connection is closed. The callbacks run only inside the two round trips, so Offers can live
 * on the stack. A failed round trip makes the answer false, whatever was gathered before.
 */
#include "windowing/WaylandProbe.h"

#include <wayland-client.h>

#include <cstring>

namespace platform {
namespace {

struct Offers {
    bool compositor = false;
    bool desktopWindows = false;
    bool alphaBuffers = false;
    wl_shm* shm = nullptr;
};

void shmFormat(void* data, wl_shm*, uint32_t format)
{
    if (format == WL_SHM_FORMAT_ARGB8888)
        static_cast<Offers*>(data)->alphaBuffers = true;
}

constexpr wl_shm_listener kShmListener = {.format = shmFormat};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto& offers = *static_cast<Offers*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        offers.compositor = true;
    else if (std::strcmp(interface, "xdg_wm_base") == 0)
        offers.desktopWindows = true;
    else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !offers.shm) {
        // Bound during the first round trip, so the format events this causes arrive by the
        // second. Keeping only the first wl_shm leaves a single proxy to destroy.
        offers.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        wl_shm_add_listener(offers.shm, &kShmListener, &offers);
    }
}

// Needed although empty: libwayland aborts when an event arrives whose listener entry is null.
void globalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {.global = global, .global_remove = globalRemove};

}  // namespace

bool waylandOffersTranslucentWindows()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    Offers offers;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &offers);
    // The first round trip lists the globals, the second the formats of the bound wl_shm.
    const bool answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
    // Proxies go before the connection they belong to.
    if (offers.shm)
        wl_shm_destroy(offers.shm);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered && offers.compositor && offers.desktopWindows && offers.alphaBuffers;
}

}  // namespace platform
