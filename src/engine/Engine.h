#pragma once

#include "engine/EngineOptions.h"
#include "engine/PlayState.h"
#include "engine/error/EngineError.h"
#include "engine/input/TrackTags.h"
#include "engine/output/DeviceVolume.h"
#include "engine/output/SinkKind.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// The media engine: one worker thread owns the decoder and the sound output.
//
// Every command is queued to that thread and returns at once; its visible effect on the
// position is published when it is queued (a seek reads as its target, a stop as 0).
// Every read is a lock-free load of the worker's last report; the position is
// extrapolated from it with the steady clock.
//
// Not copyable; the destructor stops playback and joins the worker.
class Engine {
public:
    Engine();
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Stops what plays and loads the file at path (bytes as the file system takes them).
    // The empty path unloads. A file that cannot be played leaves nothing loaded,
    // duration 0, and the reason in errorText().
    void open(std::string path);
    // From the current position; from the top once the end was reached. A file refused
    // because it did not answer is opened again first.
    void play();
    void pause();               // halts and keeps the position
    void stop();                // halts; the position returns to 0
    void seek(double seconds);  // held to [0, duration]

    void setBalance(int32_t balance);  // hundredths of a dB taken off the other channel, -10000..10000
    void setMute(bool mute);
    // Two 16-bit levels, low word left, high word right, 0xFFFF full: the volume of the
    // engine's own stream on the sound server, kept across streams and on the silent clock.
    void setDeviceVolume(uint32_t level);
    // The level last given to the engine's stream from elsewhere (the desktop's mixer),
    // which the engine keeps as its device volume until the next setDeviceVolume.
    OutsideLevel outsideLevel() const;
    // How many times playback has stopped at the end of a file, early or not (with
    // setStopAtEnd); published with the stopped state.
    uint32_t ends() const;

    // What happens at the end of the file: with rewindAtEnd the position returns to 0
    // (else it stays at the end); with stopAtEnd playback stops (else it starts again
    // from the top). Both true from construction.
    void setRewindAtEnd(bool on);
    void setStopAtEnd(bool on);

    double duration() const;  // seconds; 0 when nothing is loaded
    double position() const;  // seconds the listener has heard
    PlayState state() const;
    SinkKind sink() const;
    EngineError error() const;
    std::string errorText() const;  // plain words, empty when there is no error
    // True from open() until the file is opened or refused: duration(), state() and
    // error() then describe it. Long files without a length in their header take a scan.
    bool opening() const;
    // The ID3 tags of the file the last open carried out (its path in them; empty fields
    // for a file refused or without tags), read by the decoder as it opened the file.
    // Null before the first open is carried out.
    std::shared_ptr<const TrackTags> tags() const;

    // The serial of the last command queued (they count up from 1), and whether the reads
    // show what the command of `serial` did: the worker has carried it out, and an open
    // before it is done. Both never block.
    uint64_t lastQueued() const;
    bool shows(uint64_t serial) const;

    // Waits until the worker has carried out every command queued before the call, an
    // open until the file's length is known. Returns false if that took longer than timeout.
    bool sync(std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
