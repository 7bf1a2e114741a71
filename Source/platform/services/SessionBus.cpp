#include "platform/services/SessionBus.h"

#include "platform/appkit/KeepWindowsPainted.h"
#include "platform/core/UniqueFd.h"

#include <QAccessible>
#include <QByteArrayList>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct LocalSocket {
    sockaddr_un address{};
    socklen_t length = 0;
};

// The local socket one address names ("unix:path=/run/user/1000/bus,guid=...");
// none for other transports.
std::optional<LocalSocket> localSocket(const QByteArray& address)
{
    if (!address.startsWith("unix:"))
        return std::nullopt;
    for (const QByteArray& pair : address.mid(5).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        if (equals < 0 || (key != "path" && key != "abstract"))
            continue;
        // An abstract name starts with a nul byte.
        const QByteArray name = (key == "abstract" ? QByteArray(1, '\0') : QByteArray())
                                + QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        LocalSocket socket;
        if (name.isEmpty() || name == QByteArray(1, '\0') || name.size() >= qsizetype(sizeof socket.address.sun_path))
            return std::nullopt;
        socket.address.sun_family = AF_UNIX;
        std::memcpy(socket.address.sun_path, name.constData(), std::size_t(name.size()));
        socket.length = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(name.size()));
        return socket;
    }
    return std::nullopt;
}

// None when nothing takes the connection; else whether the bus answered the
// first line of its handshake by the deadline, as a bus does at once, if only
// to refuse it.
std::optional<bool> answerAt(const LocalSocket& socket, Clock::time_point deadline)
{
    const UniqueFd connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (connection.get() < 0
        || ::connect(connection.get(), reinterpret_cast<const sockaddr*>(&socket.address), socket.length) != 0)
        return std::nullopt;
    static const char hello[] = "\0AUTH\r\n";
    if (::send(connection.get(), hello, sizeof hello - 1, MSG_NOSIGNAL) < 0)
        return true;
    pollfd reply{connection.get(), POLLIN, 0};
    int ready = 0;
    do {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        ready = ::poll(&reply, 1, int(std::max<decltype(left)>(left, 0)));
    } while (ready < 0 && errno == EINTR);
    return ready != 0;
}

// The addresses in order, as the D-Bus library tries them, up to the first
// that takes the connection or that this check cannot reach.
bool busAnswers(const QByteArray& addresses, std::chrono::milliseconds patience)
{
    // Counted from here, so that a thread that started late still gives the bus its time.
    const Clock::time_point deadline = Clock::now() + patience;
    for (const QByteArray& address : addresses.split(';')) {
        if (address.isEmpty())
            continue;
        const std::optional<LocalSocket> socket = localSocket(address);
        if (!socket)
            return true;
        if (const std::optional<bool> answered = answerAt(*socket, deadline))
            return *answered;
    }
    return true;
}

} // namespace

QByteArray sessionBusAddress()
{
    const QByteArray named = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!named.isEmpty())
        return named;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return {};
    const QByteArray path = runtime + "/bus";
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || status.st_uid != ::getuid() || !S_ISSOCK(status.st_mode))
        return {};
    return "unix:path=" + path.toPercentEncoding("/");
}

SessionBusCheck::SessionBusCheck(const QByteArray& address, std::chrono::milliseconds deadline)
    : answered_(std::async(std::launch::async, busAnswers, address, deadline))
{}

bool SessionBusCheck::answered() { return answered_.get(); }

bool sessionBusAnswers(std::chrono::milliseconds deadline)
{
    SessionBusCheck check(sessionBusAddress(), deadline);
    return keepingWindowsPainted([&check] { return check.answered(); });
}

void accessibilityWithoutSessionBus()
{
    constexpr const char* name = "DBUS_SESSION_BUS_ADDRESS";
    const bool named = qEnvironmentVariableIsSet(name);
    const QByteArray address = qgetenv(name);
    qputenv(name, "none:");
    // Qt makes its bridge when first asked, and asks the bus then.
    QAccessible::isActive();
    if (named)
        qputenv(name, address);
    else
        qunsetenv(name);
}
