#pragma once

#include "Measure.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <map>

namespace e2e {
class XDisplay;
}

namespace bench {

// The states a subject is measured in. Playing is into a sink nothing records; Recorded
// is playing with a reader on the sink's monitor (as the test session has); the hidden
// ones are with the window hidden to the tray.
enum class State { Playing, Recorded, HiddenPlaying, Paused, Stopped, Idle, HiddenIdle };

// What one subject (the player or a peer) gives in one round: its figures in each state it
// could be brought to, and notes on the steps that did not work.
struct Round {
    std::map<State, Figures> figures;
    QStringList notes;
};

// What every subject's round needs.
struct Setup {
    e2e::XDisplay& x;
    QString track;                      // the MP3 file to play, an ASCII path
    std::chrono::milliseconds stretch;  // how long each state is measured
    Servers servers;
};

// Time given to a program to settle after it was brought to a state, before measuring.
inline constexpr int kSettleMs = 1000;

// Measures the subject in `state` and adds the figures, or a note when it has gone.
inline void measureState(const Setup& setup, pid_t pid, const ThreadNaming& naming, State state, Round& round)
{
    Figures f;
    if (measure(pid, naming, setup.servers, setup.stretch, f))
        round.figures[state] = f;
    else
        round.notes << QStringLiteral("the program ended while it was measured");
}

// Measures the subject, playing, with a reader on the sink's monitor (State::Recorded).
void measureRecorded(const Setup& setup, pid_t pid, const ThreadNaming& naming, Round& round);

class Spawned;

// A program that only shows a window (`what`, for the note when it does not): measured idle
// once its window of `size` can be seen.
Round idleWindowRound(const Setup& setup, const Spawned& program, QSize size, const ThreadNaming& naming,
                      const QString& what);

}  // namespace bench
