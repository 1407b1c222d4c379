/*
 * Accepts connections on a Unix socket in a fresh temporary folder and holds them open without
 * reading or answering. The constructor has the socket listening before it starts the thread, so a
 * client can connect as soon as the constructor returns. The list of clients has no lock: the
 * thread alone fills it, and the destructor reads it after the join.
 */
#include "MuteSocket.h"

#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace enginetest {

MuteSocket::MuteSocket()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "corvanta-mute.XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        return;
    dir_ = tmpl;
    path_ = dir_ + "/native";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path_.c_str(), sizeof addr.sun_path - 1);
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        return;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || listen(listener_, 16) < 0) {
        close(listener_);
        listener_ = -1;
        return;
    }
    thread_ = std::thread([this] { acceptLoop(); });
}

MuteSocket::~MuteSocket()
{
    quit_ = true;
    if (thread_.joinable())
        thread_.join();
    for (int fd : clients_)
        close(fd);
    if (listener_ >= 0)
        close(listener_);
    std::error_code ec;
    if (!dir_.empty())
        std::filesystem::remove_all(dir_, ec);
}

void MuteSocket::acceptLoop()
{
    while (!quit_) {
        pollfd p{listener_, POLLIN, 0};
        // The 20 ms timeout bounds how long the destructor waits in its join, as quit_ is looked
        // at only between polls.
        if (poll(&p, 1, 20) <= 0)
            continue;
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        clients_.push_back(fd);
        ++accepted_;
    }
}

}  // namespace enginetest
