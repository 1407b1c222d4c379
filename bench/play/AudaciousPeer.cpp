#include "AudaciousPeer.h"

#include "SinkInputs.h"
#include "Spawned.h"
#include "Tools.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <array>

namespace bench {

namespace {

constexpr std::array kThreads{ThreadName{"threaded-ml", "libpulse"}};
constexpr ThreadNaming kNaming{"UI", kThreads};

// Which interface runs is the "enabled" line of each interface's entry in the plugin
// registry the program writes into its configuration folder; -G selects the GTK mode,
// whose skinned interface is skins.so, -Q the Qt mode, whose skinned one is skins-qt.so.
struct ModeChoice {
    const char* option;
    const char* plainInterface;
    const char* skinnedInterface;
};
constexpr ModeChoice kModes[] = {{"-G", "/gtkui.so", "/skins.so"}, {"-Q", "/qtui.so", "/skins-qt.so"}};
constexpr QSize kSkinnedWindow{275, 116};  // the main window of its default skin

bool anyWindowShown(e2e::XDisplay& x, pid_t pid)
{
    for (e2e::WindowId w : x.windowsOf(pid)) {
        if (x.mapState(w) == e2e::MapState::Viewable)
            return true;
    }
    return false;
}

// Rewrites the registry's "enabled" lines of the mode's two interfaces; true when the
// skinned one was among the entries.
bool selectSkinned(const QString& registryPath, const ModeChoice& mode)
{
    QFile registry(registryPath);
    if (!registry.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(registry.readAll()).split('\n');
    registry.close();
    QString entry;  // the library of the entry the line belongs to
    bool found = false;
    for (QString& line : lines) {
        if (line.section(' ', 1).startsWith('/'))
            entry = line.section(' ', 1);
        if (!line.startsWith("enabled "))
            continue;
        if (entry.endsWith(mode.plainInterface)) {
            line = QStringLiteral("enabled 0");
        } else if (entry.endsWith(mode.skinnedInterface)) {
            line = QStringLiteral("enabled 1");
            found = true;
        }
    }
    return found && registry.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && registry.write(lines.join('\n').toUtf8()) > 0;
}

bool remote(const QStringList& args)
{
    return e2e::runTool("audtool", args, 5000).ok;
}

}  // namespace

AudaciousPeer::AudaciousPeer(const Setup& setup, Mode mode) : setup_(setup), mode_(mode)
{
    if (!config_.isValid())
        return;
    {
        // A first start writes the registry of the installed plugins, read at the next start.
        Spawned first({"audacious", kModes[int(mode_)].option}, environment());
        if (!e2e::waitUntil([&] { return anyWindowShown(setup_.x, first.pid()); }, 10000, 50))
            return;
        remote({"--shutdown"});
        first.waitForExit(5000);
    }
    skinned_ = selectSkinned(config_.filePath("audacious/plugin-registry"), kModes[int(mode_)]);
}

std::vector<std::string> AudaciousPeer::environment() const
{
    // The benchmark runs off the screen itself; the Qt mode must reach the session's X server.
    return {"XDG_CONFIG_HOME=" + config_.path().toStdString(), "QT_QPA_PLATFORM=xcb"};
}

Round AudaciousPeer::round() const
{
    Round round;
    // Nothing loaded: the playlist the last round left is removed.
    QDir(config_.filePath("audacious/playlists")).removeRecursively();
    Spawned peer({"audacious", kModes[int(mode_)].option}, environment());
    const pid_t pid = peer.pid();
    if (pid <= 0 || !e2e::waitUntil([&] { return anyWindowShown(setup_.x, pid); }, 10000, 50)) {
        round.notes << QStringLiteral("audacious showed no window within 10 s");
        return round;
    }
    if (skinned_ && setup_.x.viewableWindowOf(pid, kSkinnedWindow) == 0)
        round.notes << QStringLiteral("its skinned main window did not show");
    QTest::qWait(kSettleMs);
    measureState(setup_, pid, kNaming, State::Idle, round);

    if (!remote({"--playlist-addurl", setup_.track}) || !remote({"--playback-play"})
        || !e2e::waitUntil([&] { return !e2e::sinkInputsOf(pid).isEmpty(); }, 5000, 100)) {
        round.notes << QStringLiteral("audacious did not reach the sound server");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup_, pid, kNaming, State::Playing, round);
    measureRecorded(setup_, pid, kNaming, round);

    remote({"--playback-pause"});
    QTest::qWait(kSettleMs);
    if (e2e::runTool("audtool", {"--playback-status"}, 5000).out.trimmed() != "paused")
        round.notes << QStringLiteral("audacious did not say it was paused");
    measureState(setup_, pid, kNaming, State::Paused, round);

    remote({"--playback-stop"});
    QTest::qWait(kSettleMs);
    measureState(setup_, pid, kNaming, State::Stopped, round);

    remote({"--shutdown"});
    peer.waitForExit(5000);  // the Spawned ends it otherwise
    return round;
}

}  // namespace bench
