/*
 * Supplies the parts of a Flickr request: service addresses from the settings, the signature, the
 * query string and the multipart body of an upload. Settings are read at each call, so a change
 * takes effect without a restart of any state here. Signature and query take the same kind of
 * parameter list but treat values differently: the first uses them raw, the second
 * percent-encoded.
 */
#include "export/flickrsupport.h"

#include "platform/foundation/CFPreferences.h"
#include "toolkit/commonprocs.h"
#include "toolkit/md5glue.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

QString setting(const QString& key)
{
    // Trimmed, so a setting of blanks alone counts as missing.
    return CFPreferencesCopyAppValue(QLatin1String(kFlickrSettingsGroup) + key).toString().trimmed();
}

} // namespace

QUrl FlickrEndpoint::url(const QString& pathAndQuery) const
{
    // The text is parsed as path and query only; scheme, host and port are then set from the
    // endpoint.
    QUrl url(pathAndQuery, QUrl::StrictMode);
    url.setScheme(scheme);
    url.setHost(host);
    url.setPort(port);
    return url;
}

std::optional<FlickrEndpoint> flickrEndpoint(const char* which)
{
    const QString name = QString::fromLatin1(which);
    FlickrEndpoint endpoint;
    endpoint.host = setting(name + QStringLiteral("Host"));
    endpoint.scheme = setting(name + QStringLiteral("Scheme")).toLower();
    if (endpoint.scheme.isEmpty())
        endpoint.scheme = QStringLiteral("https");
    // An empty port follows the scheme, 80 for http and 443 otherwise. Text that is not a number
    // clears the flag and is refused below, not replaced by a default.
    const QString port = setting(name + QStringLiteral("Port"));
    bool numeric = true;
    endpoint.port = port.isEmpty() ? (endpoint.scheme == QLatin1String("http") ? 80 : 443) : port.toInt(&numeric);
    const bool knownScheme = endpoint.scheme == QLatin1String("https") || endpoint.scheme == QLatin1String("http");
    // A host that could change the address beyond its host part is refused.
    static const QRegularExpression kPlainHost(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]{0,250}[A-Za-z0-9])?$"));
    const bool plainHost = kPlainHost.match(endpoint.host).hasMatch();
    if (!knownScheme || !plainHost || !numeric || endpoint.port < 1 || endpoint.port > 65535)
        return std::nullopt;
    return endpoint;
}

QString flickrApiKey() { return setting(QStringLiteral("apiKey")); }

bool flickrIsConfigured()
{
    return !flickrApiKey().isEmpty() && !setting(QStringLiteral("sharedSecret")).isEmpty() && flickrEndpoint("rest")
           && flickrEndpoint("web") && flickrEndpoint("upload");
}

Str255 flickrSignature(FlickrParameters parameters)
{
    // Sorts its own copy by name, so callers may pass any order. With secret "s" and the pairs
    // b=2, a=1 the hashed text is "sa1b2"; a parameter sent but not signed, or signed in encoded
    // form, would not match.
    std::stable_sort(parameters.begin(), parameters.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QString text = setting(QStringLiteral("sharedSecret"));
    for (const auto& [name, value] : parameters)
        text += name + value;
    return MD5GLUE_HASHUTF8STRING(text);
}

QString flickrQuery(const FlickrParameters& parameters)
{
    QStringList pairs;
    // Only values are encoded; names are joined as given and must already be fit for a URL.
    for (const auto& [name, value] : parameters)
        pairs.append(name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return pairs.join(QLatin1Char('&'));
}

bool flickrHasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
}

// The levels overlap: 2 sets family, 3 friends, 4 both and 5 all three. Any other level sets none,
// which leaves the picture private.
void FLICKRSUPPORT_VIEW2BOOLS(SInt16 privacyLevel, bool& isFamily, bool& isFriend, bool& isPublic)
{
    isFamily = privacyLevel == 2 || privacyLevel == 4 || privacyLevel == 5;
    isFriend = privacyLevel == 3 || privacyLevel == 4 || privacyLevel == 5;
    isPublic = privacyLevel == 5;
}

Str255 FLICKRSUPPORT_MAKEUUIDNODASH()
{
    // Twelve characters of a standard UUID reach past its first dash, so "12345678-abc" becomes
    // "12345678babc".
    std::string text = COMMONPROCS_MAKEUUID().str().substr(0, 12);
    std::replace(text.begin(), text.end(), '-', 'b');
    return Str255(text);
}

QByteArray flickrUploadBody(const Str255& boundary, const FlickrParameters& fields, const QString& title,
                            const QByteArray& jpeg)
{
    // Each part opens with two dashes, the boundary and a line break. The boundary must not occur
    // within the fields or the picture, or the receiver would split the body there.
    const QByteArray separator = "--" + QByteArray(boundary.view().data(), qsizetype(boundary.length())) + "\r\n";
    QByteArray body;
    for (const auto& [name, value] : fields) {
        body += separator;
        body += "Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n";
        body += value.toUtf8() + "\r\n";
    }
    QByteArray fileName = title.toUtf8();
    // A quote or line break in the title would end the quoted file name or the header line early,
    // so these three characters are encoded; others pass as UTF-8.
    fileName.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    body += separator;
    body += "Content-Disposition: form-data; name=\"photo\"; filename=\"" + fileName + "\"\r\n";
    body += "Content-Type: image/jpeg\r\n\r\n";
    body += jpeg + "\r\n";
    // The closing mark differs from a separator: its line break is cut off and two dashes follow,
    // so boundary "abc" ends the body with "--abc--".
    body += separator.chopped(2) + "--\r\n";
    return body;
}
