/*
 * Stands between the bus adaptors and the player: commands go to PlayerControl, and state is read
 * back from it and from the media engine. notifyChanges() takes a snapshot, compares it with
 * shown_, stores it and sends only the differences. It runs after commands and from the watcher
 * set in publish(), so changes made elsewhere are reported too. Seeks asked for over the bus take
 * another path, through sendSeeked(), which corrects shown_ itself. publish() comes first, since
 * it supplies the connection and the first snapshot.
 */
#include "desktop/MprisService.h"

#include "desktop/HandOverAdaptor.h"
#include "desktop/HandedFiles.h"
#include "desktop/LocalFile.h"
#include "desktop/MprisNames.h"
#include "desktop/MprisPlayer.h"
#include "desktop/MprisRoot.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

constexpr qlonglong kMicroseconds = 1000000;   // per second
constexpr qlonglong kJumpTolerance = 1000000;  // a position this far off the expected one was a seek
constexpr int kSteps = 7;                      // volume steps: 1 full .. 7 silent

// Milliseconds since the first call, from a clock that changes of the system time do not move.
// Only differences between two readings mean anything.
qint64 steadyMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

QString statusOf(media::PlayStatus status)
{
    switch (status) {
    case media::PlayStatus::Playing: return QStringLiteral("Playing");
    case media::PlayStatus::Paused: return QStringLiteral("Paused");
    case media::PlayStatus::Stopped: break;
    }
    return QStringLiteral("Stopped");
}

}  // namespace

MprisService::MprisService(PlayerControl& player, const media::MediaControl& media) : player_(player), media_(media)
{
    // The adaptors belong to this object as their parent and are deleted with it. They have to
    // exist before publish() registers the object, which exports them.
    new MprisRoot(this);
    new MprisPlayer(this);
    new HandOverAdaptor(this);
}

bool MprisService::publish(QDBusConnection bus)
{
    bus_ = bus;
    if (!bus_.registerObject(QLatin1String(kObjectPath), this, QDBusConnection::ExportAdaptors))
        return false;
    // Taken before the watcher is set, so the first notice is compared with the real state and not
    // with an empty snapshot.
    shown_ = lookNow();
    player_.watchState([this] { notifyChanges(); });
    return true;
}

QString MprisService::playbackStatus() const
{
    return statusOf(media_.playStatus());
}

QString MprisService::trackId() const
{
    return QStringLiteral("/org/mpris/MediaPlayer2/corvanta/track/%1").arg(trackNumber_);
}

// A file loaded again is a new track: the ids change with every load a look or a
// reader notices.
QVariantMap MprisService::metadata() const
{
    const QString file = player_.loadedFile();
    if (file != trackFile_) {
        // The number moves on only when the file differs from the last one seen here, so repeated
        // reads keep one id. Having no file counts as a change too: a.mp3, nothing, a.mp3 again,
        // each noticed, gives the second load a new id. trackId() is up to date only after this
        // step.
        trackFile_ = file;
        ++trackNumber_;
    }
    if (file.isEmpty())
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    const std::optional<media::Tags> tags = media_.tagsOf(file);
    const QString title = tags ? tags->title : QString();
    // The length is in whole microseconds, so 215.5 s becomes 215500000. Until tags are there, or
    // where they hold no title, the file name stands in.
    QVariantMap map{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId()))},
        {QStringLiteral("mpris:length"), qlonglong(std::llround(media_.duration() * kMicroseconds))},
        {QStringLiteral("xesam:url"), QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)},
        {QStringLiteral("xesam:title"), title.isEmpty() ? QFileInfo(file).fileName() : title},
    };
    if (tags && !tags->artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{tags->artist});
    if (tags && !tags->album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), tags->album);
    if (tags && tags->trackNumber > 0)
        map.insert(QStringLiteral("xesam:trackNumber"), tags->trackNumber);
    // The cover waits for the tags because urlFor() remembers an empty answer: asking before the
    // engine has read the file could leave the track without a picture for good.
    if (tags) {
        const QString art = cover_.urlFor(trackId(), [&] { return media_.coverOf(file); });
        if (!art.isEmpty())
            map.insert(QStringLiteral("mpris:artUrl"), art);
    }
    return map;
}

qlonglong MprisService::positionMicroseconds() const
{
    return std::llround(media_.position() * kMicroseconds);
}

double MprisService::volume() const
{
    // Step 1 gives 6/6 = 1.0, step 4 gives 3/6 = 0.5 and step 7 gives 0.0. The cast keeps the
    // division from being done in integers.
    return double(kSteps - player_.volumeStep()) / (kSteps - 1);
}

void MprisService::play()
{
    player_.play();
    notifyChanges();
}

void MprisService::pause()
{
    player_.pause();
    notifyChanges();
}

void MprisService::playPause()
{
    if (media_.playing())
        pause();
    else
        play();
}

void MprisService::stop()
{
    player_.stop();
    notifyChanges();
}

// Past the end there is no next track to go to: the player stops.
void MprisService::seekBy(qlonglong offsetMicroseconds)
{
    if (!hasTrack())
        return;
    // A seek back past the start ends at 0: at 3 s, an offset of -5 s goes to the beginning.
    const qlonglong target = std::max<qlonglong>(0, positionMicroseconds() + offsetMicroseconds);
    // Landing exactly on the end is still a seek. In a track of 200 s at 190 s, +10 s seeks and
    // +11 s stops.
    if (double(target) / kMicroseconds > media_.duration()) {
        stop();
        return;
    }
    player_.seekTo(double(target) / kMicroseconds);
    sendSeeked(target);
}

// Only for the track shown, and inside it; anything else is ignored, as MPRIS asks.
void MprisService::setPosition(const QString& track, qlonglong positionMicroseconds)
{
    // A request made for the previous track carries its old id, so it cannot move the one that has
    // since replaced it.
    if (!hasTrack() || track != trackId() || positionMicroseconds < 0
        || double(positionMicroseconds) / kMicroseconds > media_.duration())
        return;
    player_.seekTo(double(positionMicroseconds) / kMicroseconds);
    sendSeeked(positionMicroseconds);
}

// The nearest step, reached one "+" or "-" at a time, as the buttons do.
void MprisService::setVolume(double volume)
{
    // The inverse of volume(): 0.5 gives 7 - 3 = step 4, and 0.3 gives 1.8, rounded to 2, so step
    // 5. Values outside 0 to 1 are clamped first.
    const int wanted = kSteps - int(std::lround(std::clamp(volume, 0.0, 1.0) * (kSteps - 1)));
    // Six moves lead from one end to the other; the guard ends the loop even if the step does not
    // move.
    for (int guard = 0; guard < kSteps && player_.volumeStep() != wanted; ++guard) {
        if (player_.volumeStep() > wanted)
            player_.volumeLouder();
        else
            player_.volumeQuieter();
    }
    notifyChanges();
}

void MprisService::openUri(const QString& uri)
{
    const LocalFile file = localFileOf(uri);
    if (file.path.isEmpty()) {
        // An error reply needs a bus call to answer; a direct call from within the program has
        // none.
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, file.reason);
        return;
    }
    player_.openFile(file.path);
    player_.play();
    player_.showWindow();
    notifyChanges();
}

// A later launch's files, as it found them: folders and playlists give theirs.
void MprisService::playFiles(const QStringList& paths)
{
    player_.playFiles(filesToPlay(paths));
    player_.showWindow();
    notifyChanges();
}

void MprisService::next()
{
    player_.next();
    notifyChanges();
}

void MprisService::previous()
{
    player_.previous();
    notifyChanges();
}

bool MprisService::jumped(const Shown& now) const
{
    qlonglong expected = shown_.position;
    // The position is expected to move on only if both looks found it playing. From 10 s, 3 s
    // later, 13.4 s is within the tolerance, while 20 s is a jump.
    if (now.status == QLatin1String("Playing") && shown_.status == now.status)
        expected += (now.lookedAt - shown_.lookedAt) * 1000;
    return std::abs(now.position - expected) > kJumpTolerance;
}

MprisService::Shown MprisService::lookNow() const
{
    const QString file = player_.loadedFile();
    // The order follows the members of Shown. Position and clock are read one after the other, so
    // that jumped() compares a matching pair.
    return {playbackStatus(),
            file,
            media_.tagsOf(file).has_value(),
            player_.volumeStep(),
            player_.hasNext(),
            player_.hasPrevious(),
            positionMicroseconds(),
            steadyMs()};
}

// The metadata changes with the file, and again once the engine has read its tags.
void MprisService::notifyChanges()
{
    const Shown now = lookNow();
    QVariantMap changed;
    if (now.file != shown_.file || now.tagged != shown_.tagged)
        changed.insert(QStringLiteral("Metadata"), metadata());
    if (now.file != shown_.file) {
        for (const char* can : {"CanPlay", "CanPause", "CanSeek"})
            changed.insert(QLatin1String(can), !now.file.isEmpty());
    }
    if (now.status != shown_.status)
        changed.insert(QStringLiteral("PlaybackStatus"), now.status);
    if (now.volumeStep != shown_.volumeStep)
        changed.insert(QStringLiteral("Volume"), volume());
    if (now.canGoNext != shown_.canGoNext)
        changed.insert(QStringLiteral("CanGoNext"), now.canGoNext);
    if (now.canGoPrevious != shown_.canGoPrevious)
        changed.insert(QStringLiteral("CanGoPrevious"), now.canGoPrevious);
    // Worked out before shown_ is overwritten, since jumped() measures against the old snapshot. A
    // new file starting elsewhere is no seek.
    const bool seekedElsewhere = now.file == shown_.file && jumped(now);
    shown_ = now;
    if (!changed.isEmpty())
        sendChanged(kPlayerInterface, changed);
    if (seekedElsewhere)
        sendSeeked(now.position);
}

void MprisService::sendChanged(const char* interface, const QVariantMap& changed)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The signal carries the interface name, the new values and a list of properties changed
    // without a value, which stays empty here. Qt's adaptors do not send it by themselves.
    signal << QString::fromLatin1(interface) << changed << QStringList();
    bus_.send(signal);
}

void MprisService::sendSeeked(qlonglong positionMicroseconds)
{
    // Without this, a seek from 10 s to 60 s would look like a jump to the next notifyChanges(),
    // which would send Seeked a second time.
    shown_.position = positionMicroseconds;
    shown_.lookedAt = steadyMs();
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kObjectPath), QLatin1String(kPlayerInterface),
                                                     QStringLiteral("Seeked"));
    signal << positionMicroseconds;
    bus_.send(signal);
}

}  // namespace desktop
