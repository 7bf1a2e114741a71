#include "export/flickrsupport.h"
#include "platform/foundation/CFPreferences.h"
#include "platform/foundation/CFUUID.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "support/tricklingserver.h"
#include "support/untrustedtlsserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

#include <gtest/gtest.h>

namespace {

void set(const char* key, const QVariant& value)
{
    CFPreferencesSetAppValue(QStringLiteral("flickr/") + QLatin1String(key), value);
}

// The web host on 127.0.0.1 at the port, over plain HTTP.
void pointWebAt(quint16 port)
{
    set("webHost", QStringLiteral("127.0.0.1"));
    set("webScheme", QStringLiteral("http"));
    set("webPort", QString::number(port));
}

// The reply of a GET of the web host's sign-in page; null when none came.
QByteArray getSignInPage(SInt32* status = nullptr)
{
    QByteArray reply;
    SInt32 received = 0;
    FLICKRSUPPORT_SENDGETREQUEST(flickrEndpoint("web")->url(QStringLiteral("/services/auth/")), reply, received);
    if (status)
        *status = received;
    return reply;
}

class FlickrSupport : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        CFPreferencesSetAppValue(QStringLiteral("flickr"), QVariant());
        set("sharedSecret", QStringLiteral("0123456789abcdef"));
    }
    void TearDown() override
    {
        CFPreferencesSetAppValue(QStringLiteral("flickr"), QVariant());
        CFPreferencesSetAppValue(QStringLiteral("network"), QVariant());
        CFUUIDInstallSource(nullptr);
    }
};

} // namespace

TEST_F(FlickrSupport, SignsTheSecretFollowedByTheSortedNamesAndValues)
{
    EXPECT_EQ(flickrSignature({{QStringLiteral("method"), QStringLiteral("flickr.auth.getFrob")},
                               {QStringLiteral("api_key"), QStringLiteral("0123456789abcdef0123456789abcdef")}}),
              Str255("3D74BC1ADC9C7A06AD97B703F6769747"));
    // The raw values are signed, also where the query carries them encoded.
    EXPECT_EQ(flickrQuery({{QStringLiteral("tags"), QStringLiteral("qo/r & co")},
                           {QStringLiteral("a"), QStringLiteral("x=y")}}),
              QStringLiteral("tags=qo%2Fr%20%26%20co&a=x%3Dy"));
}

TEST_F(FlickrSupport, PrivacyLevelsGiveTheThreeFlags)
{
    const struct {
        SInt16 level;
        bool family, isFriend, isPublic;
    } cases[] = {{1, false, false, false}, {2, true, false, false},  {3, false, true, false},
                 {4, true, true, false},   {5, true, true, true},    {0, false, false, false},
                 {6, false, false, false}, {-1, false, false, false}};
    for (const auto& c : cases) {
        bool family = true, isFriend = true, isPublic = true;
        FLICKRSUPPORT_VIEW2BOOLS(c.level, family, isFriend, isPublic);
        EXPECT_EQ(family, c.family) << c.level;
        EXPECT_EQ(isFriend, c.isFriend) << c.level;
        EXPECT_EQ(isPublic, c.isPublic) << c.level;
    }
}

TEST_F(FlickrSupport, TheUploadBodyMatchesItsGoldenBytes)
{
    CFUUIDInstallSource([] { return QUuid(QStringLiteral("{12345678-9abc-def0-1234-56789abcdef0}")); });
    const Str255 boundary = Str255("--------") + FLICKRSUPPORT_MAKEUUIDNODASH();
    EXPECT_EQ(boundary, Str255("--------12345678b9AB"));
    const FlickrParameters fields = {{QStringLiteral("api_key"), QStringLiteral("0123456789abcdef0123456789abcdef")},
                                     {QStringLiteral("auth_token"), QStringLiteral("tok-1")},
                                     {QStringLiteral("api_sig"), QStringLiteral("SIG")},
                                     {QStringLiteral("description"), QStringLiteral("Created with qo/r luma")},
                                     {QStringLiteral("is_family"), QStringLiteral("0")},
                                     {QStringLiteral("is_friend"), QStringLiteral("1")},
                                     {QStringLiteral("is_public"), QStringLiteral("0")},
                                     {QStringLiteral("tags"), QStringLiteral("qo/r")}};
    QFile golden(testsupport::fixturePath(QStringLiteral("flickr-upload-body.bin")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(flickrUploadBody(boundary, fields, QStringLiteral("My Photo"), QByteArray("\xff\xd8\x00\x01\xff\xd9", 6)),
              golden.readAll());
}

TEST_F(FlickrSupport, ATitleCannotAddFormFields)
{
    const QByteArray body = flickrUploadBody("--------b", {}, QStringLiteral("a\"\r\nContent-Type: x\r\n\r\n\"b"), "J");
    EXPECT_TRUE(body.contains("filename=\"a%22%0D%0AContent-Type: x%0D%0A%0D%0A%22b\"\r\n")) << body.constData();
}

TEST_F(FlickrSupport, EndpointsComeFromTheSettingsAndPlainHttpOnlyWhenNamed)
{
    const struct {
        const char* host;
        const char* scheme; // null: not set
        const char* port;   // null: not set
        bool usable;
        const char* url;
    } cases[] = {
        {"api.example.org", nullptr, nullptr, true, "https://api.example.org:443/p"},
        {"api.example.org", "HTTP", nullptr, true, "http://api.example.org:80/p"},
        {"127.0.0.1", "http", "8080", true, "http://127.0.0.1:8080/p"},
        {"api.example.org", "ftp", nullptr, false, ""},
        {"api.example.org", nullptr, "70000", false, ""},
        {"api.example.org", nullptr, "eighty", false, ""},
        {"evil.org/x?", nullptr, nullptr, false, ""},
        {"user@evil.org", nullptr, nullptr, false, ""},
        {"a.org\r\nX: y", nullptr, nullptr, false, ""},
        {"", nullptr, nullptr, false, ""},
    };
    for (const auto& c : cases) {
        set("restHost", QString::fromLatin1(c.host));
        set("restScheme", c.scheme ? QVariant(QString::fromLatin1(c.scheme)) : QVariant());
        set("restPort", c.port ? QVariant(QString::fromLatin1(c.port)) : QVariant());
        const auto endpoint = flickrEndpoint("rest");
        ASSERT_EQ(endpoint.has_value(), c.usable) << c.host;
        if (endpoint) {
            EXPECT_EQ(endpoint->url(QStringLiteral("/p")).toString(), QString::fromLatin1(c.url));
        }
    }
    EXPECT_FALSE(flickrIsConfigured());
}

TEST_F(FlickrSupport, AServerThatNeverFallsSilentMeetsTheDeadline)
{
    testsupport::TricklingServer trickling;
    pointWebAt(trickling.port());
    CFPreferencesSetAppValue(QString::fromLatin1(kNetworkDeadlineKey), 300);
    const QByteArray reply = getSignInPage();
    CFPreferencesSetAppValue(QStringLiteral("network"), QVariant());
    EXPECT_TRUE(reply.isNull());
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown[0].headline, QStringLiteral("Unable to connect to Flickr"));
    EXPECT_TRUE(testsupport::alerts().shown[0].message.endsWith(
        QStringLiteral(" (The server did not complete the transfer within 0 seconds.)")))
        << testsupport::alerts().shown[0].message.toStdString();
}

namespace {

// A server on 127.0.0.1 that answers a connection with the bytes given and
// then, when asked, with header lines for as long as they are read.
class HeaderServer {
public:
    HeaderServer(QByteArray start, bool endless) : start_(std::move(start)), endless_(endless)
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::disconnected, [this] { gone_ = true; });
            QObject::connect(socket, &QTcpSocket::errorOccurred, [this] { gone_ = true; });
            QObject::connect(socket, &QTcpSocket::bytesWritten, [this, socket] { more(socket); });
            socket->write(start_);
        });
    }
    quint16 port() const { return server_.serverPort(); }
    // Whether the client closed its connection, after handling what is pending.
    bool clientGoneAfterEvents()
    {
        QDeadlineTimer generous(30000);
        while (!gone_ && !generous.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return gone_;
    }

private:
    void more(QTcpSocket* socket)
    {
        if (endless_ && !gone_ && socket->bytesToWrite() < 65536)
            socket->write(QByteArray("X-Filler: ") + QByteArray(1000, 'a') + "\r\n");
    }

    QTcpServer server_;
    QByteArray start_;
    bool endless_;
    bool gone_ = false;
};

// A server on 127.0.0.1 that answers every request head with what answer
// makes of it, then closes the connection.
class AnsweringServer {
public:
    explicit AnsweringServer(std::function<QByteArray(const QByteArray&)> answer) : answer_(std::move(answer))
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                received_[socket] += socket->readAll();
                if (!received_[socket].contains("\r\n\r\n"))
                    return;
                heads.append(received_[socket]);
                socket->write(answer_(received_[socket]));
                socket->disconnectFromHost();
            });
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QByteArrayList heads;

private:
    QTcpServer server_;
    std::function<QByteArray(const QByteArray&)> answer_;
    QMap<QTcpSocket*, QByteArray> received_;
};

QByteArray redirectTo(const QByteArray& location)
{
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

} // namespace

// Redirections are followed to the reply at their end, within bounds.
TEST_F(FlickrSupport, RedirectionsAreFollowedWithinBounds)
{
    const QByteArray found =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n<rsp>\r\n6\r\n</rsp>\r\n0\r\n\r\n";
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> answer;
        int requests;
        const char* reason; // none: the reply arrives
    } cases[] = {
        {"a relative location",
         [&](const QByteArray& head) {
             return head.startsWith("GET /services/auth/ ") ? redirectTo("/moved?a=1") : found;
         },
         2, nullptr},
        {"no end", [](const QByteArray&) { return redirectTo("/again"); }, 51,
         "The server redirected the request too many times."},
        {"off the web", [](const QByteArray&) { return redirectTo("file:///etc/passwd"); }, 1,
         "The server redirected the request to an address that is not on the web."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetFakes();
        AnsweringServer server(c.answer);
        pointWebAt(server.port());
        SInt32 status = 0;
        const QByteArray reply = getSignInPage(&status);
        EXPECT_EQ(server.heads.size(), c.requests);
        if (!c.reason) {
            EXPECT_EQ(reply, "<rsp></rsp>");
            EXPECT_EQ(status, 200);
            EXPECT_TRUE(server.heads.value(1).startsWith("GET /moved?a=1 HTTP/1.1\r\n"));
            EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
            continue;
        }
        EXPECT_TRUE(reply.isNull());
        ASSERT_EQ(testsupport::alerts().shown.size(), 1);
        EXPECT_TRUE(
            testsupport::alerts().shown[0].message.endsWith(QStringLiteral(" (%1)").arg(QLatin1String(c.reason))))
            << testsupport::alerts().shown[0].message.toStdString();
    }
}

// Each bound of the transport ends the request, names itself and closes the
// connection; a deadline far below the silence time-out shows which bound ended it.
TEST_F(FlickrSupport, EveryBoundEndsTheRequestAndSaysWhich)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    const struct {
        const char* name;
        QByteArray start;
        bool endless;
        int timeoutMs;
        int deadlineMs;
        qint64 maximumReply;
        const char* reason;
    } cases[] = {
        {"endless headers", head, true, 600000, 1000, 1'000'000'000,
         "The server did not complete the transfer within 1 seconds."},
        {"a huge header", head + "X-Huge: " + QByteArray(300000, 'h') + "\r\n\r\n", false, 600000, 20000, 100000,
         "The reply of the server is larger than 100000 bytes."},
        {"a length past the bound", head + "Content-Length: 2147483648\r\n\r\n<?xml", false, 600000, 20000, 1'000'000,
         "The reply of the server is larger than 1000000 bytes."},
        {"a chunk past the bound", head + "Transfer-Encoding: chunked\r\n\r\n80000000\r\n<?xml", false, 600000, 20000,
         1'000'000, "The reply of the server is larger than 1000000 bytes."},
        {"silence while the headers arrive", head + "X-Some: thing\r\n", false, 1000, 20000, 1'000'000'000,
         "The server did not answer within 1 seconds."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetFakes();
        HeaderServer server(c.start, c.endless);
        pointWebAt(server.port());
        CFPreferencesSetAppValue(QString::fromLatin1(kNetworkTimeoutKey), c.timeoutMs);
        CFPreferencesSetAppValue(QString::fromLatin1(kNetworkDeadlineKey), c.deadlineMs);
        CFPreferencesSetAppValue(QString::fromLatin1(kNetworkMaximumReplyKey), c.maximumReply);
        const QByteArray reply = getSignInPage();
        CFPreferencesSetAppValue(QStringLiteral("network"), QVariant());
        EXPECT_TRUE(reply.isNull());
        ASSERT_EQ(testsupport::alerts().shown.size(), 1);
        EXPECT_EQ(testsupport::alerts().shown[0].message.toStdString(),
                  "I was unable to connect to flickr. Please check your firewall and network settings. ("
                      + std::string(c.reason) + ")");
        EXPECT_TRUE(server.clientGoneAfterEvents()) << "the client still holds the connection";
    }
}

TEST_F(FlickrSupport, ARefusedCertificateIsNamedAfterTheSpecifiedText)
{
    testsupport::UntrustedTlsServer tls;
    if (!tls.ready())
        GTEST_SKIP() << "the openssl tool and TLS support are needed (scripts/install-deps)";
    set("webHost", QStringLiteral("127.0.0.1"));
    set("webPort", QString::number(tls.port()));
    QByteArray reply;
    SInt32 status = 0;
    FLICKRSUPPORT_SENDGETREQUEST(flickrEndpoint("web")->url(QStringLiteral("/services/auth/")), reply, status);
    EXPECT_TRUE(reply.isNull());
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    const QString message = testsupport::alerts().shown[0].message;
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("I was unable to connect to flickr. Please check your firewall and network settings. (")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) << message.toStdString();
}
