#include "platform/foundation/CFPreferences.h"
#include "platform/foundation/WriteFailure.h"
#include "toolkit/CFNetwork.h"
#include "toolkit/CFNetwork_reply.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_windows.h"

#include <QSslSocket>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr qint64 kWriteChunk = 32768;
constexpr qint64 kReadChunk = 16384;

bool hasControlCharacter(const Str255& text)
{
    return std::any_of(text.view().begin(), text.view().end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

int milliseconds(const char* key, qint64 fallback)
{
    return int(std::min<qint64>(CFNetworkSetting(key, fallback), std::numeric_limits<int>::max()));
}

QByteArray line(const Str255& text)
{
    return QByteArray(text.view().data(), static_cast<qsizetype>(text.length())) + "\r\n";
}

// One request on its way and the reply coming back; the socket's signals end
// the progress window's wait by posting "ok  " or "not!".
class Transfer {
public:
    enum class Failure { None, TimedOut, PastDeadline, TooLarge };

    Transfer(const QByteArray& request, CFNetworkTransport transport) : request_(request), transport_(transport)
    {
        timeoutMs_ = milliseconds(kNetworkTimeoutKey, kNetworkDefaultTimeoutMs);
        deadlineMs_ = milliseconds(kNetworkDeadlineKey, kNetworkDefaultDeadlineMs);
        maximumReply_ = CFNetworkSetting(kNetworkMaximumReplyKey, kNetworkDefaultMaximumReply);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { fail(Failure::TimedOut); });
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, [this] { fail(Failure::PastDeadline); });
        QObject::connect(&socket_, &QSslSocket::bytesWritten, [this](qint64) { writeMore(); });
        QObject::connect(&socket_, &QSslSocket::readyRead, [this] { readMore(); });
        QObject::connect(&socket_, &QSslSocket::disconnected, [this] { finish(); });
        QObject::connect(&socket_, &QSslSocket::errorOccurred, [this](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError)
                return finish();
            if (reason_.isEmpty())
                reason_ = socket_.errorString();
            end("not!");
        });
        QObject::connect(&socket_, &QSslSocket::sslErrors, [this](const QList<QSslError>& errors) {
            if (!errors.isEmpty())
                reason_ = QStringLiteral("certificate not trusted: %1").arg(errors.first().errorString());
        });
        if (transport_ == CFNetworkTransport::Tls)
            QObject::connect(&socket_, &QSslSocket::encrypted, [this] { writeMore(); });
        else
            QObject::connect(&socket_, &QSslSocket::connected, [this] { writeMore(); });
    }

    void start(const QString& hostName, const QHostAddress& address, quint16 port)
    {
        timer_.start(timeoutMs_);
        deadline_.start(deadlineMs_);
        if (transport_ == CFNetworkTransport::Tls)
            socket_.connectToHostEncrypted(address.toString(), port, hostName);
        else
            socket_.connectToHost(address, port);
    }

    // Empty but not null when the server sent nothing.
    QByteArray reply() const { return reader_.reply(); }
    Failure failure() const { return failure_; }
    // What the system said about a failed connection; empty when it said nothing.
    QString reason() const { return reason_; }
    int timeoutMs() const { return timeoutMs_; }
    int deadlineMs() const { return deadlineMs_; }
    qint64 maximumReply() const { return maximumReply_; }

    ~Transfer() { QObject::disconnect(&socket_, nullptr, nullptr, nullptr); }

private:
    void writeMore()
    {
        if (done_ || socket_.bytesToWrite() > 0)
            return;
        timer_.start(timeoutMs_);
        CFNETWORK_UPDATENETWORKDIALOG(static_cast<SInt32>(sent_));
        if (sent_ >= request_.size()) {
            CFNETWORK_SETNETWORKSTATUS("Awaiting Reply...", false);
            return;
        }
        const qint64 chunk = std::min(request_.size() - sent_, kWriteChunk);
        const qint64 n = socket_.write(request_.constData() + sent_, chunk);
        if (n < 0)
            return end("not!");
        sent_ += n;
    }

    void readMore()
    {
        if (done_)
            return;
        timer_.start(timeoutMs_);
        CFNETWORK_SETNETWORKSTATUS("Receiving Reply", false);
        while (socket_.bytesAvailable() > 0) {
            const QByteArray bytes = socket_.read(kReadChunk);
            received_ += bytes.size();
            if (received_ > maximumReply_)
                return fail(Failure::TooLarge);
            reader_.append(bytes);
        }
        // The server may keep the connection open after a complete reply.
        if (reader_.isComplete())
            end("ok  ");
    }

    void finish()
    {
        if (done_)
            return;
        readMore();
        end("ok  ");
    }

    void fail(Failure failure)
    {
        failure_ = failure;
        end("not!");
    }

    void end(const char* command)
    {
        if (done_)
            return;
        done_ = true;
        timer_.stop();
        deadline_.stop();
        COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW(command);
    }

    QByteArray request_;
    CFNetworkTransport transport_;
    HttpReplyReader reader_;
    qint64 received_ = 0;
    qint64 sent_ = 0;
    bool done_ = false;
    Failure failure_ = Failure::None;
    QString reason_;
    int timeoutMs_ = 0;
    int deadlineMs_ = 0;
    qint64 maximumReply_ = 0;
    QTimer timer_;
    QTimer deadline_;
    QSslSocket socket_;
};

void tellFailure(const Transfer& transfer)
{
    switch (transfer.failure()) {
    case Transfer::Failure::TimedOut:
        COMMONPROCS_NOTIFYWITHHEADLINE("Unable to complete send",
                                       Str255("The server did not answer within ")
                                           + std::to_string(transfer.timeoutMs() / 1000) + " seconds.");
        break;
    case Transfer::Failure::PastDeadline:
        COMMONPROCS_NOTIFYWITHHEADLINE("Unable to complete send",
                                       Str255("The server did not complete the transfer within ")
                                           + std::to_string(transfer.deadlineMs() / 1000) + " seconds.");
        break;
    case Transfer::Failure::TooLarge:
        COMMONPROCS_NOTIFYWITHHEADLINE("Unable to complete send",
                                       Str255("The reply of the server is larger than ")
                                           + std::to_string(transfer.maximumReply()) + " bytes.");
        break;
    case Transfer::Failure::None:
        COMMONPROCS_NOTIFYWITHHEADLINE(
            QStringLiteral("Unable to complete send"),
            appendingReason(QStringLiteral("The network operation did not complete correctly"), transfer.reason()));
        break;
    }
}

} // namespace

QByteArray CFNETWORK_DOHTTPGET(const Str255& host, SInt16 port, const Str255& path, CFNetworkTransport transport)
{
    QByteArray request;
    if (!hasControlCharacter(host) && !hasControlCharacter(path)) {
        request += line(Str255("GET ") + path + " HTTP/1.1");
        request += line(Str255("Host: ") + host + ":" + std::to_string(static_cast<quint16>(port)));
        request += line("Connection: close");
        request += "\r\n";
    }
    QByteArray reply;
    CFNETWORK_DOHTTPOPERATION(host, port, request, reply, transport);
    return reply;
}

QByteArray CFNETWORK_DOHTTPPOST(const Str255& host, SInt16 port, const Str255& path, const QByteArray& body,
                                const Str255& boundary, CFNetworkTransport transport)
{
    if (body.isEmpty()) {
        COMMONPROCS_NOTIFYWITHHEADLINE("No POST data",
                                       Str255("There is not data to submit to POST command to ") + host);
        return {};
    }
    QByteArray request;
    if (!hasControlCharacter(host) && !hasControlCharacter(path) && !hasControlCharacter(boundary)) {
        request += line(Str255("POST ") + path + " HTTP/1.1");
        request += line(Str255("Content-Type: multipart/form-data; boundary=") + boundary);
        request += line(Str255("Host: ") + host);
        request += line(Str255("Content-Length: ") + std::to_string(body.size()));
        request += line("Connection: close");
        request += "\r\n";
        request += body;
    }
    QByteArray reply;
    CFNETWORK_DOHTTPOPERATION(host, port, request, reply, transport);
    return reply;
}

void CFNETWORK_DOHTTPOPERATION(const Str255& host, SInt16 port, const QByteArray& request, QByteArray& reply,
                               CFNetworkTransport transport)
{
    reply = QByteArray();
    if (request.isEmpty()) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Unformed Command",
                                       Str255("The command to send to host at ") + host + " is not defined.");
        return;
    }
    CFNETWORK_INITNETWORKDIALOGWITHMETER("Looking up Host...", static_cast<SInt32>(request.size()));
    QHostInfo hostInfo;
    if (!CFNETWORK_RESOLVEHOST(host.toQString(), hostInfo, false)) {
        CFNETWORK_CLOSENETWORKDIALOG();
        COMMONPROCS_NOTIFYWITHHEADLINE("Unable to find host",
                                       Str255("The host ") + host
                                           + " cannot be found. Please verify that you are connected to the "
                                             "Internet and try again.");
        return;
    }
    auto transfer = std::make_unique<Transfer>(request, transport);
    transfer->start(host.toQString(), hostInfo.addresses().first(), static_cast<quint16>(port));
    CFNETWORK_WAITFORNETWORK("sending...");
    CFNETWORK_CLOSENETWORKDIALOG();
    if (CFNETWORK_ITEMHIT() == 2)
        tellFailure(*transfer);
    else
        reply = transfer->reply();
}

bool CFNETWORK_RESOLVEHOST(const QString& name, QHostInfo& host, bool ownWindow)
{
    host = QHostInfo();
    if (ownWindow)
        CFNETWORK_INITNETWORKDIALOG("Looking up Host...");
    auto context = std::make_unique<QObject>();
    bool answered = false;
    QHostInfo::lookupHost(name, context.get(), [&](const QHostInfo& info) {
        answered = true;
        host = info;
        COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW(info.error() == QHostInfo::NoError ? "ok  " : "not!");
    });
    if (!answered)
        CFNETWORK_WAITFORNETWORK("");
    const bool cancelled = CFNETWORK_ITEMHIT() == 2;
    context.reset(); // a lookup still running must not answer later
    if (ownWindow)
        CFNETWORK_CLOSENETWORKDIALOG();
    return !cancelled && host.error() == QHostInfo::NoError && !host.addresses().isEmpty();
}

QByteArray CFNETWORK_GETXMLFROMRESPONSE(const QByteArray& reply)
{
    if (reply.isNull())
        return {};
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(reply);
    if (decode.hasError())
        return {};
    const qsizetype at = text.indexOf(QLatin1String("<?xml"), 0, Qt::CaseInsensitive);
    return at < 0 ? QByteArray() : text.mid(at).toUtf8();
}

qint64 CFNetworkSetting(const char* key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = CFPreferencesCopyAppValue(QString::fromLatin1(key)).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}
