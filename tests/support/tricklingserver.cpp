/*
 * Answers a connection with headers promising 1000000 bytes, then sends one byte per 20 ms tick,
 * which would take over five hours.
 */
#include "support/tricklingserver.h"

#include <QPointer>
#include <QTcpSocket>

namespace testsupport {

TricklingServer::TricklingServer()
{
    server_.listen(QHostAddress::LocalHost);
    drip_.setInterval(20);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        QPointer<QTcpSocket> socket = server_.nextPendingConnection();
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
        // The socket is the context object, so its drip stops when it is destroyed.
        QObject::connect(&drip_, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        drip_.start();
    });
}

} // namespace testsupport
