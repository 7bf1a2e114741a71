/*
 * Listens from the constructor on, so the backlog takes a client's connection even if nobody
 * accepts it. Kinds other than Silent serve one client on a thread; the destructor shuts the
 * socket down to wake a waiting accept(), then joins the thread before it closes the descriptor.
 */
#include "support/fakebus.h"

#include <algorithm>
#include <cstddef>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

FakeBus::FakeBus(const QByteArray& name, Kind kind) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    // Counts just the bytes of the name: in an abstract name, trailing zeros would be part of it.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(name.size()));
    listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 4) == 0;
    if (kind != Kind::Silent)
        server_ = std::thread([this, kind] { serveOne(kind); });
}

FakeBus::~FakeBus()
{
    ::shutdown(fd_, SHUT_RDWR);
    if (server_.joinable())
        server_.join();
    ::close(fd_);
}

void FakeBus::serveOne(Kind kind)
{
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0)
        return;
    char line[64];
    if (kind == Kind::Answering && ::recv(client, line, sizeof line, 0) > 0) {
        static const char refusal[] = "REJECTED EXTERNAL\r\n";
        ::send(client, refusal, sizeof refusal - 1, MSG_NOSIGNAL);
        // Held open until the bus goes, as a bus does.
        ::recv(client, line, sizeof line, 0);
    }
    ::close(client);
}

} // namespace testsupport
