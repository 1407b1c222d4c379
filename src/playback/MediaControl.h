#pragma once

#include <QString>

#include <cstdint>

namespace playback {

// Dispatch ids of the media control, the numbers by which the player addresses it.
namespace dispid {
inline constexpr int kFileName = 1026;  // put text
inline constexpr int kStop = 2003;      // call
inline constexpr int kPlay = 2001;      // call
inline constexpr int kPause = 2002;     // call
inline constexpr int kDuration = 1003;  // get real, seconds
inline constexpr int kPosition = 1027;  // get/put real, seconds
inline constexpr int kBalance = 20;     // put int, hundredths of a dB
inline constexpr int kMute = 1089;      // put bool
inline constexpr int kSetting1018 = 1018;  // put bool, set true at startup
inline constexpr int kSetting1017 = 1017;  // put bool, set true at startup
}  // namespace dispid

// What the player asks of its media control `mp9`. Every call returns at once: commands
// are queued to the engine's thread, and the gets are lock-free reads of its last report.
class MediaControl {
public:
    virtual ~MediaControl() = default;

    virtual void putFileName(const QString& path) = 0;  // 1026; empty unloads
    virtual void stop() = 0;                            // 2003
    virtual void play() = 0;                            // 2001
    virtual void pause() = 0;                           // 2002
    virtual double duration() const = 0;                // 1003, seconds; 0 when nothing is loaded
    virtual double position() const = 0;                // 1027, seconds heard
    virtual void putPosition(double seconds) = 0;       // 1027, held to the file
    virtual void putBalance(int32_t balance) = 0;       // 20, -10000..10000
    virtual void putMute(bool mute) = 0;                // 1089
    virtual void putSetting(int id, bool value) = 0;    // 1018, 1017

    // The device volume (the first wave-output device): low 16 bits left, high 16 bits
    // right, 0xFFFF full. Not a dispatch id; the same engine keeps it.
    virtual void setDeviceVolume(uint32_t level) = 0;

    // The last error in plain words ("file not found"), empty when there is none.
    virtual QString errorText() const = 0;
};

}  // namespace playback
