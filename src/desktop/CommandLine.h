#pragma once

#include <QString>
#include <QStringList>

namespace desktop {

// What a launch was asked to do, worked out from its arguments alone (no display, no bus).
struct CommandLine {
    enum class Action { Run, Print, Fail };
    Action action = Action::Run;
    QStringList files;  // Run: the local files and folders to play, in order, absolute
    QString output;     // Print: the text for stdout
    QString reason;     // Fail: one line for stderr
};

inline constexpr int kUsageError = 2;  // the exit status of a launch that failed

// Parses `arguments` (argv, the program name first). Each FILE is a path or a file:// URI
// of a file or a folder; a URI of another scheme, an unknown option, or a file that cannot
// be opened fails with its reason in plain words.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace desktop
