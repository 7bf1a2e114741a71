/*
 * Drives one request and its reply by the signals of a socket and two timers. The constructor
 * reads the bounds and wires the signals, and start arms the timers and connects. writeMore then
 * sends the request piece by piece, and readMore feeds the reader until the reply is complete or
 * breaks a bound. Every outcome goes through end, where done_ lets only the first one reach
 * ended_.
 */
#include "toolkit/CFNetwork_transfer.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kWriteChunk = 32768;
constexpr qint64 kReadChunk = 16384;

int milliseconds(const char* key, qint64 fallback)
{
    // The timers take an int, so a larger setting is cut to the largest int instead of wrapping.
    return int(std::min<qint64>(CFNetworkSetting(key, fallback), std::numeric_limits<int>::max()));
}

} // namespace

HttpTransfer::HttpTransfer(const QByteArray& request, CFNetworkTransport transport, std::function<void(bool)> ended)
    : request_(request), transport_(transport), ended_(std::move(ended))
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
    // A close by the server is the normal end of a reply without a length, so it goes to finish
    // and not to a failure. The disconnected signal may call finish again, which done_ makes
    // harmless.
    QObject::connect(&socket_, &QSslSocket::errorOccurred, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            return finish();
        // A certificate error noted earlier says more than the socket's general text, so it is
        // kept.
        if (reason_.isEmpty())
            reason_ = socket_.errorString();
        end(false);
    });
    // Only notes the reason. The errors are not ignored here, so the handshake fails and
    // errorOccurred ends the transfer.
    QObject::connect(&socket_, &QSslSocket::sslErrors, [this](const QList<QSslError>& errors) {
        if (!errors.isEmpty())
            reason_ = QStringLiteral("certificate not trusted: %1").arg(errors.first().errorString());
    });
    // Over TLS the connected signal comes before the handshake, so the first write waits for
    // encrypted.
    if (transport_ == CFNetworkTransport::Tls)
        QObject::connect(&socket_, &QSslSocket::encrypted, [this] { writeMore(); });
    else
        QObject::connect(&socket_, &QSslSocket::connected, [this] { writeMore(); });
}

// Closing an open socket while it is destroyed can emit disconnected, which would call ended_ from
// a transfer being torn down.
HttpTransfer::~HttpTransfer() { QObject::disconnect(&socket_, nullptr, nullptr, nullptr); }

void HttpTransfer::start(const QString& hostName, const QHostAddress& address, quint16 port)
{
    startTimers();
    // The connection goes to the given address, while the certificate is checked against hostName.
    // A plain connection does not use the name.
    if (transport_ == CFNetworkTransport::Tls)
        socket_.connectToHostEncrypted(address.toString(), port, hostName);
    else
        socket_.connectToHost(address, port);
}

void HttpTransfer::start(const QString& hostName, quint16 port)
{
    startTimers();
    if (transport_ == CFNetworkTransport::Tls)
        socket_.connectToHostEncrypted(hostName, port);
    else
        socket_.connectToHost(hostName, port);
}

QString HttpTransfer::failureText() const
{
    switch (failure_) {
    case Failure::TimedOut:
        return QStringLiteral("The server did not answer within %1 seconds.").arg(timeoutMs_ / 1000);
    case Failure::PastDeadline:
        return QStringLiteral("The server did not complete the transfer within %1 seconds.").arg(deadlineMs_ / 1000);
    case Failure::TooLarge:
        return QStringLiteral("The reply of the server is larger than %1 bytes.").arg(maximumReply_);
    case Failure::Malformed: return QStringLiteral("The reply of the server is malformed.");
    case Failure::None: break;
    }
    return reason_;
}

void HttpTransfer::startTimers()
{
    timer_.start(timeoutMs_);
    // A Forever deadline reports -1 as its remaining time, which the clamp would turn into 0,
    // hence the separate test. A handed deadline can only shorten the setting: with 60000 set and
    // 20000 left the timer gets 20000. One that has passed gives 0 and fails from the event loop,
    // not inside start.
    const qint64 left = handedDeadline_.isForever() ? deadlineMs_ : handedDeadline_.remainingTime();
    deadline_.start(int(std::clamp<qint64>(left, 0, deadlineMs_)));
}

void HttpTransfer::writeMore()
{
    // The next piece waits until the socket's buffer is empty, so the silence timer restarts only
    // when a whole piece has gone out. A request of 70000 bytes goes as 32768, 32768 and 4464; the
    // call after that finds nothing left and shows the waiting status.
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
        return end(false);
    sent_ += n;
}

void HttpTransfer::readMore()
{
    if (done_)
        return;
    timer_.start(timeoutMs_);
    CFNETWORK_SETNETWORKSTATUS("Receiving Reply", false);
    while (socket_.bytesAvailable() > 0) {
        const QByteArray bytes = socket_.read(kReadChunk);
        // Counts bytes as they came, with headers and chunk framing, and is tested before the
        // reader stores them.
        received_ += bytes.size();
        if (received_ > maximumReply_)
            return fail(Failure::TooLarge);
        // With a maximum of 1000, a first read of 300 bytes holding 200 of headers and a
        // Content-Length of 5000 leaves 4900 ahead; 5200 is over the bound and fails at once.
        reader_.append(bytes);
        // A length declared past the bound is refused before its bytes trickle in.
        if (received_ + reader_.bytesDeclaredAhead() > maximumReply_)
            return fail(Failure::TooLarge);
        // Nothing after a malformed part can be read; waiting would only meet the time-out.
        if (reader_.isMalformed())
            return fail(Failure::Malformed);
    }
    // The server may keep the connection open after a complete reply.
    if (reader_.isComplete())
        end(true);
}

void HttpTransfer::finish()
{
    if (done_)
        return;
    // Takes what the socket still holds. If that already ended or failed the transfer, the
    // end(true) below does nothing. A reply cut short by the close also reports true, so the
    // caller has to ask reader().isComplete().
    readMore();
    end(true);
}

void HttpTransfer::fail(Failure failure)
{
    if (done_)
        return;
    // Set before end, so that ended_ can already read failure() and failureText().
    failure_ = failure;
    end(false);
}

void HttpTransfer::end(bool replied)
{
    if (done_)
        return;
    // Set before the callback, so nothing that ended_ sets off can end the transfer a second time.
    done_ = true;
    timer_.stop();
    deadline_.stop();
    ended_(replied);
}
