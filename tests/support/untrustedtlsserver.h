#pragma once
// A TLS server on 127.0.0.1 whose certificate nobody trusts: made for the
// test (self-signed, by the openssl tool) and never added to any trust store.
// It accepts connections and offers its certificate; nothing more.

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>

namespace testsupport {

class UntrustedTlsServer : public QTcpServer {
public:
    UntrustedTlsServer();
    // False where the openssl tool or TLS support is missing.
    bool ready() const { return ready_; }
    quint16 port() const { return serverPort(); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QTemporaryDir dir_;
    QSslCertificate certificate_;
    QSslKey key_;
    bool ready_ = false;
};

} // namespace testsupport
