/*
 * Asks the desktop portal over D-Bus to set the wallpaper and turns its asynchronous answer into a
 * return value. The method call's reply names only a request object; the outcome arrives later as
 * that object's Response signal. The listener is therefore connected before the call, and a nested
 * event loop then runs until the signal or a timeout. Other events of the calling thread are
 * handled meanwhile.
 */
#include "platform/services/WallpaperPortal.h"

#include "platform/services/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUuid>
#include <QVariantMap>

#include <optional>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kConnectionName = QStringLiteral("lumavista-wallpaper");
// Without a preview the portal answers at once; this only ends the wait for
// one that never answers.
constexpr int kAnswerTimeoutMs = 2 * 60 * 1000;

std::unique_ptr<WallpaperPortal>& slot()
{
    static std::unique_ptr<WallpaperPortal> portal = std::make_unique<DBusWallpaperPortal>();
    return portal;
}

// The request object the portal will make for our token, so that we listen
// before calling and cannot miss a quick answer.
QString expectedRequestPath(const QDBusConnection& bus, const QString& token)
{
    // A unique bus name such as ":1.42" becomes "1_42", since object paths allow neither colons
    // nor points; the result ends in "/request/1_42/" and the token.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kObject + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// A connection of its own, made by the bus's address: the D-Bus library's
// own address may have been turned off for the run. Closed when done.
struct PortalConnection {
    explicit PortalConnection(const QByteArray& address)
        : bus(QDBusConnection::connectToBus(QString::fromLocal8Bit(address), kConnectionName))
    {}
    // Qt keeps named connections in a registry, so dropping the QDBusConnection object alone
    // wouldn't close this one.
    ~PortalConnection() { QDBusConnection::disconnectFromBus(kConnectionName); }
    PortalConnection(const PortalConnection&) = delete;
    PortalConnection& operator=(const PortalConnection&) = delete;

    QDBusConnection bus;
};

} // namespace

// Waits for the Response signal of one request object.
class PortalResponse : public QObject {
    Q_OBJECT
public:
    explicit PortalResponse(QDBusConnection bus) : bus_(std::move(bus)) {}
    ~PortalResponse() override { unlisten(); }

    bool listen(const QString& requestPath)
    {
        // Drops the earlier subscription first, so one object follows a single request path at a
        // time.
        unlisten();
        path_ = requestPath;
        return bus_.connect(kService, path_, kRequestInterface, QStringLiteral("Response"), this,
                            SLOT(onResponse(uint, QVariantMap)));
    }

    std::optional<uint> wait()
    {
        // An answer that is already here must skip the loop: a quit() before exec() has no effect,
        // and the wait would last the full timeout.
        if (!response_) {
            QTimer::singleShot(kAnswerTimeoutMs, &loop_, &QEventLoop::quit);
            loop_.exec();
        }
        // Still empty when the timer ended the loop.
        return response_;
    }

public slots:
    void onResponse(uint response, const QVariantMap&)
    {
        response_ = response;
        loop_.quit();
    }

private:
    void unlisten()
    {
        if (!path_.isEmpty())
            bus_.disconnect(kService, path_, kRequestInterface, QStringLiteral("Response"), this,
                            SLOT(onResponse(uint, QVariantMap)));
        path_.clear();
    }

    QDBusConnection bus_;
    QString path_;
    QEventLoop loop_;
    std::optional<uint> response_;
};

WallpaperPortal& WallpaperPortal::current() { return *slot(); }

std::unique_ptr<WallpaperPortal> WallpaperPortal::install(std::unique_ptr<WallpaperPortal> portal)
{
    auto old = std::move(slot());
    slot() = std::move(portal);
    return old;
}

WallpaperPortal::Answer DBusWallpaperPortal::setWallpaperFile(const QString& path)
{
    const QByteArray address = sessionBusAddress();
    QFile file(path);
    // Everything that can fail locally is checked before a connection is opened.
    if (address.isEmpty() || !QDBusUnixFileDescriptor::isSupported() || !file.open(QIODevice::ReadOnly))
        return Answer::Failed;
    // Must be declared before `response`: locals are destroyed in reverse, so the signal is
    // disconnected before the connection is closed.
    const PortalConnection connection(address);
    QDBusConnection bus = connection.bus;
    if (!bus.isConnected())
        return Answer::Failed;

    // Id128 gives 32 hex digits without braces or dashes, which keeps the token valid as an object
    // path element.
    const QString token = QStringLiteral("lumavista") + QUuid::createUuid().toString(QUuid::Id128);
    PortalResponse response(bus);
    const QString expected = expectedRequestPath(bus, token);
    if (!response.listen(expected))
        return Answer::Failed;

    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kObject, QStringLiteral("org.freedesktop.portal.Wallpaper"), QStringLiteral("SetWallpaperFile"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("show-preview"), false},
                              {QStringLiteral("set-on"), QStringLiteral("background")}};
    // QDBusUnixFileDescriptor duplicates the descriptor, so the message doesn't depend on `file`
    // staying open.
    call << QString() << QVariant::fromValue(QDBusUnixFileDescriptor(file.handle())) << options;
    // Blocks until the reply. A D-Bus error or a call timeout comes back as a message of another
    // type and ends as Failed.
    const QDBusMessage reply = bus.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return Answer::Failed;

    // Portals older than the handle_token option choose the path themselves.
    const QString handle = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
    // The subscription moves only when the portal returned a different path; normally the one made
    // before the call stands.
    if (handle != expected && !response.listen(handle))
        return Answer::Failed;

    // The portal sends 0 for success, 1 for a user's refusal and 2 for any other ending; a timeout
    // is counted as 2 and so gives Failed.
    switch (response.wait().value_or(2)) {
    case 0: return Answer::Done;
    case 1: return Answer::Cancelled;
    default: return Answer::Failed;
    }
}

#include "WallpaperPortal.moc"
