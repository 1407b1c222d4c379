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
// whose skinned interface is skins.so.
struct InterfaceChoice {
    const char* library;
    const char* enabled;
};
constexpr std::array kSkinnedInterface{InterfaceChoice{"/gtkui.so", "enabled 0"},
                                       InterfaceChoice{"/skins.so", "enabled 1"}};
constexpr QSize kSkinnedWindow{275, 116};  // the main window of its default skin

bool anyWindowShown(e2e::XDisplay& x, pid_t pid)
{
    for (e2e::WindowId w : x.windowsOf(pid)) {
        if (x.mapState(w) == e2e::MapState::Viewable)
            return true;
    }
    return false;
}

// Rewrites the registry's "enabled" lines of the interfaces in the table; true when the
// skinned one was among the entries.
bool selectSkinned(const QString& registryPath)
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
        for (const InterfaceChoice& choice : kSkinnedInterface) {
            if (entry.endsWith(choice.library)) {
                line = choice.enabled;
                found = found || entry.endsWith("/skins.so");
            }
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

AudaciousPeer::AudaciousPeer(const Setup& setup) : setup_(setup)
{
    if (!config_.isValid())
        return;
    {
        // A first start writes the registry of the installed plugins, read at the next start.
        Spawned first({"audacious", "-G"}, environment());
        if (!e2e::waitUntil([&] { return anyWindowShown(setup_.x, first.pid()); }, 10000, 50))
            return;
        remote({"--shutdown"});
        first.waitForExit(5000);
    }
    skinned_ = selectSkinned(config_.filePath("audacious/plugin-registry"));
}

std::vector<std::string> AudaciousPeer::environment() const
{
    return {"XDG_CONFIG_HOME=" + config_.path().toStdString()};
}

Round AudaciousPeer::round() const
{
    Round round;
    // Nothing loaded: the playlist the last round left is removed.
    QDir(config_.filePath("audacious/playlists")).removeRecursively();
    Spawned peer({"audacious", "-G"}, environment());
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

    remote({"--playback-pause"});
    QTest::qWait(kSettleMs);
    if (e2e::runTool("audtool", {"--playback-status"}, 5000).out.trimmed() != "paused")
        round.notes << QStringLiteral("audacious did not say it was paused");
    measureState(setup_, pid, kNaming, State::Paused, round);

    remote({"--shutdown"});
    peer.waitForExit(5000);  // the Spawned ends it otherwise
    return round;
}

}  // namespace bench
