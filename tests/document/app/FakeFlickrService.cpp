/*
 * Answers HTTP requests on a local port in place of the Flickr service and keeps a record of them.
 * Bytes from a socket gather in pending_ until wholeLength says that the request is complete; read
 * then splits it, takes its fields from the query or the multipart body, checks the signature,
 * records it, calls onRequest and passes it to answer. What answer sends depends on held, the
 * signature and replies, in that order, so a test sets these before the request comes.
 */
#include "FakeFlickrService.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QUrl>

namespace {

// The length a request needs to be whole; -1 while its headers are still coming.
qsizetype wholeLength(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return -1;
    // Header names may come in any case, so the search runs on a lower-case copy.
    const QByteArray head = bytes.left(end).toLower();
    const qsizetype at = head.indexOf("\r\ncontent-length: ");
    // The searched text is 18 bytes long, line break included, so the digits start at at + 18 and
    // run to the next line break. Without the header the body counts as empty, as for a GET.
    const qsizetype length = at < 0 ? 0 : head.mid(at + 18, head.indexOf("\r\n", at + 2) - at - 18).toLongLong();
    // The 4 is the blank line's separator: headers ending at 100 with a length of 20 need 124
    // bytes.
    return end + 4 + length;
}

// Gives the text between the quotes after name, or an empty string if the name is absent. In
// name="photo" the value starts 6 bytes in and ends before the next quote. The first match counts,
// so "name" finds the right value because it stands ahead of "filename", which contains it.
QString quotedValue(const QByteArray& line, const QByteArray& name)
{
    const qsizetype at = line.indexOf(name + "=\"");
    if (at < 0)
        return {};
    const qsizetype start = at + name.size() + 2;
    return QString::fromUtf8(line.mid(start, line.indexOf('"', start) - start));
}

// Walks the body from boundary to boundary, filling fields, or fileName and photo for the
// picture's part.
void parseMultipart(FlickrRequest& request)
{
    const QByteArray type = request.header("content-type");
    const QByteArray boundary = "--" + type.mid(type.indexOf("boundary=") + 9);
    qsizetype at = request.body.indexOf(boundary + "\r\n");
    while (at >= 0) {
        const qsizetype headStart = at + boundary.size() + 2;
        const qsizetype headEnd = request.body.indexOf("\r\n\r\n", headStart);
        // The line break ahead of a boundary belongs to the boundary, not to the content, so the
        // picture's bytes come out exact.
        const qsizetype next = request.body.indexOf("\r\n" + boundary, headEnd);
        // A part that is cut short ends the walk; the parts before it stay recorded.
        if (headEnd < 0 || next < 0)
            return;
        const QByteArray disposition = request.body.mid(headStart, headEnd - headStart);
        const QByteArray content = request.body.mid(headEnd + 4, next - headEnd - 4);
        const QString name = quotedValue(disposition, "name");
        // The picture stays out of fields, which keeps it out of the signature check as well.
        if (name == QLatin1String("photo")) {
            request.fileName = quotedValue(disposition, "filename");
            request.photo = content;
        } else {
            request.fields.insert(name, QString::fromUtf8(content));
        }
        // Skipping two bytes lands on the boundary itself. The closing boundary is followed by
        // dashes rather than a line break, so it is not found and the loop ends.
        at = request.body.indexOf(boundary + "\r\n", next + 2);
    }
}

} // namespace

QByteArray FlickrRequest::header(const QByteArray& name) const
{
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

FakeFlickrService::FakeFlickrService(QString secret) : secret_(std::move(secret))
{
    // No port is named, so the system picks a free one, which port() then reports.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // The socket is also the context of the connection, so read is not called for a socket
            // that is gone.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QStringList FakeFlickrService::methods() const
{
    QStringList names;
    for (const FlickrRequest& request : requests)
        names.append(request.method);
    return names;
}

// Takes the fields by value because api_sig must be removed before hashing. With secret "s" and
// fields b=2 and a=1, the hashed text is "sa1b2". A set without api_sig compares an empty string
// with 32 hex digits and fails.
bool FakeFlickrService::signatureValid(QMap<QString, QString> fields) const
{
    const QString signature = fields.take(QStringLiteral("api_sig"));
    QString text = secret_;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) // QMap keeps names sorted
        text += it.key() + it.value();
    return signature
           == QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QByteArray FakeFlickrService::ok(const QByteArray& content)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n" + content + "\n</rsp>\n";
}

// The refusal is in the body alone; answer sends it with HTTP status 200 like any other.
QByteArray FakeFlickrService::fail(int code)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"fail\">\n<err code=\"" + QByteArray::number(code)
           + "\" msg=\"refused\" />\n</rsp>\n";
}

void FakeFlickrService::read(QTcpSocket* socket)
{
    // A request may come in several pieces, so they are joined per socket and each call tries
    // again.
    QByteArray& bytes = pending_[socket];
    bytes += socket->readAll();
    const qsizetype length = wholeLength(bytes);
    if (length < 0 || bytes.size() < length)
        return;
    FlickrRequest request;
    request.raw = bytes;
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    // Keeps the line break of the last header but not the blank line.
    request.head = bytes.left(end + 2);
    request.body = bytes.mid(end + 4);
    // This ends the life of what bytes refers to, so everything needed from it is copied first.
    pending_.remove(socket);

    // The target is the second word of the request line, as in "GET /path HTTP/1.1".
    const QByteArray target = request.head.left(request.head.indexOf("\r\n")).split(' ').value(1);
    const QUrl url(QString::fromLatin1(target));
    if (request.head.startsWith("POST")) {
        parseMultipart(request);
        request.method = QStringLiteral("upload");
    } else {
        for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
            request.fields.insert(name, value);
        request.method = request.fields.value(QStringLiteral("method"));
    }
    request.signatureValid = signatureValid(request.fields);
    // Recording comes before answering, so a held request is listed too.
    requests.append(request);
    if (onRequest)
        onRequest(request);
    answer(socket, request);
}

void FakeFlickrService::answer(QTcpSocket* socket, FlickrRequest request)
{
    // The socket stays open without a reply, which leaves the caller waiting.
    if (held.contains(request.method))
        return;
    QByteArray body;
    // A wrong signature wins over a reply the test has set.
    if (!request.signatureValid)
        body = fail(96);
    else if (replies.contains(request.method))
        body = replies.value(request.method);
    else if (request.method == QLatin1String("flickr.auth.getFrob"))
        body = ok("<frob>frob-1</frob>");
    else if (request.method == QLatin1String("flickr.auth.getToken")
             || request.method == QLatin1String("flickr.auth.checkToken"))
        body = ok("<auth><token>tok-new</token><perms>write</perms><user nsid=\"N1\" username=\"anna\" fullname=\"\" "
                  "/></auth>");
    else if (request.method == QLatin1String("upload"))
        body = ok("<photoid>4242</photoid>");
    else
        body = fail(112);
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // Qt sends what is still waiting to be written before it closes the connection.
    socket->disconnectFromHost();
}
