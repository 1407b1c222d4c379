#pragma once

#include <QList>

#include <cmath>

#include <optional>

// The sound server's view of a client's playback streams, as `pactl list sink-inputs`
// prints it.
namespace e2e {

struct SinkInput {
    int index = -1;
    QList<int> volume;   // raw per-channel volume, 65536 = 100 %
    QList<int> percent;  // the same as pactl rounds it
    bool muted = false;
};

// The sink inputs whose application.process.id is `pid`.
QList<SinkInput> sinkInputsOf(qint64 pid);

// PulseAudio's raw volume for a 16-bit level of the device volume: the level is a linear
// share of full scale, and the server's volume is the cube root of it (what
// pa_sw_volume_from_linear gives): 0x7FFF is 52016, shown as 79 %.
inline int paVolumeOf(int level)
{
    return level <= 0 ? 0 : int(std::lround(std::cbrt(level / 65535.0) * 65536));
}

}  // namespace e2e
