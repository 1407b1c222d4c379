#pragma once

#include <pulse/def.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;

namespace engine {

struct PulseLibrary;
class Wakeup;

// The connection to the sound server: libpulse's threaded main loop and one context.
// Its callbacks only wake the engine's thread. Connecting never waits for a server to
// appear (no autospawn), and a context that failed is replaced on the next connect().
// libpulse is loaded, and its main loop started, by the first connect(); without the
// library (libraryName cannot be loaded) it never connects.
class PulseClient {
public:
    PulseClient(std::string appName, std::string libraryName, Wakeup& wakeup);
    ~PulseClient();
    PulseClient(const PulseClient&) = delete;
    PulseClient& operator=(const PulseClient&) = delete;

    // What the mixer shows beside the application's name; read by the next connect().
    void setIdentity(std::string iconName, std::string applicationId);
    // The media name streams are made with (the track's title); "Playback" until set.
    void setMediaName(std::string name) { mediaName_ = std::move(name); }
    const std::string& mediaName() const { return mediaName_; }

    // Starts a new connection unless one is up or being made (for less than a few
    // seconds). Never blocks.
    void connect();
    // Drops the connection (a server that stopped answering).
    void disconnect();
    // Whether the connection is up; waits at most `wait` while it is being made, and not
    // at all once a command is queued.
    bool ready(std::chrono::milliseconds wait);

    // Whether the connection is up now, or a first try is still being made (for less than
    // a few seconds; retries after a failed or hung one do not count); neither connects
    // nor waits.
    bool connected() const;
    bool connecting() const;

    // Whether libpulse was loaded; library() is there only then.
    bool loaded() const { return pulse_ != nullptr; }
    const PulseLibrary& library() const { return *pulse_; }
    pa_threaded_mainloop* loop() const { return loop_; }
    pa_context* context() const { return context_; }

    // Holds the main loop's lock: every call on the context or a stream needs it. A
    // function that needs it held takes one as a parameter.
    class Lock {
    public:
        explicit Lock(const PulseClient& client);
        // In libpulse's callbacks, which its thread makes with the lock held: stands for
        // that hold, and neither takes nor gives back the lock.
        Lock(const PulseClient& client, std::adopt_lock_t);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        const PulseClient& client_;
        bool owns_ = true;
    };

    // Changes to the server's streams (sink inputs, any client's) go to one listener at a
    // time, called on libpulse's thread with the lock held: the last to start listening
    // has them. Only while the connection is up.
    using SinkInputChanged = void (*)(uint32_t input, void* listener);
    void listenToSinkInputs(const Lock&, SinkInputChanged changed, void* listener);
    void stopListening(const Lock&, void* listener);  // if it is the one listening

private:
    bool start();  // loads the library and starts the main loop, once; whether it runs
    void dropContext(const Lock&);
    bool connectHangs(const Lock&) const;
    void subscribe(const Lock&, pa_subscription_mask_t mask);
    static void eventCame(pa_context*, pa_subscription_event_type_t type, uint32_t index, void* self);

    std::string appName_;
    std::string iconName_;
    std::string applicationId_;
    std::string mediaName_ = "Playback";
    std::string libraryName_;
    Wakeup& wakeup_;
    bool started_ = false;
    const PulseLibrary* pulse_ = nullptr;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::chrono::steady_clock::time_point connectStarted_;
    bool retrying_ = false;               // the last connection failed or hung, and none came up since
    SinkInputChanged changed_ = nullptr;  // and its listener; read by libpulse's thread
    void* listener_ = nullptr;
};

}  // namespace engine
