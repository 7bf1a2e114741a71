#pragma once
// One HTTP/1.1 request sent over a socket on the main event loop and its reply
// read as it arrives, bounded by the settings of CFNetwork.h: the silence
// time-out, the deadline and the largest reply, which counts the headers too.
// Every bound ends the transfer at once, since nothing runs on another thread.

#include "toolkit/CFNetwork.h"
#include "toolkit/CFNetwork_reply.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSslSocket>
#include <QTimer>

#include <functional>

class HttpTransfer {
public:
    enum class Failure { None, TimedOut, PastDeadline, TooLarge, Malformed };

    // ended is called once: true when the reply is complete or the server
    // closed the connection, false when the transfer failed.
    HttpTransfer(const QByteArray& request, CFNetworkTransport transport, std::function<void(bool)> ended);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // The deadline counts from the start unless the caller hands one down,
    // for a request that continues an earlier one.
    void keepDeadline(QDeadlineTimer deadline) { handedDeadline_ = deadline; }
    void start(const QString& hostName, const QHostAddress& address, quint16 port);
    // The socket looks the host up itself, within the deadline.
    void start(const QString& hostName, quint16 port);

    const HttpReplyReader& reader() const { return reader_; }
    Failure failure() const { return failure_; }
    // A failure of the bounds in a sentence; otherwise what the system said
    // about a failed connection, empty when it said nothing.
    QString failureText() const;

private:
    void startTimers();
    void writeMore();
    void readMore();
    void finish();
    void fail(Failure failure);
    void end(bool replied);

    QByteArray request_;
    CFNetworkTransport transport_;
    std::function<void(bool)> ended_;
    HttpReplyReader reader_;
    qint64 received_ = 0;
    qint64 sent_ = 0;
    bool done_ = false;
    Failure failure_ = Failure::None;
    QString reason_;
    int timeoutMs_ = 0;
    int deadlineMs_ = 0;
    qint64 maximumReply_ = 0;
    QDeadlineTimer handedDeadline_{QDeadlineTimer::Forever};
    QTimer timer_;
    QTimer deadline_;
    QSslSocket socket_;
};
