/*
 * Turns the arguments of a launch into one result: files to run with, a text to print, or a reason
 * to fail. Options are judged before files: a parse error comes first, then help, then version,
 * and only after these does localItemOf() look at each positional argument on disk. The first
 * failure ends the work and returns a fresh result, so a reason never travels with a half-filled
 * file list.
 */
#include "desktop/CommandLine.h"

#include "desktop/LocalFile.h"

#include <QCommandLineParser>

namespace desktop {
namespace {

constexpr auto kProgram = "corvanta";
constexpr auto kSummary = "A skinned MP3 player.";

// The window's keys, named as Qt names them in a key sequence.
constexpr auto kKeys = "\nKeys, while the player's window is active:\n"
                       "  Ctrl+O                  Opens a file (the \"Open File\" dialog).\n"
                       "  Space                   Plays or pauses; on a focused button, presses it.\n"
                       "  Media Play, Toggle Media Play/Pause\n"
                       "                          Plays or pauses.\n"
                       "  Media Pause, Media Stop\n"
                       "                          Pause, stop.\n"
                       "  Media Next, Media Previous\n"
                       "                          The next, the previous file handed over.\n"
                       "  Left, Right             Seek 5 s back, forward.\n"
                       "  Up, Down                Volume one step up, down.\n"
                       "  M                       Mutes, unmutes.\n"
                       "  Esc                     Hides the window to the tray.\n"
                       "  Tab, Shift+Tab          Move the focus between the controls.\n";

// A name as it goes into a one-line message: a very long one shortened in its middle.
QString shortened(const QString& text)
{
    // A text of up to 120 UTF-16 units stays whole. One of 200 becomes its first 60, three dots
    // and its last 60, 123 in all.
    constexpr qsizetype kKept = 60;
    if (text.size() <= 2 * kKept)
        return text;
    return text.left(kKept) + QStringLiteral("...") + text.right(kKept);
}

CommandLine failure(const QString& reason)
{
    CommandLine line;
    line.action = CommandLine::Action::Fail;
    line.reason = reason;
    return line;
}

CommandLine printing(const QString& text)
{
    CommandLine line;
    line.action = CommandLine::Action::Print;
    line.output = text;
    return line;
}

// The help text without an application object, which the parser would ask for its name.
QString helpText(const QCommandLineParser& parser)
{
    QString text = parser.helpText();
    // The parser's own usage line is cut off here. mid(end) starts at the line break itself, so
    // the new usage line needs none of its own.
    const qsizetype end = text.indexOf('\n');
    return QStringLiteral("Usage: %1 [options] [FILE...]").arg(QLatin1String(kProgram)) + text.mid(end)
           + QLatin1String(kKeys);
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QLatin1String(kSummary));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("MP3 files, folders of them, or .m3u playlists (paths or file:// "
                                                "URIs), played one after another."));
    // parse() only reports an error, where process() would print it and end the program; the
    // caller keeps control of output and exit status. The first argument is skipped as the
    // program's name.
    if (!parser.parse(arguments))
        return failure(parser.errorText());
    if (parser.isSet(help))
        return printing(helpText(parser));
    if (parser.isSet(version))
        return printing(QStringLiteral("%1 %2\n").arg(QLatin1String(kProgram), QLatin1String(CORVANTA_VERSION)));

    // The action is Run by default, so a launch without any FILE succeeds with an empty list.
    CommandLine line;
    for (const QString& argument : parser.positionalArguments()) {
        const LocalFile item = localItemOf(argument);
        // An empty path is the sign of failure. The reason can quote the argument in full, which
        // is why it is shortened.
        if (item.path.isEmpty())
            return failure(shortened(item.reason));
        line.files << item.path;
    }
    return line;
}

}  // namespace desktop
