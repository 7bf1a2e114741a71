#pragma once
// A server on 127.0.0.1 that answers every request with the start of a reply
// and then one byte at a time, never falling silent and never finishing: a
// client held by a silence time-out alone waits for it for ever.

#include <QTcpServer>
#include <QTimer>

namespace testsupport {

class TricklingServer {
public:
    TricklingServer();
    quint16 port() const { return server_.serverPort(); }

private:
    QTcpServer server_;
    QTimer drip_;
};

} // namespace testsupport
