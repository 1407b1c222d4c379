#include "playback/Mp9.h"

#include <QFile>

#include <array>

namespace playback {

namespace {

// How long the file-name put may wait for the file to be opened. Opening takes a few
// milliseconds; a header scan of an hour-long VBR file without a Xing header about a
// quarter of a second.
constexpr auto kOpenWait = std::chrono::seconds(3);

enum class Kind { Put, Get, Call };

// The dispatch ids, one row each, as the player addresses the control. A Get row reads,
// a Put row writes a value, a Call row takes none. Position is both a get and a put.
struct Entry {
    int id;
    Kind kind;
    void (*put)(Mp9&, const QVariant&);
    QVariant (*get)(const Mp9&);
    void (*call)(Mp9&);
};

constexpr std::array<Entry, 11> kDispatch{{
    {dispid::kFileName, Kind::Put, [](Mp9& m, const QVariant& v) { m.putFileName(v.toString()); }, nullptr, nullptr},
    {dispid::kStop, Kind::Call, nullptr, nullptr, [](Mp9& m) { m.stop(); }},
    {dispid::kPlay, Kind::Call, nullptr, nullptr, [](Mp9& m) { m.play(); }},
    {dispid::kPause, Kind::Call, nullptr, nullptr, [](Mp9& m) { m.pause(); }},
    {dispid::kDuration, Kind::Get, nullptr, [](const Mp9& m) { return QVariant(m.duration()); }, nullptr},
    {dispid::kPosition, Kind::Get, nullptr, [](const Mp9& m) { return QVariant(m.position()); }, nullptr},
    {dispid::kPosition, Kind::Put, [](Mp9& m, const QVariant& v) { m.putPosition(v.toDouble()); }, nullptr, nullptr},
    {dispid::kBalance, Kind::Put, [](Mp9& m, const QVariant& v) { m.putBalance(v.toInt()); }, nullptr, nullptr},
    {dispid::kMute, Kind::Put, [](Mp9& m, const QVariant& v) { m.putMute(v.toInt() != 0); }, nullptr, nullptr},
    {dispid::kSetting1018, Kind::Put, [](Mp9& m, const QVariant& v) { m.putSetting(dispid::kSetting1018, v.toInt() != 0); }, nullptr, nullptr},
    {dispid::kSetting1017, Kind::Put, [](Mp9& m, const QVariant& v) { m.putSetting(dispid::kSetting1017, v.toInt() != 0); }, nullptr, nullptr},
}};

const Entry* find(int id, Kind kind)
{
    for (const Entry& e : kDispatch)
        if (e.id == id && e.kind == kind)
            return &e;
    return nullptr;
}

}  // namespace

Mp9::Mp9() = default;

Mp9::Mp9(engine::EngineOptions options) : engine_(std::move(options)) {}

// The engine's destructor stops the sound and joins its thread.
Mp9::~Mp9() = default;

void Mp9::putFileName(const QString& path)
{
    engine_.open(QFile::encodeName(path).toStdString());
    // The player reads the duration right after this put.
    engine_.sync(kOpenWait);
}

void Mp9::stop() { engine_.stop(); }
void Mp9::play() { engine_.play(); }
void Mp9::pause() { engine_.pause(); }
double Mp9::duration() const { return engine_.duration(); }
double Mp9::position() const { return engine_.position(); }
void Mp9::putPosition(double seconds) { engine_.seek(seconds); }
void Mp9::putBalance(int32_t balance) { engine_.setBalance(balance); }
void Mp9::putMute(bool mute) { engine_.setMute(mute); }

// The two settings decide how the end of a file behaves; the player sets both true at
// startup, so that at the end playback stops and the position returns to 0, and Play
// starts from the top again.
//   1018: rewind at the end. True: the position returns to 0. False: it stays at the end.
//   1017: stop at the end. True: playback stops there. False: it starts again from the
//         top (the file repeats).
// The engine starts with both true as well.
void Mp9::putSetting(int id, bool value)
{
    if (id == dispid::kSetting1018)
        engine_.setRewindAtEnd(value);
    else if (id == dispid::kSetting1017)
        engine_.setStopAtEnd(value);
}

void Mp9::setDeviceVolume(uint32_t level) { engine_.setDeviceVolume(level); }

QString Mp9::errorText() const { return QString::fromStdString(engine_.errorText()); }

void Mp9::call(int id)
{
    if (const Entry* e = find(id, Kind::Call); e && e->call)
        e->call(*this);
}

void Mp9::put(int id, const QVariant& value)
{
    if (const Entry* e = find(id, Kind::Put))
        e->put(*this, value);
}

QVariant Mp9::get(int id) const
{
    if (const Entry* e = find(id, Kind::Get))
        return e->get(*this);
    return {};
}

}  // namespace playback
