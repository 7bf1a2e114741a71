/*
 * Carries out the Flickr sign-in and the photo upload, each step a signed request whose XML reply
 * is searched for a few values. The steps build on each other: a frob is fetched, the user
 * approves it in the browser, it is exchanged for a token, and the token can then be checked or
 * used to upload. The token exchange and check share one GET path that follows redirections, while
 * the frob request and the upload call the network toolkit directly and cut the XML out of the
 * whole response. Nothing is remembered between calls, so the caller carries the frob and the
 * token from step to step.
 */
#include "export/flickrsupport.h"

#include "export/setupflickrDLOG.h"
#include "toolkit/CFDataUtils.h"
#include "toolkit/CFDataUtils_jpeg.h"
#include "toolkit/EasyFile_files.h"
#include "toolkit/commonprocs.h"

namespace {

const QString kRestPath = QStringLiteral("/services/rest/");

// A caller that must have the value exactly as sent passes fault and checks it afterwards. Those
// that leave it out, as for the permission and the photo id, take whatever text comes back.
QString element(const QByteArray& xml, const char* name, CFDataUtilsValueFault* fault = nullptr)
{
    return CFDATAUTILS_GETELEMENTFROMCFDATA(xml, name, fault).toQString();
}

// Why a value the service sent cannot be kept as it came; empty when it can.
QString unkeptValueReason(const char* what, CFDataUtilsValueFault fault)
{
    switch (fault) {
    case CFDataUtilsValueFault::None: break;
    case CFDataUtilsValueFault::MarkupInside:
        return QStringLiteral("Flickr sent %1 split up by markup (comments, CDATA sections or elements), which "
                              "cannot be read as one value.")
            .arg(QLatin1String(what));
    case CFDataUtilsValueFault::NotMacRoman:
        return QStringLiteral(
                   "Flickr sent %1 with characters beyond the Western (Mac OS Roman) set, which cannot be kept.")
            .arg(QLatin1String(what));
    case CFDataUtilsValueFault::TooLong:
        return QStringLiteral("Flickr sent %1 longer than 255 bytes, which cannot be kept.").arg(QLatin1String(what));
    }
    return {};
}

QString attribute(const QByteArray& xml, const char* name, const char* attributeName)
{
    return CFDATAUTILS_GETELEMENTATTRIBUTEFROMCFDATA(xml, name, attributeName).toQString();
}

// The number is the code attribute of the err element: an err element with code 98 gives 98. A
// reply without that element gives 0, which the callers read as no error.
SInt32 errorCode(const QByteArray& xml)
{
    return COMMONPROCS_TEXT2NUM(CFDATAUTILS_GETELEMENTATTRIBUTEFROMCFDATA(xml, "err", "code"));
}

// A value the service hands back for use in later requests; refused when it
// carries control characters.
QString cleanValue(const QString& value) { return flickrHasControlCharacter(value) ? QString() : value; }

// The signed request: the parameters, then api_sig.
QString signedQuery(const FlickrParameters& parameters)
{
    // The signature is computed from the raw values while the query carries them percent-encoded.
    // It is appended last and is not one of the signed parameters, since it cannot cover itself.
    return flickrQuery(parameters) + QStringLiteral("&api_sig=") + flickrSignature(parameters).toQString();
}

// A signed REST call through the platform HTTP transport; the reply's XML.
QByteArray restCall(const FlickrParameters& parameters, bool& answered)
{
    QByteArray reply;
    SInt32 status = 0;
    const auto rest = flickrEndpoint("rest");
    // Without a "rest" endpoint an empty URL is passed on. FLICKRSUPPORT_SENDGETREQUEST rejects it
    // as invalid, shows its alert and leaves the reply null, so this case needs no handling of its
    // own.
    FLICKRSUPPORT_SENDGETREQUEST(rest ? rest->url(kRestPath + QLatin1Char('?') + signedQuery(parameters)) : QUrl(),
                                 reply, status);
    // The HTTP status is not consulted: a reply with any status counts as answered, even with an
    // empty body, and the callers look for the error in the XML.
    answered = !reply.isNull();
    return reply;
}

// The length is passed along with the bytes, so the text is not measured by searching for a
// terminating zero.
Str255 asShortString(const QByteArray& bytes)
{
    return Str255(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace

QString FLICKRSUPPORT_GETFROB()
{
    const auto rest = flickrEndpoint("rest");
    if (!rest)
        return {};
    const FlickrParameters parameters = {{QStringLiteral("method"), QStringLiteral("flickr.auth.getFrob")},
                                         {QStringLiteral("api_key"), flickrApiKey()}};
    const QByteArray path = (kRestPath + QLatin1Char('?') + signedQuery(parameters)).toUtf8();
    const QByteArray reply = CFNETWORK_DOHTTPGET(Str255::fromQString(rest->host), static_cast<SInt16>(rest->port),
                                                 asShortString(path), rest->transport());
    if (reply.isNull())
        return {};
    // CFNETWORK_DOHTTPGET hands back the response as it came, so the XML has to be taken out of it
    // first; restCall needs no such step because its reply is already the body.
    const QByteArray xml = CFNETWORK_GETXMLFROMRESPONSE(reply);
    CFDataUtilsValueFault fault = CFDataUtilsValueFault::None;
    // A frob with control characters becomes empty here and ends in the general alert further
    // down. The fault is tested before that, so a value that could not be kept gets its own
    // explanation.
    const QString frob = cleanValue(element(xml, "frob", &fault));
    // Changed to fit a short string it would be refused later, after the user signed in.
    if (const QString reason = unkeptValueReason("a sign-in value (frob)", fault); !reason.isEmpty()) {
        COMMONPROCS_NOTIFYWITHHEADLINE(QStringLiteral("Flickr Sign-In Failed"), reason);
        return {};
    }
    // This covers a missing frob element, an empty one and one refused by cleanValue. An error
    // code of 0 means that the reply named no error, so the alert then speaks of an unexpected
    // answer instead of a number.
    if (frob.isEmpty()) {
        const SInt32 code = errorCode(xml);
        COMMONPROCS_NOTIFYWITHHEADLINE("Flickr Sign-In Failed",
                                       code != 0 ? Str255("Flickr responded with error ") + COMMONPROCS_NUM2TEXT(code)
                                                       + " to the sign-in request."
                                                 : Str255("Flickr did not answer the sign-in request as expected."));
    }
    return frob;
}

bool FLICKRSUPPORT_ASKUSERTOAUTHORIZEME(const QString& frob)
{
    if (!SETUPFLICKRDLOG_SHOWSETUPFLICKRDIALOG() || frob.isEmpty())
        return false;
    const auto rest = flickrEndpoint("rest");
    if (!rest)
        return false;
    // The sign-in page is a web page and not a REST method, so there is no method parameter, but
    // its parameters are signed in the same way. The permission asked for is "write" because the
    // resulting token has to allow uploads.
    const FlickrParameters parameters = {{QStringLiteral("api_key"), flickrApiKey()},
                                         {QStringLiteral("perms"), QStringLiteral("write")},
                                         {QStringLiteral("frob"), frob}};
    const QUrl page = rest->url(QStringLiteral("/services/auth/?") + signedQuery(parameters));
    COMMONPROCS_ASSERT(page.isValid(), "Unable to create URL for User Authorization in AskUserToAuthorize");
    // Returning true says only that the page was handed over to be opened. Whether the user
    // granted access shows later, when FLICKRSUPPORT_GETTOKEN exchanges the frob.
    EASYFILE_LAUNCHURLFROMCFURL(page);
    return true;
}

bool FLICKRSUPPORT_GETTOKEN(const QString& frob, QString& token, QString& permission, QString& userID,
                            QString& userName, SInt32& code)
{
    bool answered = false;
    const QByteArray xml = restCall({{QStringLiteral("method"), QStringLiteral("flickr.auth.getToken")},
                                     {QStringLiteral("api_key"), flickrApiKey()},
                                     {QStringLiteral("frob"), frob}},
                                    answered);
    // No output has been written at this point, so the caller's values stay as they were. The
    // alert has already been shown by FLICKRSUPPORT_SENDGETREQUEST.
    if (!answered)
        return false;
    CFDataUtilsValueFault fault = CFDataUtilsValueFault::None;
    token = cleanValue(element(xml, "token", &fault));
    if (const QString reason = unkeptValueReason("an access token", fault); !reason.isEmpty()) {
        // The text may differ from what Flickr sent, so it must not reach the caller as a usable
        // token. The other outputs are left untouched on this path.
        token.clear();
        COMMONPROCS_NOTIFYWITHHEADLINE(QStringLiteral("Flicker Connection Refused"), reason);
        return false;
    }
    permission = element(xml, "perms");
    userID = attribute(xml, "user", "nsid");
    userName = attribute(xml, "user", "username");
    // An error reply still returns true: if Flickr answers with error 108 and no token, the caller
    // gets an empty token and code 108. Callers therefore have to look at the code as well as the
    // result.
    code = errorCode(xml);
    return true;
}

bool FLICKRSUPPORT_VERIFYTOKEN(const QString& token, QString& permission, SInt32& code)
{
    bool answered = false;
    const QByteArray xml = restCall({{QStringLiteral("method"), QStringLiteral("flickr.auth.checkToken")},
                                     {QStringLiteral("api_key"), flickrApiKey()},
                                     {QStringLiteral("auth_token"), token}},
                                    answered);
    if (!answered) {
        code = -1;
        return false;
    }
    permission = element(xml, "perms");
    // True means only that Flickr replied. A token it no longer accepts shows up as a code other
    // than 0, with true still returned.
    code = errorCode(xml);
    return true;
}

void FLICKRSUPPORT_UPLOADGWORLDTOFLICKR(CGrafPtr world, const QString& token, const QString& title, SInt16 privacyLevel,
                                        SInt32& code)
{
    code = 0;
    bool isFamily = false, isFriend = false, isPublic = false;
    // The single level is spread over three flags that Flickr expects as "1" or "0": level 4 sends
    // is_family 1, is_friend 1 and is_public 0.
    FLICKRSUPPORT_VIEW2BOOLS(privacyLevel, isFamily, isFriend, isPublic);
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // These seven fields are what the signature covers. The photo is not among them, and neither
    // is the title, which travels only as the name of the photo part. A field added here is signed
    // and sent without further changes, as long as it is added before the signature is made.
    FlickrParameters fields = {{QStringLiteral("api_key"), flickrApiKey()},
                               {QStringLiteral("auth_token"), token},
                               {QStringLiteral("description"), QStringLiteral("Created with qo/r luma")},
                               {QStringLiteral("is_family"), flag(isFamily)},
                               {QStringLiteral("is_friend"), flag(isFriend)},
                               {QStringLiteral("is_public"), flag(isPublic)},
                               {QStringLiteral("tags"), QStringLiteral("qo/r")}};
    const QString signature = flickrSignature(fields).toQString();
    // Index 2 places the signature between auth_token and description, and flickrUploadBody writes
    // the fields in that order. It goes in only after signing, because the signature must not be
    // among the fields it is computed from.
    fields.insert(2, {QStringLiteral("api_sig"), signature});

    const QByteArray jpeg = CFDATAUTILS_CONVERTGWTOJPEGINCFDATA(world);
    const auto upload = flickrEndpoint("upload");
    // A world that cannot be converted and a missing "upload" endpoint both end here, with code -1
    // and before anything is sent.
    if (jpeg.isNull() || !upload) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Unable to convert image",
                                       "qo/r was unable to package the GWorld for upload to Flickr");
        code = -1;
        return;
    }
    // Eight dashes and twelve characters of a new UUID make a boundary of 20 characters that is
    // very unlikely to occur inside the JPEG data. The body and the POST call must be given the
    // same value, or the server could not find the parts.
    const Str255 boundary = Str255("--------") + FLICKRSUPPORT_MAKEUUIDNODASH();
    const QByteArray reply =
        CFNETWORK_DOHTTPPOST(Str255::fromQString(upload->host), static_cast<SInt16>(upload->port), "/services/upload/",
                             flickrUploadBody(boundary, fields, title, jpeg), boundary, upload->transport());
    if (reply.isNull()) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Upload Failed",
                                       "Upload to Flickr failed for unknown reasons. Server did not respond");
        return;
    }
    // The response includes more than the XML, so a reply without readable XML gets its own alert:
    // the photo may or may not have arrived, and the text says so.
    const QByteArray xml = CFNETWORK_GETXMLFROMRESPONSE(reply);
    if (xml.isNull()) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Upload Failed",
                                       "Flickr answered in a way I cannot read. The image may not have been uploaded.");
        return;
    }
    const QString photo = element(xml, "photoid");
    const auto web = flickrEndpoint("web");
    // The edit page opens only when the reply names a photo. A missing "web" endpoint merely skips
    // the page and does not make the upload fail. The id is text from the server, so it is
    // percent-encoded before it goes into the address.
    if (!photo.isEmpty() && web)
        EASYFILE_LAUNCHURLFROMCFURL(web->url(QStringLiteral("/photos/upload/edit/?ids=")
                                             + QString::fromLatin1(QUrl::toPercentEncoding(photo))));
    code = errorCode(xml);
    if (code != 0)
        COMMONPROCS_NOTIFYWITHHEADLINE("Upload Failed", Str255("Flickr server reported an error: ")
                                                            + COMMONPROCS_NUM2TEXT(code)
                                                            + ". Image was not correctly uploaded.");
}
