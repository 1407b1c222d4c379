#pragma once

#include <QString>
#include <QStringList>

namespace desktop {

// What a launch was asked to do, worked out from its arguments alone (no display, no bus).
struct CommandLine {
    enum class Action { Run, Print, Fail };
    Action action = Action::Run;
    QString file;         // Run: the local file to play, absolute; empty for none
    QString output;       // Print: the text for stdout
    QString reason;       // Fail: one line for stderr
    QStringList ignored;  // Run: further files, each named on stderr as not played
};

inline constexpr int kUsageError = 2;  // the exit status of a launch that failed

// Parses `arguments` (argv, the program name first). FILE is a path or a file:// URI;
// a URI of another scheme, an unknown option, or a file that cannot be opened fails
// with its reason in plain words.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace desktop
