#include "platform/services/SessionBus.h"

#include "support/testutils.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A listening socket standing in for a session bus, at a path or at an
// abstract name (one starting with a nul byte): one that never accepts (the
// connection is taken all the same and nothing is said), one that answers the
// first line, one that hangs up.
class FakeBus {
public:
    enum class Kind { Silent, Answering, HangingUp };

    FakeBus(const QByteArray& name, Kind kind) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(name.begin(), name.end(), address.sun_path);
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(name.size()));
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 4) == 0;
        if (kind != Kind::Silent)
            server_ = std::thread([this, kind] { serveOne(kind); });
    }
    ~FakeBus()
    {
        ::shutdown(fd_, SHUT_RDWR);
        if (server_.joinable())
            server_.join();
        ::close(fd_);
    }
    FakeBus(const FakeBus&) = delete;
    FakeBus& operator=(const FakeBus&) = delete;
    bool listening() const { return listening_; }

private:
    void serveOne(Kind kind)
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

    int fd_;
    bool listening_ = false;
    std::thread server_;
};

} // namespace

TEST(SessionBus, OnlyABusThatTakesTheConnectionAndSaysNothingFailsTheCheck)
{
    testsupport::Sandbox box;
    const QByteArray path = QFile::encodeName(box.file(QStringLiteral("bus")));
    const QByteArray abstract = "lumavista-test-bus-" + QByteArray::number(::getpid());
    const QByteArray bus = "unix:path=" + path + ",guid=0123";
    const QByteArray nobody = "unix:path=" + QFile::encodeName(box.file(QStringLiteral("nobody")));
    const struct {
        const char* what;
        std::optional<FakeBus::Kind> kind; // none: nothing listens
        QByteArray name;
        QByteArray address;
        bool answered;
    } cases[] = {
        {"a silent bus", FakeBus::Kind::Silent, path, bus, false},
        {"a silent bus at an abstract name", FakeBus::Kind::Silent, '\0' + abstract, "unix:abstract=" + abstract,
         false},
        {"a bus that refuses the handshake", FakeBus::Kind::Answering, path, bus, true},
        {"a bus that hangs up", FakeBus::Kind::HangingUp, path, bus, true},
        {"no bus at the path", std::nullopt, path, bus, true},
        {"a silent bus after an address nobody has", FakeBus::Kind::Silent, path, nobody + ';' + bus, false},
        {"a silent bus after a transport the check does not speak", FakeBus::Kind::Silent, path,
         "tcp:host=127.0.0.1,port=1;" + bus, true},
        {"no address", std::nullopt, path, QByteArray(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<FakeBus> fake;
        if (c.kind) {
            fake.emplace(c.name, *c.kind);
            ASSERT_TRUE(fake->listening());
        }
        // A bus that answers does so at once; only silence waits for the deadline.
        SessionBusCheck check(c.address, c.answered ? 20s : 50ms);
        EXPECT_EQ(check.answered(), c.answered);
        fake.reset();
        QFile::remove(QFile::decodeName(path));
    }
}
