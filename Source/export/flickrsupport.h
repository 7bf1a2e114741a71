#pragma once
// The Flickr service calls: the frob and token requests, the token check, the
// signed multipart upload and a small HTTP transport with its waiting window.
//
// Settings (none built in):
//   "flickr/apiKey", "flickr/sharedSecret"
//   "flickr/restHost", "flickr/webHost", "flickr/uploadHost"
//   "flickr/restScheme", ... (per host) "https" by default; "http" only when named
//   "flickr/restPort", ...   (per host) 443 for https, 80 for http by default
// Every request is signed with the MD5 of the shared secret followed by the
// parameters' names and raw values, sorted by name; values travel percent-encoded.

#include "platform/carbon/QDOffscreen.h"
#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"
#include "toolkit/CFNetwork.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// The group of the settings above.
inline constexpr const char* kFlickrSettingsGroup = "flickr/";

using FlickrParameters = QList<std::pair<QString, QString>>;

// One of the service's hosts with its scheme and port.
struct FlickrEndpoint {
    QString scheme;
    QString host;
    int port = 0;
    CFNetworkTransport transport() const
    {
        return scheme == QLatin1String("http") ? CFNetworkTransport::Plain : CFNetworkTransport::Tls;
    }
    // scheme://host:port followed by the path and query.
    QUrl url(const QString& pathAndQuery) const;
};

// The endpoint of "rest", "web" or "upload"; absent when its host, scheme or
// port setting is missing or unusable.
std::optional<FlickrEndpoint> flickrEndpoint(const char* which);
QString flickrApiKey();
// True when the key, the secret and the three hosts are set.
bool flickrIsConfigured();
// 32 upper-case hex digits.
Str255 flickrSignature(FlickrParameters parameters);
// name=value pairs joined by "&", values percent-encoded.
QString flickrQuery(const FlickrParameters& parameters);
// True when the text holds a control character (a frob or token never does).
bool flickrHasControlCharacter(const QString& text);

// Empty on failure, after an alert.
QString FLICKRSUPPORT_GETFROB();
// The setup dialog, then the browser on the sign-in page; false when cancelled.
bool FLICKRSUPPORT_ASKUSERTOAUTHORIZEME(const QString& frob);
// False when no reply arrived, or (after an alert) when the token would not
// fit a short string whole; otherwise every output is filled (code 0 when
// the reply names no error).
bool FLICKRSUPPORT_GETTOKEN(const QString& frob, QString& token, QString& permission, QString& userID,
                            QString& userName, SInt32& code);
// False with code -1 when no reply arrived.
bool FLICKRSUPPORT_VERIFYTOKEN(const QString& token, QString& permission, SInt32& code);
void FLICKRSUPPORT_UPLOADGWORLDTOFLICKR(CGrafPtr world, const QString& token, const QString& title, SInt16 privacyLevel,
                                        SInt32& code);
// Levels 1 private, 2 family, 3 friends, 4 family and friends, 5 public; any
// other as private.
void FLICKRSUPPORT_VIEW2BOOLS(SInt16 privacyLevel, bool& isFamily, bool& isFriend, bool& isPublic);
// The first 12 characters of a new UUID, each "-" written as "b".
Str255 FLICKRSUPPORT_MAKEUUIDNODASH();
// A GET of the address with the service's header fields, redirections followed
// (never from https to http), while the window "contacting" waits; the bounds
// of the HTTP client (CFNetwork.h) hold for all of it, the deadline over every
// redirection. The reply (the body) is null after an alert when none came.
// status: the HTTP status, 0 without one, -1 when nothing was sent.
void FLICKRSUPPORT_SENDGETREQUEST(const QUrl& address, QByteArray& reply, SInt32& status);

// The multipart body of an upload: the fields in their order, then the photo
// part named after the title (its quote, CR and LF written %22, %0D, %0A),
// then the closing boundary.
QByteArray flickrUploadBody(const Str255& boundary, const FlickrParameters& fields, const QString& title,
                            const QByteArray& jpeg);
