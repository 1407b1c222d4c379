// A Wayland display that offers no translucent windows: it lists a compositor, desktop
// windows and shared-memory buffers, but only the opaque XRGB8888 format. It implements
// none of their requests; a client that tries to draw on it gets nowhere.
//   opaque_compositor SOCKET   serves $XDG_RUNTIME_DIR/SOCKET until SIGTERM
#include <wayland-server.h>

#include <csignal>
#include <cstdio>

namespace {

// xdg_wm_base is not part of libwayland; listing it needs only its name and version.
const wl_interface kDesktopWindows = {"xdg_wm_base", 1, 0, nullptr, 0, nullptr};

void bindPlain(wl_client* client, void* data, uint32_t version, uint32_t id)
{
    wl_resource_create(client, static_cast<const wl_interface*>(data), int(version), id);
}

void bindShm(wl_client* client, void*, uint32_t version, uint32_t id)
{
    wl_resource* shm = wl_resource_create(client, &wl_shm_interface, int(version), id);
    if (shm)
        wl_shm_send_format(shm, WL_SHM_FORMAT_XRGB8888);
}

int quit(int, void* display)
{
    wl_display_terminate(static_cast<wl_display*>(display));
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: opaque_compositor SOCKET\n");
        return 64;
    }
    wl_display* display = wl_display_create();
    if (!display || wl_display_add_socket(display, argv[1]) != 0) {
        std::fprintf(stderr, "opaque_compositor: cannot serve %s\n", argv[1]);
        return 1;
    }
    wl_global_create(display, &wl_compositor_interface, 4, const_cast<wl_interface*>(&wl_compositor_interface),
                     bindPlain);
    wl_global_create(display, &kDesktopWindows, 1, const_cast<wl_interface*>(&kDesktopWindows), bindPlain);
    wl_global_create(display, &wl_shm_interface, 1, nullptr, bindShm);
    wl_event_loop* loop = wl_display_get_event_loop(display);
    wl_event_loop_add_signal(loop, SIGTERM, quit, display);
    wl_display_run(display);
    wl_display_destroy(display);
    return 0;
}
