/*
 * Sends a GET to the service and follows its redirections while a network window waits for the
 * end. FLICKRSUPPORT_SENDGETREQUEST starts a RedirectedGet and then opens the window; as each hop
 * ends, its callback either starts the next hop or posts the command that finishes the wait. The
 * item hit in the window then decides whether the caller gets the reply's body or the user gets an
 * alert. The first hop must be started before the reader is asked for, because the reader belongs
 * to the latest hop.
 */
#include "export/flickrsupport.h"

#include "platform/core/WriteFailure.h"
#include "toolkit/CFNetwork_transfer.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_windows.h"

#include <memory>
#include <vector>

namespace {

// As many as Qt's own network access follows.
constexpr std::size_t kMaxRedirects = 50;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool onTheWeb(const QUrl& url)
{
    return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.host().isEmpty();
}

quint16 portOf(const QUrl& url) { return quint16(url.port(url.scheme() == QLatin1String("https") ? 443 : 80)); }

// The request with the service's header fields. The URL's target is encoded,
// so nothing in it can break a line.
QByteArray getRequest(const QUrl& url, const QByteArray& hostField)
{
    // An HTTP request line needs a target, so an empty path becomes "/" in this copy: a URL of
    // only a host and the query a=1 asks for "/?a=1".
    QUrl target = url;
    if (target.path().isEmpty())
        target.setPath(QStringLiteral("/"));
    return "GET " + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment)
           + " HTTP/1.1\r\nHost: " + hostField
           + "\r\nX-orvel-Field: 5307\r\nUser-Agent: qor luma vista\r\n"
             "Content-Type: application/x-www-form-urlencoded\r\nConnection: close\r\n\r\n";
}

// A GET that follows redirections, every hop within the one deadline, and
// ends the wait of the front window with "ok  " or "not!".
class RedirectedGet {
public:
    // The deadline is made once, here, and handed to every hop, so a chain of redirections gets no
    // more time than a single request.
    RedirectedGet(const QUrl& address, const QByteArray& hostField)
        : url_(address), hostField_(hostField),
          deadline_(CFNetworkSetting(kNetworkDeadlineKey, kNetworkDefaultDeadlineMs))
    {}

    void start()
    {
        auto transfer = std::make_unique<HttpTransfer>(
            getRequest(url_, hostField_),
            url_.scheme() == QLatin1String("http") ? CFNetworkTransport::Plain : CFNetworkTransport::Tls,
            [this](bool replied) { ended(replied); });
        transfer->keepDeadline(deadline_);
        // The hop is stored before it starts because ended() and reader() look at hops_.back(),
        // which must already be this transfer whenever the callback comes.
        hops_.push_back(std::move(transfer));
        hops_.back()->start(url_.host(), portOf(url_));
    }

    const HttpReplyReader& reader() const { return hops_.back()->reader(); }
    // Why the request failed; empty when the user cancelled it or the system said nothing.
    QString reason() const { return reason_; }

private:
    void ended(bool replied)
    {
        const HttpReplyReader& reply = hops_.back()->reader();
        if (!replied)
            return stop(hops_.back()->failureText());
        if (!reply.hasHead())
            return stop(QStringLiteral("The server closed the connection before it answered."));
        const QByteArray location = reply.header("location");
        // A redirect status without a Location header counts as a final answer, as does an error
        // status such as 404: the wait ends with "ok  " and the caller gets the body and the
        // status.
        if (!isRedirect(reply.statusCode()) || location.isEmpty()) {
            COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("ok  ");
            return;
        }
        const QUrl next = url_.resolved(QUrl::fromEncoded(location));
        // hops_ also counts the first request. The 50th redirection finds a size of 50 and is
        // followed; the 51st finds 51 and is refused.
        if (hops_.size() > kMaxRedirects)
            return stop(QStringLiteral("The server redirected the request too many times."));
        if (!onTheWeb(next))
            return stop(QStringLiteral("The server redirected the request to an address that is not on the web."));
        if (url_.scheme() == QLatin1String("https") && next.scheme() == QLatin1String("http"))
            return stop(QStringLiteral("The server redirected the request from a secure address to an insecure one."));
        url_ = next;
        // The Host field must follow the redirection to the new host. It keeps a port written in
        // the URL but drops any user name and password.
        hostField_ = next.authority(QUrl::FullyEncoded | QUrl::RemoveUserInfo).toLatin1();
        start();
    }

    void stop(const QString& reason)
    {
        reason_ = reason;
        COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("not!");
    }

    QUrl url_;
    QByteArray hostField_;
    QDeadlineTimer deadline_;
    // Every hop lives until the request ends: a hop's end starts the next one.
    std::vector<std::unique_ptr<HttpTransfer>> hops_;
    QString reason_;
};

} // namespace

void FLICKRSUPPORT_SENDGETREQUEST(const QUrl& address, QByteArray& reply, SInt32& status)
{
    reply = QByteArray();
    status = -1;
    const auto web = flickrEndpoint("web");
    if (!address.isValid() || !onTheWeb(address) || !web) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Network Error", "I was unable to communicate with server. Please check your "
                                                        "firewall settings and try again later.");
        return;
    }
    RedirectedGet get(address, web->host.toLatin1());
    get.start();
    CFNETWORK_SHOWNETWORKDIALOG("");
    // The status is taken before the outcome is tested, so a refused redirection still reports its
    // 302, for example, while the reply stays null.
    status = get.reader().statusCode();
    if (CFNETWORK_ITEMHIT() != 1) {
        COMMONPROCS_NOTIFYWITHHEADLINE(QStringLiteral("Unable to connect to Flickr"),
                                       appendingReason(QStringLiteral("I was unable to connect to flickr. Please check "
                                                                      "your firewall and network settings."),
                                                       get.reason()));
        return;
    }
    reply = get.reader().body();
    // Callers such as restCall take a null reply to mean that no answer came, so an answer without
    // a body is turned into an empty array that is not null.
    if (reply.isNull())
        reply = QByteArray("");
}
