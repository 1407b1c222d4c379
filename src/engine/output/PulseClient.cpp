/*
 * Brings up libpulse and its loop thread on demand, then makes, watches and replaces one context
 * on it. The engine polls through ready(), which calls connect(), which calls start(); libpulse's
 * thread reports back by waking the engine or by passing sink input changes to the current
 * listener. Both threads share the context and the listener, so these are touched under Lock once
 * the loop runs.
 */
#include "engine/output/PulseClient.h"

#include "engine/output/PulseLibrary.h"
#include "engine/output/Wakeup.h"

namespace engine {

namespace {

// Measured from connectStarted_, which each new attempt in connect() sets again.
constexpr auto kConnectDeadline = std::chrono::seconds(3);

}  // namespace

PulseClient::Lock::Lock(const PulseClient& client) : client_(client)
{
    client_.pulse_->pa_threaded_mainloop_lock(client_.loop_);
}

PulseClient::Lock::Lock(const PulseClient& client, std::adopt_lock_t) : client_(client), owns_(false) {}

PulseClient::Lock::~Lock()
{
    if (owns_)
        client_.pulse_->pa_threaded_mainloop_unlock(client_.loop_);
}

PulseClient::PulseClient(std::string appName, std::string libraryName, Wakeup& wakeup)
    : appName_(std::move(appName)), libraryName_(std::move(libraryName)), wakeup_(wakeup)
{
}

void PulseClient::setIdentity(std::string iconName, std::string applicationId)
{
    iconName_ = std::move(iconName);
    applicationId_ = std::move(applicationId);
}

bool PulseClient::start()
{
    // One attempt is final: after a failed load or loop start, later calls return false without
    // trying again.
    if (started_)
        return loop_ != nullptr;
    started_ = true;
    pulse_ = loadPulseLibrary(libraryName_);
    if (!pulse_)
        return false;
    loop_ = pulse_->pa_threaded_mainloop_new();
    // A loop that did not start is freed here, so that a non-null loop_ means a running thread to
    // the other methods and the destructor.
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

void PulseClient::dropContext(const Lock&)
{
    if (!context_)
        return;
    // The callbacks go first because disconnecting changes the context's state, which would
    // otherwise call back into a wakeup or client that may be on its way out.
    pulse_->pa_context_set_state_callback(context_, nullptr, nullptr);
    pulse_->pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pulse_->pa_context_disconnect(context_);
    pulse_->pa_context_unref(context_);
    context_ = nullptr;
}

void PulseClient::listenToSinkInputs(const Lock& lock, SinkInputChanged changed, void* listener)
{
    // Kept even when the context is not ready, but then subscribe() sends nothing, and connect()
    // does not subscribe later on the listener's behalf.
    changed_ = changed;
    listener_ = listener;
    subscribe(lock, PA_SUBSCRIPTION_MASK_SINK_INPUT);
}

void PulseClient::stopListening(const Lock& lock, void* listener)
{
    // A listener already replaced leaves its successor alone: if B started listening after A, a
    // late stop from A changes nothing.
    if (listener_ != listener)
        return;
    changed_ = nullptr;
    listener_ = nullptr;
    subscribe(lock, PA_SUBSCRIPTION_MASK_NULL);
}

void PulseClient::subscribe(const Lock&, pa_subscription_mask_t mask)
{
    if (!context_ || pulse_->pa_context_get_state(context_) != PA_CONTEXT_READY)
        return;
    // Dropping the reference does not cancel the request; the reply is simply not waited for.
    if (pa_operation* op = pulse_->pa_context_subscribe(context_, mask, nullptr, nullptr))
        pulse_->pa_operation_unref(op);
}

void PulseClient::eventCame(pa_context*, pa_subscription_event_type_t type, uint32_t index, void* self)
{
    const auto* client = static_cast<PulseClient*>(self);
    // One word carries both the kind of event and the facility it concerns, so each is masked out
    // by itself: 0x12 is a change (0x10) of a sink input (0x02).
    const bool changed = (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_CHANGE;
    const bool ofSinkInput = (type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK_INPUT;
    if (changed && ofSinkInput && client->changed_)
        client->changed_(index, client->listener_);
}

void PulseClient::connect()
{
    if (!start())
        return;
    Lock lock(*this);
    // Good covers the states of a connection being made as well as ready, so repeated calls leave
    // a young attempt in peace and replace only a failed, ended or hung one.
    if (context_ && PA_CONTEXT_IS_GOOD(pulse_->pa_context_get_state(context_)) && !connectHangs(lock))
        return;
    // One that failed or hung: the attempts that follow are retries, not a first try.
    if (context_)
        retrying_ = true;
    dropContext(lock);
    connectStarted_ = std::chrono::steady_clock::now();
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
    // The callback gets the wakeup rather than this client and carries no state; the woken thread
    // reads the state itself under the lock.
    pulse_->pa_context_set_state_callback(
        context_, [](pa_context*, void* wakeup) { static_cast<Wakeup*>(wakeup)->wake(); }, &wakeup_);
    pulse_->pa_context_set_subscribe_callback(context_, eventCame, this);
    // No autospawn: without a server, fail at once and play on the silent clock.
    if (pulse_->pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        dropContext(lock);
}

// A server that accepted the connection and never answers (frozen, or not a sound server
// at all) holds it in the connecting state for good; after a while it is started again.
bool PulseClient::connectHangs(const Lock&) const
{
    // Four seconds into authorizing counts as hung, two seconds does not, and a ready context
    // never does, however old.
    return pulse_->pa_context_get_state(context_) != PA_CONTEXT_READY
           && std::chrono::steady_clock::now() - connectStarted_ > kConnectDeadline;
}

void PulseClient::disconnect()
{
    if (!loop_)
        return;
    Lock lock(*this);
    dropContext(lock);
    // After a deliberate disconnect the next attempt is a first try again, so connecting() can
    // report it.
    retrying_ = false;
}

bool PulseClient::connected() const
{
    if (!loop_)
        return false;
    Lock lock(*this);
    return context_ && pulse_->pa_context_get_state(context_) == PA_CONTEXT_READY;
}

bool PulseClient::connecting() const
{
    if (!loop_)
        return false;
    Lock lock(*this);
    return !retrying_ && context_ && PA_CONTEXT_IS_GOOD(pulse_->pa_context_get_state(context_)) && !connectHangs(lock)
           && pulse_->pa_context_get_state(context_) != PA_CONTEXT_READY;
}

bool PulseClient::ready(std::chrono::milliseconds wait)
{
    connect();
    if (!loop_)
        return false;
    // Taken after connect(), so the time spent loading the library does not use up the caller's
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        pa_context_state_t state;
        {
            // Held only to read the state: libpulse's thread needs this lock to move the
            // connection forward, so sleeping with it below would stall the very thing awaited.
            Lock lock(*this);
            if (!context_)
                return false;
            state = pulse_->pa_context_get_state(context_);
        }
        if (state == PA_CONTEXT_READY) {
            // Only a connection seen up here, or disconnect(), ends the run of retries;
            // connected() leaves the flag alone.
            retrying_ = false;
            return true;
        }
        if (!PA_CONTEXT_IS_GOOD(state))
            return false;
        const auto now = std::chrono::steady_clock::now();
        // Checked after the state, so a wait of zero still gets one look and returns true for a
        // context that is already up.
        if (now >= deadline)
            return false;
        // A command queued meanwhile goes first: the connection goes on being made, and a
        // later round finds it up.
        if (wakeup_.waitForWake(std::min<std::chrono::nanoseconds>(deadline - now, std::chrono::milliseconds(5))))
            return false;
    }
}

}  // namespace engine
