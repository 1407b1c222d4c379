#pragma once

#include <QString>

// A null sink of the benchmark's own in the session's sound server, which nothing
// records: the subjects play into it (PULSE_SINK names it to every program started after
// the constructor), so "playing" is measured as on a desktop where nothing reads the
// sink, while the session's own sink has a reader on its monitor for the tests. Removed
// again by the destructor.
namespace bench {

inline constexpr char kQuietSink[] = "benchsink";

class QuietSink {
public:
    QuietSink();
    ~QuietSink();
    QuietSink(const QuietSink&) = delete;
    QuietSink& operator=(const QuietSink&) = delete;

    bool loaded() const { return !module_.isEmpty(); }

private:
    QString module_;  // the server's index of the module, empty when it did not load
};

}  // namespace bench
