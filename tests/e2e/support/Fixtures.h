#pragma once

#include "Recorder.h"

#include <QFileInfo>
#include <QString>

#include <cmath>

// The sound files of the tests: the engine's generated fixtures (CORVANTA_FIXTURES) and
// the end-to-end ones (CORVANTA_E2E_FIXTURES, made by make-e2e-fixtures.sh).
namespace e2e::fixtures {

inline QString engineFile(const char* name)
{
    return qEnvironmentVariable("CORVANTA_FIXTURES") + '/' + QString::fromLatin1(name);
}

inline QString e2eFile(const char* name)
{
    return qEnvironmentVariable("CORVANTA_E2E_FIXTURES") + '/' + QString::fromLatin1(name);
}

inline bool exists(const QString& path)
{
    return QFileInfo(path).isFile();
}

// steps.mp3: 30 s; second k sounds at 300 + 50 k Hz on both channels.
inline constexpr int kStepsSeconds = 30;
// The second of steps.mp3 that a stretch of sound comes from; -1 for silence.
inline int stepsSecond(const Sound& sound)
{
    const double hz = sound.frequency(0);
    return hz > 0 ? int(std::lround((hz - 300.0) / 50.0)) : -1;
}

}  // namespace e2e::fixtures
