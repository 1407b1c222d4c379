/*
 * Records selected requests of all X clients through the RECORD extension and decodes them into
 * XRequest entries. One connection sets up and ends the recording, while the other is given over
 * to the recorded data. Callbacks run only inside XRecordProcessReplies, which start() and take()
 * call, so the list is filled on the caller's thread and needs no lock. start() must have returned
 * true before take() is of use.
 */
#include "XRequestLog.h"

#include "Wait.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <cstring>
#include <optional>

namespace e2e {

namespace {

Display* dpy(void* d)
{
    return static_cast<Display*>(d);
}

// Each pair is the first and last opcode of a range. ReparentWindow and MapWindow are neighbours
// (7 and 8), so one range holds both.
constexpr std::array<std::array<unsigned char, 2>, 5> kRecorded{{
    {X_CreateWindow, X_CreateWindow},
    {X_ReparentWindow, X_MapWindow},
    {X_SendEvent, X_SendEvent},
    {X_CopyArea, X_CopyArea},
    {X_PutImage, X_PutImage},
}};

// A request's bytes as the client sent them (in this machine's byte order). A request too
// long for its 16-bit length field carries a 32-bit one after it, which moves the rest.
class RequestBytes {
public:
    RequestBytes(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size)
    {
        // A length field of 0 marks the long form. Offset 8 is then read at byte 12, while offsets
        // below 4 stay put.
        if (size_ >= 8 && bytes_[2] == 0 && bytes_[3] == 0)
            shift_ = 4;
    }

    unsigned char opcode() const { return bytes_[0]; }
    std::optional<uint32_t> word(std::size_t offset) const
    {
        const std::size_t at = offset < 4 ? offset : offset + shift_;
        if (at + 4 > size_)
            return std::nullopt;
        uint32_t value;
        std::memcpy(&value, bytes_ + at, 4);
        return value;
    }
    std::optional<unsigned char> byte(std::size_t offset) const
    {
        const std::size_t at = offset < 4 ? offset : offset + shift_;
        return at < size_ ? std::optional(bytes_[at]) : std::nullopt;
    }

private:
    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t shift_ = 0;
};

// Offsets in the core protocol's requests (X11/Xproto.h: xCreateWindowReq, xSendEventReq ...).
std::optional<XRequest> requestOf(const RequestBytes& r)
{
    using Kind = XRequest::Kind;
    // A word beyond the recorded bytes becomes 0, so a cut-off request is still listed.
    const auto at = [&](std::size_t offset) { return r.word(offset).value_or(0); };
    switch (r.opcode()) {
    case X_CreateWindow: return XRequest{Kind::CreateWindow, at(4), at(8)};
    case X_ReparentWindow: return XRequest{Kind::ReparentWindow, at(4), at(8)};
    case X_MapWindow: return XRequest{Kind::MapWindow, at(4)};
    case X_CopyArea: return XRequest{Kind::Draw, at(8)};  // src, dst
    case X_PutImage: return XRequest{Kind::Draw, at(4)};
    case X_SendEvent: {
        // The event follows the destination and the mask: a client message has its type
        // at 8 and its words from 12 on.
        XRequest sent{Kind::SendEvent, at(4)};
        // The top bit of an event's type only marks it as sent by a client, so it is masked off.
        if ((r.byte(12).value_or(0) & 0x7f) == ClientMessage) {
            sent.messageType = at(12 + 8);
            // The event starts at byte 12, which puts its five words at bytes 24, 28, 32, 36 and
            // 40.
            for (std::size_t i = 0; i < sent.data.size(); ++i)
                sent.data[i] = at(12 + 12 + 4 * i);
        }
        return sent;
    }
    default: return std::nullopt;
    }
}

// `closure` is the log that start() registered.
void interceptOf(XPointer closure, XRecordInterceptData* data)
{
    reinterpret_cast<XRequestLog*>(closure)->intercept(data);
}

}  // namespace

XRequestLog::XRequestLog() : control_(XOpenDisplay(nullptr)), data_(XOpenDisplay(nullptr)) {}

XRequestLog::~XRequestLog()
{
    if (context_) {
        // Sent over the control connection, since the other one is occupied by the recording. The
        // context is freed before either connection closes.
        XRecordDisableContext(dpy(control_), context_);
        XSync(dpy(control_), False);
        XRecordFreeContext(dpy(control_), context_);
    }
    if (data_)
        XCloseDisplay(dpy(data_));
    if (control_)
        XCloseDisplay(dpy(control_));
}

bool XRequestLog::start()
{
    int major = 0, minor = 0;
    if (!control_ || !data_ || !XRecordQueryVersion(dpy(control_), &major, &minor))
        return false;
    XRecordRange* ranges[kRecorded.size()];
    for (std::size_t i = 0; i < kRecorded.size(); ++i) {
        ranges[i] = XRecordAllocRange();
        ranges[i]->core_requests = {kRecorded[i][0], kRecorded[i][1]};
    }
    XRecordClientSpec clients = XRecordAllClients;
    // The 0 asks for no extra header before each request, so the recorded data begins with the
    // opcode.
    context_ = XRecordCreateContext(dpy(control_), 0, &clients, 1, ranges, int(kRecorded.size()));
    for (XRecordRange* range : ranges)
        XFree(range);
    // Requests on two connections have no order between them, so the context must exist on the
    // server before the data connection names it.
    XSync(dpy(control_), False);
    if (!context_ || !XRecordEnableContextAsync(dpy(data_), context_, interceptOf, reinterpret_cast<XPointer>(this)))
        return false;
    // The server's start notice arrives through intercept(), which sets `recording_` while the
    // replies are processed here.
    return waitUntil(
        [&] {
            XRecordProcessReplies(dpy(data_));
            return recording_;
        },
        2000, 5);
}

void XRequestLog::intercept(void* data)
{
    auto* d = static_cast<XRecordInterceptData*>(data);
    if (d->category == XRecordStartOfData)
        recording_ = true;
    // Clients of the other byte order are skipped, as their words would be misread. `data_len`
    // counts 4-byte units: 11 means 44 bytes.
    if (d->category == XRecordFromClient && !d->client_swapped) {
        if (const std::optional<XRequest> r = requestOf(RequestBytes(d->data, std::size_t(d->data_len) * 4)))
            requests_ << *r;
    }
    // The callback owns the data, so it is freed for every category, used or not.
    XRecordFreeData(d);
}

QList<XRequest> XRequestLog::take()
{
    // Handles what has already arrived and does not wait, so a very recent request may only appear
    // in the next call.
    XRecordProcessReplies(dpy(data_));
    return std::exchange(requests_, {});
}

unsigned long XRequestLog::atom(const char* name)
{
    // Atoms are the same for all clients of a server, so the result can be compared with a
    // recorded `messageType`.
    return XInternAtom(dpy(control_), name, False);
}

}  // namespace e2e
