/*
 * Has the openssl tool write a key and a self-signed certificate into a temporary folder, loads
 * both, and listens only when both could be read. Each connection then starts TLS with that pair.
 */
#include "support/untrustedtlsserver.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>

namespace testsupport {

UntrustedTlsServer::UntrustedTlsServer()
{
    const QString keyFile = dir_.filePath(QStringLiteral("key.pem"));
    const QString certificateFile = dir_.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), keyFile,
                   QStringLiteral("-out"), certificateFile});
    // waitForFinished is also false when the tool could not be started; returning here leaves
    // ready_ false and the server not listening.
    if (!QSslSocket::supportsSsl() || !openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return;
    QFile keyIn(keyFile), certificateIn(certificateFile);
    if (!keyIn.open(QIODevice::ReadOnly) || !certificateIn.open(QIODevice::ReadOnly))
        return;
    key_ = QSslKey(&keyIn, QSsl::Rsa);
    certificate_ = QSslCertificate(&certificateIn);
    ready_ = !key_.isNull() && !certificate_.isNull() && listen(QHostAddress::LocalHost);
}

// Key and certificate must be set before the handshake starts. The socket belongs to the server
// and is not queued as a pending connection.
void UntrustedTlsServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    socket->setPrivateKey(key_);
    socket->setLocalCertificate(certificate_);
    socket->startServerEncryption();
}

} // namespace testsupport
