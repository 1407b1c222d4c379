#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <QVector>

#include <cstdint>

// What reaches the session's null sink, recorded from testsink.monitor by parec (s16le,
// 44.1 kHz, stereo) into a file for the whole life of the recorder. Frames arrive in real
// time, so "frames recorded so far" is a clock of what has been heard: a test marks the
// frame count, waits, and measures the stretch after the mark.
namespace e2e {

inline constexpr int kRate = 44100;

// A stretch of the recording, interleaved left/right.
struct Sound {
    QVector<int16_t> samples;

    qsizetype frames() const { return samples.size() / 2; }
    double rms(int channel) const;        // 0 left, 1 right; in sample units
    double db(int channel) const;         // RMS in dB of full scale; kSilence for zeros
    double frequency(int channel) const;  // from the rate of upward zero crossings, Hz
    bool silent() const;                  // every sample of both channels is 0
};

inline constexpr double kSilence = -200.0;

class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool start();  // true once parec is running and frames arrive
    qint64 frames() const;
    // Waits until the recording holds `frame` frames (at most `timeoutMs`).
    bool waitFor(qint64 frame, int timeoutMs = 5000) const;
    Sound read(qint64 fromFrame, qint64 toFrame) const;
    // The stretch [now + skipMs, now + skipMs + lengthMs), waited for.
    Sound next(int skipMs, int lengthMs) const;

private:
    QTemporaryDir dir_;
    QProcess parec_;
};

inline qint64 framesOf(int ms)
{
    return qint64(ms) * kRate / 1000;
}

}  // namespace e2e
