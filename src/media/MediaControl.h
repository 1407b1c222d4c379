#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace media {

// Where the last load stands: the engine may still be opening the file (a long file
// without a length in its header is scanned first), or has it, or refused it.
enum class LoadState { Opening, Loaded, Refused };

// What keeps a loaded file from being heard as it should, in the engine's words ("no sound
// server"): the file plays on a silent clock (no sound server, none left, or no sound
// library), or the file itself fails it (it ended early, or it has stopped answering, so
// it waits for its bytes).
struct SoundProblem {
    enum class Kind { None, Silent, FileFails };
    Kind kind = Kind::None;
    QString words;

    bool operator==(const SoundProblem&) const = default;
};

// Where playback stands: the file is being played, or paused (Play goes on from the
// position), or stopped; stopped too while no file is loaded.
enum class PlayStatus { Stopped, Playing, Paused };

// What a file's tags say of it; empty fields where they say nothing.
struct Tags {
    QString title;
    QString artist;
    QString album;
    int trackNumber = 0;  // 0 where the tags give none
};

// The device volume as last set from outside the player (the desktop's mixer), with the
// count of such changes: a watcher follows the level when the count moves.
struct OutsideVolume {
    uint32_t changes = 0;
    uint32_t level = 0;  // as setDeviceVolume takes it
};

// What the player asks of its media control. Every call returns at once: commands are
// queued to the engine's thread, and the reads are lock-free reads of its last report.
class MediaControl {
public:
    virtual ~MediaControl() = default;

    virtual void load(const QString& path) = 0;  // an empty path unloads
    virtual void stop() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual double duration() const = 0;           // seconds; 0 when nothing is loaded
    virtual double position() const = 0;           // seconds heard
    virtual void seek(double seconds) = 0;         // held to the file
    virtual void setBalance(int32_t balance) = 0;  // hundredths of a dB, -10000..10000
    virtual void setMute(bool mute) = 0;

    // How the end of a file behaves. Rewind at the end: the position returns to 0,
    // otherwise it stays at the end. Stop at the end: playback stops there, otherwise the
    // file starts again from the top.
    virtual void setRewindAtEnd(bool rewind) = 0;
    virtual void setStopAtEnd(bool stop) = 0;

    // The device volume: low 16 bits left, high 16 bits right, 0xFFFF full.
    virtual void setDeviceVolume(uint32_t level) = 0;
    // The level the stream was last given from outside, which it keeps until the next
    // setDeviceVolume.
    virtual OutsideVolume outsideVolume() const { return {}; }
    // How many times playback has stopped at the end of a file by itself.
    virtual uint32_t ends() const { return 0; }

    // The last error in plain words ("file not found"), empty when there is none.
    virtual QString errorText() const = 0;

    // The reads below never block. A control that loads at once knows the result on
    // return from load().
    virtual LoadState loadState() const { return duration() > 0 ? LoadState::Loaded : LoadState::Refused; }
    virtual SoundProblem soundProblem() const { return {}; }
    virtual PlayStatus playStatus() const = 0;
    // Whether the file is being played (heard, or on the silent clock): not while paused,
    // stopped or with no file. The position then advances with the clock, but for the
    // moments while its sound starts or is held up.
    bool playing() const { return playStatus() == PlayStatus::Playing; }
    // The tags the engine read from the file at `path` as it opened it; none until it has
    // opened that file (while it still opens it, or has another one), so tags never
    // belong to the file before.
    virtual std::optional<Tags> tagsOf(const QString& path) const = 0;
    // The bytes of the cover picture in those tags; empty where they hold none.
    virtual QByteArray coverOf(const QString&) const { return {}; }

    // `look` runs on the UI thread after the engine's state, duration, error or load state
    // changed (a load done, a file ended, a sound problem come or gone), in place of a look
    // for them on a timer. A control that changes only on its calls has no news to tell.
    virtual void watchNews(std::function<void()> look) { (void)look; }
};

}  // namespace media
