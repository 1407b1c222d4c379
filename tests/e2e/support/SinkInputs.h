#pragma once

#include <QList>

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

// PulseAudio's raw volume for a 16-bit level of the device volume: level × 65536 / 65535.
inline int paVolumeOf(int level)
{
    return int((qint64(level) * 65536 + 65535 / 2) / 65535);
}

}  // namespace e2e
