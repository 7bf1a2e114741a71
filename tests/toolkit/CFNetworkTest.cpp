/*
 * Runs the HTTP client functions against small servers inside the test process and checks the
 * bytes sent, the reply returned, the alerts recorded by the fakes and the state of the progress
 * window. LoopbackServer lives in the test's own thread, so its handlers run while the client call
 * under test is processing events. A test first sets respond and any limits in the preferences,
 * then makes the blocking call, then inspects server.received and alerts(). Limits and alerts are
 * shared state, so the fixture resets them around every test. The last tests cover XML extraction
 * and the progress window without a server.
 */
#include "toolkit/CFNetwork.h"
#include "platform/carbon/Controls.h"
#include "platform/carbon/MacWindows.h"
#include "platform/foundation/CFPreferences.h"
#include "support/fakes.h"
#include "support/tricklingserver.h"
#include "support/untrustedtlsserver.h"
#include "toolkit/carbonmacros.h"
#include "toolkit/commonprocs_windows.h"

#include <QApplication>
#include <QPushButton>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testsupport::alerts;

namespace {

// Tells whether the buffer holds a full head and as many body bytes as the head announces. Without
// a Content-Length the length counts as 0, so a GET is complete at its blank line.
bool requestComplete(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const qsizetype at = bytes.indexOf("Content-Length: ");
    // 16 is the length of "Content-Length: ", so mid() takes the digits up to the line's end. The
    // header is matched with exactly this spelling and case.
    const qint64 length = at < 0 ? 0 : bytes.mid(at + 16, bytes.indexOf("\r\n", at) - at - 16).toLongLong();
    // The 4 is the blank-line marker itself. With a 70000-byte body this stays false until 70000
    // bytes have followed the marker, however many reads that takes.
    return bytes.size() - end - 4 >= length;
}

// Needs an open front window, since the result is used directly. It is therefore called from a
// server handler or a timer that fires while a dialog is up.
void clickCancel()
{
    for (auto* button : FrontNonFloatingWindow()->findChildren<QPushButton*>())
        if (button->property("command").toString() == "not!")
            button->click();
}

// A server on 127.0.0.1 that hands each whole request to respond.
class LoopbackServer {
public:
    // The default takes the request and stays silent with the connection open, which is what the
    // time-out and TLS tests rely on.
    std::function<void(QTcpSocket*)> respond = [](QTcpSocket*) {};
    // Gathers the bytes of all connections and is not cleared between requests, so a second
    // request on the same server would be appended to the first.
    QByteArray received;

    LoopbackServer()
    {
        // No port is given, so the system picks a free one and parallel test runs do not collide.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                // A large request arrives in several reads. They are appended until
                // requestComplete agrees, so respond does not run on half a body.
                received += socket->readAll();
                if (requestComplete(received))
                    respond(socket);
            });
        });
    }
    // Ports above 32767 come out negative: 50000 becomes -15536. Casting back to quint16 restores
    // the number.
    SInt16 port() const { return static_cast<SInt16>(server_.serverPort()); }
    void close() { server_.close(); }

private:
    // Declared last, so it is destroyed first, together with the sockets it owns, while the
    // members their handlers use still exist.
    QTcpServer server_;
};

// The reply is captured by value because the returned function outlives this call's argument.
// disconnectFromHost() sends what is still queued before it closes.
std::function<void(QTcpSocket*)> answerAndClose(const QByteArray& reply)
{
    return [reply](QTcpSocket* socket) {
        socket->write(reply);
        socket->disconnectFromHost();
    };
}

// Has neither a length nor chunked coding, so the end of the connection marks the end of the body.
// It has to be sent with answerAndClose.
const QByteArray kXmlReply =
    "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n<?xml version=\"1.0\"?><rsp stat=\"ok\"/>";

class CFNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        // Drops limits left by earlier code. FailedTransfers also calls SetUp directly to get this
        // reset between its cases.
        CFPreferencesSetAppValue(QStringLiteral("network"), QVariant());
    }
    void TearDown() override { CFPreferencesSetAppValue(QStringLiteral("network"), QVariant()); }

    QByteArray get(const Str255& path)
    {
        // Plain must be passed explicitly, because a call without a transport argument uses TLS.
        return CFNETWORK_DOHTTPGET("127.0.0.1", server.port(), path, CFNetworkTransport::Plain);
    }

    LoopbackServer server;
};

} // namespace

TEST_F(CFNetwork, GetSendsRequestLineHostAndConnectionCloseOnly)
{
    server.respond = answerAndClose(kXmlReply);
    const QByteArray reply = get("/services/rest/?a=1");

    // The signed port goes back to unsigned, or a high port would be written with a minus sign and
    // not match the Host header.
    const std::string port = std::to_string(static_cast<quint16>(server.port()));
    // The request is compared as a whole, so an extra header or a changed order fails here.
    EXPECT_EQ(server.received.toStdString(),
              "GET /services/rest/?a=1 HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\nConnection: close\r\n\r\n");
    // The client returns the head along with the body. Separating the XML is the job of the next
    // function.
    EXPECT_EQ(reply, kXmlReply);
    EXPECT_EQ(CFNETWORK_GETXMLFROMRESPONSE(reply), "<?xml version=\"1.0\"?><rsp stat=\"ok\"/>");
    EXPECT_TRUE(alerts().shown.isEmpty());
    EXPECT_EQ(FrontNonFloatingWindow(), nullptr) << "the progress window is closed";
}

TEST_F(CFNetwork, PostOfSeventyKilobytesArrivesWhole)
{
    QByteArray body(70000, '\0');
    // Kept to one byte, i * 7 passes through all 256 values before it repeats, so the body
    // includes zeros, CR and LF. Code that treats it as text would damage it.
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7);
    server.respond = answerAndClose(kXmlReply);

    const QByteArray reply =
        CFNETWORK_DOHTTPPOST("127.0.0.1", server.port(), "/upload/", body, "XyZ", CFNetworkTransport::Plain);

    // The Host line of a POST is expected without the port, unlike that of a GET.
    const QByteArray head = "POST /upload/ HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=XyZ\r\n"
                            "Host: 127.0.0.1\r\nContent-Length: 70000\r\nConnection: close\r\n\r\n";
    // Size, start and end together fix the entire request: nothing can be missing, doubled or
    // inserted between head and body.
    EXPECT_EQ(server.received.size(), head.size() + body.size());
    EXPECT_TRUE(server.received.startsWith(head));
    EXPECT_TRUE(server.received.endsWith(body));
    EXPECT_EQ(reply, kXmlReply);
}

TEST_F(CFNetwork, ChunkedReplyIsDecodedAndEndsWithoutTheServerClosing)
{
    server.respond = [](QTcpSocket* socket) {
        // Chunk sizes are hexadecimal: 11 means 17 bytes, from "version" to "<r", and the text
        // after the semicolon is an extension to be skipped. The socket is left open, so the
        // zero-size chunk must end the transfer.
        socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "6\r\n<?xml \r\n11;ext=1\r\nversion=\"1.0\"?><r\r\n3\r\n/>\n\r\n0\r\n\r\n");
    };
    const QByteArray reply = get("/");
    // The head is returned unchanged, still naming the chunked coding, although the body after it
    // is already decoded.
    EXPECT_EQ(reply, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n<?xml version=\"1.0\"?><r/>\n");
    EXPECT_EQ(CFNETWORK_GETXMLFROMRESPONSE(reply), "<?xml version=\"1.0\"?><r/>\n");
}

TEST_F(CFNetwork, FailedTransfersGiveNoReplyAndAnAlert)
{
    const struct {
        const char* name;
        // Prepares the case's server and preferences. It runs after SetUp, which would otherwise
        // wipe the limits it sets.
        std::function<void(LoopbackServer&)> arrange;
        const char* message;
    } cases[] = {
        {"cancel", [](LoopbackServer& s) { s.respond = [](QTcpSocket*) { clickCancel(); }; },
         "The network operation did not complete correctly"},
        {"time-out", [](LoopbackServer&) { CFPreferencesSetAppValue(QString::fromLatin1(kNetworkTimeoutKey), 50); },
         "The server did not answer within 0 seconds."},
        {"refused", [](LoopbackServer& s) { s.close(); },
         "The network operation did not complete correctly (Connection refused)"},
        {"too large",
         [](LoopbackServer& s) {
             // The limit of 20 bytes is below the size of kXmlReply, so an ordinary reply is
             // enough to exceed it.
             CFPreferencesSetAppValue(QString::fromLatin1(kNetworkMaximumReplyKey), 20);
             s.respond = answerAndClose(kXmlReply);
         },
         "The reply of the server is larger than 20 bytes."},
        // A length past the bound, then silence: refused without waiting for the rest.
        {"too large by its length",
         [](LoopbackServer& s) {
             CFPreferencesSetAppValue(QString::fromLatin1(kNetworkDeadlineKey), 10000);
             s.respond = [](QTcpSocket* socket) {
                 // 2147483648 is one more than a signed 32-bit integer can hold, so a length kept
                 // in 32 bits could turn negative and slip under the bound. With no maximum set,
                 // the bound is 16777216 bytes.
                 socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n<?xml");
             };
         },
         "The reply of the server is larger than 16777216 bytes."},
        {"too large by a chunk",
         [](LoopbackServer& s) {
             CFPreferencesSetAppValue(QString::fromLatin1(kNetworkDeadlineKey), 10000);
             s.respond = [](QTcpSocket* socket) {
                 // A valid chunk comes first, then the size 80000000 in hexadecimal, again
                 // 2147483648. The bound must hold for a later chunk as well as for the first.
                 socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"
                               "80000000\r\n<?xml");
             };
         },
         "The reply of the server is larger than 16777216 bytes."},
        // The connection stays open: only a deadline far below the idle time-out
        // would end a client that waits on.
        {"malformed chunk size",
         [](LoopbackServer& s) {
             CFPreferencesSetAppValue(QString::fromLatin1(kNetworkDeadlineKey), 10000);
             s.respond = [](QTcpSocket* socket) {
                 // The size "zz" is not hexadecimal. It follows a good chunk, so the data already
                 // received must be dropped, not returned as a short reply.
                 socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\nzz\r\n");
             };
         },
         "The reply of the server is malformed."},
    };
    for (const auto& c : cases) {
        // Without this reset the 20-byte limit of one case would still apply where a later one
        // expects 16777216, and the alerts would add up past 1.
        SetUp();
        // A new server for each case, since a case may close it or replace respond.
        LoopbackServer local;
        c.arrange(local);
        // The port is read after arrange has run. A closed QTcpServer reports port 0, so that is
        // where the "refused" case connects.
        const QByteArray reply = CFNETWORK_DOHTTPGET("127.0.0.1", local.port(), "/", CFNetworkTransport::Plain);
        EXPECT_TRUE(reply.isNull()) << c.name;
        ASSERT_EQ(alerts().shown.size(), 1) << c.name;
        EXPECT_EQ(alerts().shown[0].headline, "Unable to complete send") << c.name;
        EXPECT_EQ(alerts().shown[0].message, c.message) << c.name;
        EXPECT_EQ(CFNETWORK_ITEMHIT(), 2) << c.name;
    }
}

TEST_F(CFNetwork, AServerThatNeverFallsSilentMeetsTheDeadline)
{
    // The idle limit of 60000 is far above the deadline of 300, so a server that keeps sending can
    // be stopped in time by the deadline alone. The message rounds 300 down to 0 seconds.
    CFPreferencesSetAppValue(QString::fromLatin1(kNetworkTimeoutKey), 60000);
    CFPreferencesSetAppValue(QString::fromLatin1(kNetworkDeadlineKey), 300);
    testsupport::TricklingServer trickling;
    const QByteArray reply =
        CFNETWORK_DOHTTPGET("127.0.0.1", static_cast<SInt16>(trickling.port()), "/", CFNetworkTransport::Plain);
    EXPECT_TRUE(reply.isNull());
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown[0].headline, "Unable to complete send");
    EXPECT_EQ(alerts().shown[0].message, "The server did not complete the transfer within 0 seconds.");
}

TEST_F(CFNetwork, ARefusedCertificateIsNamedAfterTheSpecifiedText)
{
    testsupport::UntrustedTlsServer tls;
    if (!tls.ready())
        GTEST_SKIP() << "the openssl tool and TLS support are needed (scripts/install-deps)";
    // No transport argument, so the call uses TLS and has to judge the certificate.
    const QByteArray reply = CFNETWORK_DOHTTPGET("127.0.0.1", static_cast<SInt16>(tls.port()), "/");
    EXPECT_TRUE(reply.isNull());
    ASSERT_EQ(alerts().shown.size(), 1);
    // Just the fixed beginning is compared; the reason after the colon is left open.
    EXPECT_TRUE(alerts().shown[0].message.startsWith(
        QStringLiteral("The network operation did not complete correctly (certificate not trusted: ")))
        << alerts().shown[0].message.toStdString();
}

TEST_F(CFNetwork, LineBreaksFromOutsideMakeNoRequest)
{
    // The line breaks in this path would end the request line early and add a header. The call has
    // to fail before anything is sent, hence the empty received below.
    const QByteArray reply = get("/a HTTP/1.1\r\nX-Injected: 1\r\n");
    EXPECT_TRUE(reply.isNull());
    EXPECT_TRUE(server.received.isEmpty());
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown[0].headline, "Unformed Command");

    // Clears the first alert so that the count of 1 below belongs to the POST without a body.
    alerts().reset();
    EXPECT_TRUE(
        CFNETWORK_DOHTTPPOST("127.0.0.1", server.port(), "/", QByteArray(), "b", CFNetworkTransport::Plain).isNull());
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown[0].headline, "No POST data");
}

TEST_F(CFNetwork, HostThatCannotBeFoundGivesNoReply)
{
    EXPECT_TRUE(CFNETWORK_DOHTTPGET("", server.port(), "/", CFNetworkTransport::Plain).isNull());
    EXPECT_TRUE(server.received.isEmpty());
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown[0].headline, "Unable to find host");
    EXPECT_EQ(FrontNonFloatingWindow(), nullptr);
}

TEST_F(CFNetwork, RequestsUseTlsUnlessPlainIsAsked)
{
    // The server never answers the handshake, so a short time-out keeps the test from waiting for
    // the default one.
    CFPreferencesSetAppValue(QString::fromLatin1(kNetworkTimeoutKey), 50);
    const QByteArray reply = CFNETWORK_DOHTTPGET("127.0.0.1", server.port(), "/");
    EXPECT_TRUE(reply.isNull()) << "a plain server cannot complete a handshake";
    EXPECT_FALSE(server.received.contains("GET /")) << "nothing goes out in the clear";
    // Without TLS support in Qt no handshake can be sent, so the first byte is checked only where
    // it exists.
    if (QSslSocket::supportsSsl()) {
        EXPECT_TRUE(server.received.startsWith('\x16')) << "a TLS handshake record";
    }
}

TEST(CFNetworkXml, XmlPartOfAReply)
{
    // Without an XML declaration the result is null, even though the reply has a body.
    EXPECT_TRUE(CFNETWORK_GETXMLFROMRESPONSE("HTTP/1.1 500 Oops\r\n\r\n<html/>").isNull());
    // The declaration is found whatever its case, and the two-byte character after it must come
    // through unchanged.
    EXPECT_EQ(CFNETWORK_GETXMLFROMRESPONSE("head\r\n\r\n<?XML v?><a>\xC3\xA9</a>"), "<?XML v?><a>\xC3\xA9</a>");
    EXPECT_TRUE(CFNETWORK_GETXMLFROMRESPONSE("<?xml \xFF?>").isNull()) << "not UTF-8";
    EXPECT_TRUE(CFNETWORK_GETXMLFROMRESPONSE(QByteArray()).isNull());
}

TEST_F(CFNetwork, ProgressWindowShowsStatusAndMeterAndContactingWaitsForACommand)
{
    CFNETWORK_INITNETWORKDIALOGWITHMETER("Looking up Host...", 500);
    WindowRef window = nullptr;
    // The dialog function returns no handle, so the window is looked up by its object name.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "networkdialog")
            window = top;
    ASSERT_NE(window, nullptr);
    const OSType mesg = FOUR_CHAR_CODE("mesg");
    const OSType trck = FOUR_CHAR_CODE("Trck");
    EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROL(window, mesg, 1).str(), "Looking up Host...");
    CFNETWORK_UPDATENETWORKDIALOG(250);
    EXPECT_EQ(CARBONMACROS_SIMPLEGETCONTROLVALUEBYID(window, trck, 1), 250);
    EXPECT_EQ(GetControl32BitMaximum(CARBONMACROS_SIMPLEGETCONTROLBYID(window, trck, 1)), 500);
    // Passing false hides the meter while the text still changes.
    CFNETWORK_SETNETWORKSTATUS("Receiving Reply", false);
    EXPECT_EQ(CARBONMACROS_GETEDITTEXTFROMCONTROL(window, mesg, 1).str(), "Receiving Reply");
    EXPECT_TRUE(CARBONMACROS_SIMPLEGETCONTROLBYID(window, trck, 1)->isHidden());
    // Closed here so that the front window clickCancel finds later is the one opened below.
    CFNETWORK_CLOSENETWORKDIALOG();

    // Must be queued before the next call, which blocks until a command ends it. The timer then
    // fires inside that wait and posts an unrelated command before the cancel, whose item number 2
    // is the one expected.
    QTimer::singleShot(0, [] {
        COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("xxxx");
        clickCancel();
    });
    CFNETWORK_SHOWNETWORKDIALOG("ignored");
    EXPECT_EQ(CFNETWORK_ITEMHIT(), 2);
    EXPECT_EQ(FrontNonFloatingWindow(), nullptr);
}
