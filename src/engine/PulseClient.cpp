/*
 * Keeps one connection to the sound server, run on libpulse's threaded main loop. ready() calls
 * connect(), which calls start(), so the library and the loop come up on first need. The loop's
 * thread works on the context too, so the code here touches it under Lock. State changes wake the
 * Waker, on which ready() sleeps between looks.
 */
#include "engine/PulseClient.h"

#include "engine/PulseLibrary.h"
#include "engine/Waker.h"

namespace engine {

PulseClient::Lock::Lock(const PulseClient& client) : client_(client)
{
    client_.pulse_->pa_threaded_mainloop_lock(client_.loop_);
}

PulseClient::Lock::~Lock()
{
    client_.pulse_->pa_threaded_mainloop_unlock(client_.loop_);
}

PulseClient::PulseClient(std::string appName, std::string libraryName, Waker& waker)
    : appName_(std::move(appName)), libraryName_(std::move(libraryName)), waker_(waker)
{
}

void PulseClient::setIdentity(std::string iconName, std::string applicationId)
{
    iconName_ = std::move(iconName);
    applicationId_ = std::move(applicationId);
}

bool PulseClient::start()
{
    if (started_)
        return loop_ != nullptr;
    // Set before the attempt, so a failed load or loop start is not tried again; later calls just
    // report whether there is a loop.
    started_ = true;
    pulse_ = loadPulseLibrary(libraryName_);
    if (!pulse_)
        return false;
    loop_ = pulse_->pa_threaded_mainloop_new();
    if (loop_ && pulse_->pa_threaded_mainloop_start(loop_) < 0) {
        pulse_->pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
    return loop_ != nullptr;
}

PulseClient::~PulseClient()
{
    if (!loop_)
        return;
    {
        Lock lock(*this);
        dropContext(lock);
    }
    // Never with the lock held.
    pulse_->pa_threaded_mainloop_stop(loop_);
    pulse_->pa_threaded_mainloop_free(loop_);
}

// The Lock parameter makes callers hold the loop's lock. The callback goes first, so that
// disconnecting does not wake the engine.
void PulseClient::dropContext(const Lock&)
{
    if (!context_)
        return;
    pulse_->pa_context_set_state_callback(context_, nullptr, nullptr);
    pulse_->pa_context_disconnect(context_);
    pulse_->pa_context_unref(context_);
    context_ = nullptr;
}

void PulseClient::connect()
{
    if (!start())
        return;
    Lock lock(*this);
    // A context still connecting counts as good, so repeated calls leave it to finish; a failed or
    // ended one is replaced.
    if (context_ && PA_CONTEXT_IS_GOOD(pulse_->pa_context_get_state(context_)))
        return;
    dropContext(lock);
    pa_proplist* props = pulse_->pa_proplist_new();
    pulse_->pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, appName_.c_str());
    pulse_->pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
    if (!iconName_.empty())
        pulse_->pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, iconName_.c_str());
    if (!applicationId_.empty())
        pulse_->pa_proplist_sets(props, PA_PROP_APPLICATION_ID, applicationId_.c_str());
    pa_mainloop_api* api = pulse_->pa_threaded_mainloop_get_api(loop_);
    context_ = pulse_->pa_context_new_with_proplist(api, appName_.c_str(), props);
    pulse_->pa_proplist_free(props);
    if (!context_)
        return;
    pulse_->pa_context_set_state_callback(
        context_, [](pa_context*, void* waker) { static_cast<Waker*>(waker)->wake(); }, &waker_);
    // No autospawn: without a server, fail at once and play on the silent clock.
    if (pulse_->pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        dropContext(lock);
}

void PulseClient::disconnect()
{
    if (!loop_)
        return;
    Lock lock(*this);
    dropContext(lock);
}

bool PulseClient::ready(std::chrono::milliseconds wait)
{
    connect();
    if (!loop_)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        pa_context_state_t state;
        {
            // Released before the sleep below, since the loop's thread needs the lock to move the
            // state on.
            Lock lock(*this);
            if (!context_)
                return false;
            state = pulse_->pa_context_get_state(context_);
        }
        if (state == PA_CONTEXT_READY)
            return true;
        if (!PA_CONTEXT_IS_GOOD(state))
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // A wake for another reason only brings an earlier look. With a wait of 12 ms and no
        // wakes, the sleeps are about 5, 5 and 2 ms; with 0 the state is looked at once.
        waker_.waitFor(std::min<std::chrono::nanoseconds>(deadline - now, std::chrono::milliseconds(5)));
    }
}

}  // namespace engine
