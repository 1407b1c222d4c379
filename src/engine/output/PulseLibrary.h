/*
 * Turns one list of function names into a table of libpulse function pointers. The list is a macro
 * that applies another macro to each name: here it declares the members, and fill() in
 * PulseLibrary.cpp applies it again to look each one up with dlsym, so the declarations and the
 * lookups cannot drift apart. PulseClient::start() gets the table from loadPulseLibrary() and must
 * check it for null; PulseSink reaches the same table through client.library(). Callers share it
 * through a pointer to const and only read it. A new function needs its name in the list and its
 * libpulse header included here.
 */
#pragma once

#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

#include <string>

namespace engine {

// The libpulse functions the engine calls, each under its own name.
#define CORVANTA_PULSE_FUNCTIONS(X)                                                                                    \
    X(pa_bytes_to_usec)                                                                                                \
    X(pa_channel_map_init_stereo)                                                                                      \
    X(pa_context_connect)                                                                                              \
    X(pa_context_disconnect)                                                                                           \
    X(pa_context_get_sink_input_info)                                                                                  \
    X(pa_context_get_state)                                                                                            \
    X(pa_context_new_with_proplist)                                                                                    \
    X(pa_context_set_sink_input_volume)                                                                                \
    X(pa_context_set_state_callback)                                                                                   \
    X(pa_context_set_subscribe_callback)                                                                               \
    X(pa_context_subscribe)                                                                                            \
    X(pa_context_unref)                                                                                                \
    X(pa_cvolume_init)                                                                                                 \
    X(pa_frame_size)                                                                                                   \
    X(pa_operation_cancel)                                                                                             \
    X(pa_operation_get_state)                                                                                          \
    X(pa_operation_unref)                                                                                              \
    X(pa_proplist_free)                                                                                                \
    X(pa_proplist_new)                                                                                                 \
    X(pa_proplist_sets)                                                                                                \
    X(pa_stream_begin_write)                                                                                           \
    X(pa_stream_cancel_write)                                                                                          \
    X(pa_stream_connect_playback)                                                                                      \
    X(pa_stream_cork)                                                                                                  \
    X(pa_stream_disconnect)                                                                                            \
    X(pa_stream_drain)                                                                                                 \
    X(pa_stream_flush)                                                                                                 \
    X(pa_stream_get_index)                                                                                             \
    X(pa_stream_get_state)                                                                                             \
    X(pa_stream_get_timing_info)                                                                                       \
    X(pa_stream_new)                                                                                                   \
    X(pa_stream_set_name)                                                                                              \
    X(pa_stream_set_started_callback)                                                                                  \
    X(pa_stream_set_state_callback)                                                                                    \
    X(pa_stream_set_underflow_callback)                                                                                \
    X(pa_stream_set_write_callback)                                                                                    \
    X(pa_stream_trigger)                                                                                               \
    X(pa_stream_unref)                                                                                                 \
    X(pa_stream_update_timing_info)                                                                                    \
    X(pa_stream_writable_size)                                                                                         \
    X(pa_stream_write)                                                                                                 \
    X(pa_sw_volume_from_linear)                                                                                        \
    X(pa_sw_volume_to_linear)                                                                                          \
    X(pa_threaded_mainloop_free)                                                                                       \
    X(pa_threaded_mainloop_get_api)                                                                                    \
    X(pa_threaded_mainloop_lock)                                                                                       \
    X(pa_threaded_mainloop_new)                                                                                        \
    X(pa_threaded_mainloop_start)                                                                                      \
    X(pa_threaded_mainloop_stop)                                                                                       \
    X(pa_threaded_mainloop_unlock)                                                                                     \
    X(pa_timeval_age)                                                                                                  \
    X(pa_usec_to_bytes)

// libpulse, loaded at run time rather than linked, so that a program using the engine does
// not load it and the dozen libraries it needs before main(): the engine's thread loads it
// when it first connects. Call as pulse.pa_stream_write(...).
struct PulseLibrary {
// The type of each pointer comes from libpulse's own declaration, so a call with the wrong
// arguments fails to compile just as a direct call would. For example, pa_frame_size becomes a
// member of type decltype(&::pa_frame_size), also called pa_frame_size. The leading :: names the
// global function rather than the member that shares its name. Because decltype does not evaluate
// its operand, this makes no reference to the symbol, and the program links without libpulse;
// taking the address in ordinary code would bring that dependency back. The nullptr default gives
// each pointer a defined value until fill() sets it.
#define CORVANTA_PULSE_MEMBER(name) decltype(&::name) name = nullptr;
    // Expands to one member per listed name, so calling a function that is not in the list is a
    // compile error rather than a failure at run time. A listed function is required, not
    // optional: if dlsym finds all but pa_stream_set_name, fill() still tries the rest but returns
    // false, load() gives nullptr, and PulseClient::start() reports that nothing runs. Callers
    // therefore never see a half-filled table and need not test single pointers. The price is that
    // adding a name which an older libpulse lacks turns off sound server output altogether on
    // systems that have that library.
    CORVANTA_PULSE_FUNCTIONS(CORVANTA_PULSE_MEMBER)
#undef CORVANTA_PULSE_MEMBER
};

// The library of that file name (as dlopen looks it up), loaded once per name and kept
// for the life of the process; nullptr when it cannot be loaded or lacks one of the
// functions. Safe to call from any thread.
const PulseLibrary* loadPulseLibrary(const std::string& fileName);

}  // namespace engine
