/*
 * Records the sink's monitor into a raw file through parec and measures stretches of it. Frame
 * numbers come from the file's size, so waiting for a frame means waiting for the file to grow,
 * and next() joins that wait to read(). start() has to succeed first; the Sound methods then work
 * on copied samples without touching the recorder.
 */
#include "Recorder.h"

#include "Wait.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <csignal>
#include <cstring>

namespace e2e {

double Sound::rms(int channel) const
{
    const qsizetype n = frames();
    if (n == 0)
        return 0;
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double s = samples[2 * i + channel];
        sum += s * s;
    }
    return std::sqrt(sum / double(n));
}

double Sound::db(int channel) const
{
    const double r = rms(channel);
    return r > 0 ? 20.0 * std::log10(r / 32768.0) : kSilence;
}

double Sound::frequency(int channel) const
{
    // Upward crossings of a band round zero (a tenth of the RMS), so noise at the
    // crossing does not count twice.
    const double band = rms(channel) / 10.0;
    int crossings = 0;
    qsizetype first = -1, last = -1;
    bool below = false;
    for (qsizetype i = 0; i < frames(); ++i) {
        const double s = samples[2 * i + channel];
        if (s < -band) {
            below = true;
        } else if (s > band && below) {
            below = false;
            if (first < 0)
                first = i;
            else
                ++crossings;
            last = i;
        }
    }
    // The first crossing only sets the start, so crossings counts whole periods: 44 of them over
    // 4410 frames give 44 * 44100 / 4410 = 440 Hz. With fewer than two crossings there is no
    // period to measure.
    if (crossings == 0 || last <= first)
        return 0;
    return crossings * double(kRate) / double(last - first);
}

bool Sound::silent() const
{
    // No samples at all also gives true, just as a stretch of zeros does; frames() tells the two
    // apart.
    for (int16_t s : samples) {
        if (s != 0)
            return false;
    }
    return true;
}

Recorder::Recorder() = default;

Recorder::~Recorder()
{
    if (parec_.state() != QProcess::NotRunning) {
        ::kill(parec_.processId(), SIGINT);
        if (!parec_.waitForFinished(2000)) {
            parec_.kill();
            parec_.waitForFinished(2000);
        }
    }
}

bool Recorder::start()
{
    if (!dir_.isValid())
        return false;
    parec_.setStandardOutputFile(dir_.filePath("monitor.raw"));
    parec_.setStandardErrorFile(QProcess::nullDevice());
    parec_.start("parec", {"-d", "testsink.monitor", "--format=s16le", "--rate=44100", "--channels=2",
                           "--latency-msec=20", "--raw"});
    if (!parec_.waitForStarted(5000))
        return false;
    // This is 4410 frames, so true means that sound data is arriving and not merely that parec was
    // launched.
    return waitFor(framesOf(100), 5000);
}

qint64 Recorder::frames() const
{
    // A frame is two 16-bit samples, 4 bytes; the division drops a frame that is only partly
    // written.
    return QFileInfo(dir_.filePath("monitor.raw")).size() / 4;
}

bool Recorder::waitFor(qint64 frame, int timeoutMs) const
{
    return waitUntil([&] { return frames() >= frame; }, timeoutMs, 10);
}

Sound Recorder::read(qint64 fromFrame, qint64 toFrame) const
{
    Sound sound;
    QFile file(dir_.filePath("monitor.raw"));
    if (toFrame <= fromFrame || !file.open(QIODevice::ReadOnly) || !file.seek(fromFrame * 4))
        return sound;
    const QByteArray bytes = file.read((toFrame - fromFrame) * 4);
    // The file may end before toFrame, so the size follows the bytes actually read and the result
    // can be shorter than asked.
    sound.samples.resize(bytes.size() / 2);
    std::memcpy(sound.samples.data(), bytes.constData(), sound.samples.size() * 2);
    return sound;
}

Sound Recorder::next(int skipMs, int lengthMs) const
{
    const qint64 from = frames() + framesOf(skipMs);
    const qint64 to = from + framesOf(lengthMs);
    // The stretch arrives in real time, so the limit is its own length plus 5 s of slack; running
    // out gives an empty Sound.
    if (!waitFor(to, lengthMs + skipMs + 5000))
        return {};
    return read(from, to);
}

}  // namespace e2e
