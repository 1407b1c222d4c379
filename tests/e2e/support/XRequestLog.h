#pragma once

#include "XDisplay.h"

#include <QList>

#include <array>
#include <cstdint>

// The requests of every client of the session's X server, in the order the server takes
// them (its RECORD extension): windows made, reparented and mapped, events sent, and
// images drawn into windows. What one program does before or after another's request is
// read here, where no event would tell it.
namespace e2e {

struct XRequest {
    enum class Kind { CreateWindow, ReparentWindow, MapWindow, SendEvent, Draw };
    Kind kind;
    WindowId window = 0;  // made, reparented, mapped, sent the event, or drawn into
    WindowId parent = 0;  // CreateWindow, ReparentWindow: the parent it gets
    // SendEvent of a client message: its type (an atom) and its five 32-bit words.
    unsigned long messageType = 0;
    std::array<uint32_t, 5> data{};
};

class XRequestLog {
public:
    XRequestLog();
    ~XRequestLog();
    XRequestLog(const XRequestLog&) = delete;
    XRequestLog& operator=(const XRequestLog&) = delete;

    // Starts recording; true once the server records (within 2 s).
    bool start();
    // The requests recorded since the last call; the recording goes on.
    QList<XRequest> take();
    unsigned long atom(const char* name);

    // The record's callback; `data` is an XRecordInterceptData*.
    void intercept(void* data);

private:
    void* control_ = nullptr;  // Display*: sets the recording up
    void* data_ = nullptr;     // Display*: the recorded requests arrive on it
    unsigned long context_ = 0;
    bool recording_ = false;
    QList<XRequest> requests_;
};

}  // namespace e2e
