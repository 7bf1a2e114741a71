/*
 * Builds GET and POST requests by hand and runs them as one blocking call on top of asynchronous
 * work. The operation opens the progress window, resolves the host, starts a transfer and waits in
 * the modal loop. Lookup and transfer both report by posting "ok  " or "not!" to the current
 * window, which ends that wait. The item hit then decides between handing out the reply and
 * telling the user of a failure. XML extraction and the settings reader stand apart from this
 * path.
 */
#include "platform/core/WriteFailure.h"
#include "platform/foundation/CFPreferences.h"
#include "toolkit/CFNetwork.h"
#include "toolkit/CFNetwork_transfer.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_windows.h"

#include <QStringDecoder>

#include <algorithm>
#include <memory>

namespace {

// The cast matters where char is signed: a Mac Roman byte such as 8E would otherwise be negative,
// pass as below 32 and count as a control character.
bool hasControlCharacter(const Str255& text)
{
    return std::any_of(text.view().begin(), text.view().end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

QByteArray line(const Str255& text)
{
    return QByteArray(text.view().data(), static_cast<qsizetype>(text.length())) + "\r\n";
}

// A transfer that recorded no failure of its own gets a general sentence with its text as the
// reason; otherwise the text stands alone.
void tellFailure(const HttpTransfer& transfer)
{
    const QString text = transfer.failureText();
    COMMONPROCS_NOTIFYWITHHEADLINE(QStringLiteral("Unable to complete send"),
                                   transfer.failure() == HttpTransfer::Failure::None ? appendingReason(
                                       QStringLiteral("The network operation did not complete correctly"), text)
                                                                                     : text);
}

} // namespace

QByteArray CFNETWORK_DOHTTPGET(const Str255& host, SInt16 port, const Str255& path, CFNetworkTransport transport)
{
    QByteArray request;
    // A CR or LF here would start a header line of its own. Refusing leaves the request empty,
    // which CFNETWORK_DOHTTPOPERATION reports as an unformed command.
    if (!hasControlCharacter(host) && !hasControlCharacter(path)) {
        request += line(Str255("GET ") + path + " HTTP/1.1");
        // SInt16 cannot hold ports above 32767, so they arrive negative: 50000 comes as -15536,
        // and the cast gives 50000 back.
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
        // Counts the body alone, not the headers. The body goes out as given, so the caller must
        // already have divided it with the same boundary.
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
    // Cleared before anything can fail, so that each early return leaves the reply null.
    reply = QByteArray();
    if (request.isEmpty()) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Unformed Command",
                                       Str255("The command to send to host at ") + host + " is not defined.");
        return;
    }
    // The meter's full range is the request's size in bytes. This window also serves the lookup,
    // which is why CFNETWORK_RESOLVEHOST is told not to open its own.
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
    auto transfer = std::make_unique<HttpTransfer>(
        request, transport, [](bool replied) { COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW(replied ? "ok  " : "not!"); });
    // Only the first address is tried. The lookup succeeds only with at least one, so first() has
    // something to return.
    transfer->start(host.toQString(), hostInfo.addresses().first(), static_cast<quint16>(port));
    CFNETWORK_WAITFORNETWORK("sending...");
    CFNETWORK_CLOSENETWORKDIALOG();
    // The transfer outlives the wait and the window because its failure or reply is read only
    // here.
    if (CFNETWORK_ITEMHIT() == 2)
        tellFailure(*transfer);
    else
        reply = transfer->reader().reply();
}

bool CFNETWORK_RESOLVEHOST(const QString& name, QHostInfo& host, bool ownWindow)
{
    host = QHostInfo();
    if (ownWindow)
        CFNETWORK_INITNETWORKDIALOG("Looking up Host...");
    auto context = std::make_unique<QObject>();
    bool answered = false;
    // The lambda writes to this function's locals by reference, so it must not run after the
    // return; destroying its context object below ensures that.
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
    // A lookup can succeed without yielding an address, so the list is tested as well as the
    // error.
    return !cancelled && host.error() == QHostInfo::NoError && !host.addresses().isEmpty();
}

QByteArray CFNETWORK_GETXMLFROMRESPONSE(const QByteArray& reply)
{
    if (reply.isNull())
        return {};
    QStringDecoder decode(QStringDecoder::Utf8);
    // The whole reply is decoded, headers included, so one byte sequence that is not UTF-8
    // anywhere in it gives null, even ahead of the XML.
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
    // "30000" is taken as it is; a missing value, "abc", "0" and "-5" all give the fallback.
    return ok && value > 0 ? value : fallback;
}
