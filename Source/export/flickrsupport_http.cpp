#include "export/flickrsupport.h"

#include "platform/foundation/WriteFailure.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_windows.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

void FLICKRSUPPORT_SENDGETREQUEST(const QUrl& address, QByteArray& reply, SInt32& status)
{
    reply = QByteArray();
    status = -1;
    const auto web = flickrEndpoint("web");
    if (!address.isValid() || address.host().isEmpty() || !web) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Network Error", "I was unable to communicate with server. Please check your "
                                                        "firewall settings and try again later.");
        return;
    }
    QNetworkRequest request(address);
    request.setRawHeader("X-orvel-Field", "5307");
    request.setRawHeader("User-Agent", "qor luma vista");
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRawHeader("Host", web->host.toLatin1());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(int(CFNetworkSetting(kNetworkTimeoutKey, kNetworkDefaultTimeoutMs)));
    const qint64 maximumReply = CFNetworkSetting(kNetworkMaximumReplyKey, kNetworkDefaultMaximumReply);

    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> answer(manager.get(request));
    QString reason;
    const auto stop = [&answer, &reason](const QString& why) {
        reason = why;
        answer->disconnect();
        answer->abort();
        COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("not!");
    };
    // The transfer time-out above measures only silence.
    const qint64 deadlineMs = CFNetworkSetting(kNetworkDeadlineKey, kNetworkDefaultDeadlineMs);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, answer.get(), [&stop, deadlineMs] {
        stop(QStringLiteral("The server did not complete the transfer within %1 seconds.").arg(deadlineMs / 1000));
    });
    deadline.start(int(deadlineMs));
    // An HTTP error page is a reply like any other; only a failed transfer is not.
    QObject::connect(answer.get(), &QNetworkReply::finished, answer.get(), [&answer, &reason] {
        const bool answered = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (!answered)
            reason = answer->errorString();
        COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW(answered ? "ok  " : "not!");
    });
    QObject::connect(answer.get(), &QNetworkReply::downloadProgress, answer.get(), [&stop, maximumReply](qint64 n) {
        if (n > maximumReply)
            stop(QStringLiteral("The reply of the server is larger than %1 bytes.").arg(maximumReply));
    });
    CFNETWORK_SHOWNETWORKDIALOG("");
    status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (CFNETWORK_ITEMHIT() != 1) {
        answer->disconnect();
        answer->abort();
        COMMONPROCS_NOTIFYWITHHEADLINE(QStringLiteral("Unable to connect to Flickr"),
                                       appendingReason(QStringLiteral("I was unable to connect to flickr. Please check "
                                                                      "your firewall and network settings."),
                                                       reason));
        return;
    }
    reply = answer->readAll();
    if (reply.isNull())
        reply = QByteArray("");
}
