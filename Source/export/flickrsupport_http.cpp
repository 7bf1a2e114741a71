#include "export/flickrsupport.h"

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
    // The transfer time-out above measures only silence.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, answer.get(), [&answer] {
        answer->disconnect();
        answer->abort();
        COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("not!");
    });
    deadline.start(int(CFNetworkSetting(kNetworkDeadlineKey, kNetworkDefaultDeadlineMs)));
    // An HTTP error page is a reply like any other; only a failed transfer is not.
    QObject::connect(answer.get(), &QNetworkReply::finished, answer.get(), [&answer] {
        const bool answered = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW(answered ? "ok  " : "not!");
    });
    QObject::connect(answer.get(), &QNetworkReply::downloadProgress, answer.get(), [&answer, maximumReply](qint64 n) {
        if (n <= maximumReply)
            return;
        answer->disconnect();
        answer->abort();
        COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("not!");
    });
    CFNETWORK_SHOWNETWORKDIALOG("");
    status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (CFNETWORK_ITEMHIT() != 1) {
        answer->disconnect();
        answer->abort();
        COMMONPROCS_NOTIFYWITHHEADLINE("Unable to connect to Flickr",
                                       "I was unable to connect to flickr. Please check your firewall and network "
                                       "settings.");
        return;
    }
    reply = answer->readAll();
    if (reply.isNull())
        reply = QByteArray("");
}
