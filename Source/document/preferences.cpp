/*
 * Moves a TPreferences record between memory and two stores: the token goes to the credential
 * store, the other fields to keys of the preference writer. Start-up initialises the writer first,
 * then tests the marker under the author key to choose between reading the stored values and
 * taking the defaults. Writing sets that same marker, which is how a later start knows that there
 * are values to read.
 */
#include "document/preferences.h"

#include "document/prefswriter.h"
#include "platform/foundation/SecKeychain.h"
#include "toolkit/commonprocs.h"

TPreferences U_PREFERENCES_GTHEPREFS;

namespace {

constexpr const char* kAuthorKey = "author";
constexpr const char* kMarker = "written by qo/r";
constexpr const char* kLegacyTokenKey = "flickerToken";

// The user hears once per run that the credential store refused the token.
bool lgToldRefusal = false;

QString service() { return QString::fromLatin1(kTokenService); }
QString account() { return QString::fromLatin1(kTokenAccount); }

QString readToken()
{
    const KeychainSecret stored = Keychain::current().read(service(), account());
    // Only Ok counts. Not found and failed alike fall back to the legacy preference key, so a
    // token still kept there is picked up until the next write removes that key.
    if (stored.status == KeychainStatus::Ok)
        return stored.secret;
    return PREFSWRITER_PREFSREADCFSTRING(kLegacyTokenKey);
}

// The credential store is written only when its token differs.
void writeToken(const QString& token)
{
    Keychain& keychain = Keychain::current();
    const KeychainSecret stored = keychain.read(service(), account());
    // Nothing needs doing in two cases: the stored token equals the new one, or none is stored and
    // the new one is empty. A failed read matches neither, so the write or removal below is still
    // tried.
    if (stored.status == KeychainStatus::Ok ? stored.secret == token
                                            : stored.status == KeychainStatus::NotFound && token.isEmpty())
        return;
    const KeychainStatus status = token.isEmpty() ? keychain.remove(service(), account())
                                                  : keychain.write(service(), account(), token);
    // An empty token means a removal, whose failure is not told, as the message speaks of a
    // sign-in that was not kept.
    if (status == KeychainStatus::Failed && !token.isEmpty() && !lgToldRefusal) {
        lgToldRefusal = true;
        COMMONPROCS_NOTIFYWITHHEADLINE("Flickr Sign-In Not Kept",
                                       "I was unable to keep your Flickr sign-in in the keyring. "
                                       "You will need to sign in to Flickr again next time.");
    }
}

} // namespace

void PREFERENCES_INITPREFERENCES()
{
    PREFSWRITER_INITPREFSWRITER();
    lgToldRefusal = false;
    if (PREFERENCES_PREFSVALID())
        PREFERENCES_READPREFERENCES(U_PREFERENCES_GTHEPREFS);
    else
        PREFERENCES_DEFAULTPREFS(U_PREFERENCES_GTHEPREFS);
}

bool PREFERENCES_PREFSVALID()
{
    return PREFSWRITER_PREFSREADCFSTRING(kAuthorKey) == QLatin1String(kMarker);
}

void PREFERENCES_DEFAULTPREFS(TPreferences& prefs)
{
    // The whole record is replaced, so no earlier field value survives.
    prefs = TPreferences{};
}

// Returns true whatever the keys held; whether there are stored preferences at all is
// PREFERENCES_PREFSVALID's question, asked beforehand at start-up.
bool PREFERENCES_READPREFERENCES(TPreferences& prefs)
{
    prefs.version = static_cast<SInt16>(PREFSWRITER_PREFSREADNUMBER("version"));
    prefs.neverever = PREFSWRITER_PREFSREADBOOL("neverever");
    prefs.flickrAuthorized = PREFSWRITER_PREFSREADBOOL("flickrAuthorized");
    prefs.flickerToken = readToken();
    prefs.flickerUsername = PREFSWRITER_PREFSREADCFSTRING("flickerUsername");
    prefs.flickerView = static_cast<SInt16>(PREFSWRITER_PREFSREADNUMBER("flickerView"));
    prefs.firstrun = PREFSWRITER_PREFSREADBOOL("firstrun");
    return true;
}

void PREFERENCES_WRITEPREFERENCES(const TPreferences& prefs)
{
    PREFSWRITER_PREFSWRITEBOOL(kUpdateLaunchedBeforeKey, true);
    PREFSWRITER_PREFSWRITEBOOL(kUpdateAutomaticChecksKey, false);
    PREFSWRITER_PREFSWRITESTRING(kAuthorKey, kMarker);
    PREFSWRITER_PREFSWRITENUMBER("prefSize", 1800);
    PREFSWRITER_PREFSWRITENUMBER("version", prefs.version);
    PREFSWRITER_PREFSWRITEBOOL("neverever", prefs.neverever);
    PREFSWRITER_PREFSWRITEBOOL("flickrAuthorized", prefs.flickrAuthorized);
    writeToken(prefs.flickerToken);
    // The legacy key goes whatever the credential store answered, so the token does not linger in
    // the preferences. It follows writeToken, which by then has had its chance to store the token.
    prefsWriterRemoveKey(kLegacyTokenKey);
    PREFSWRITER_PREFSWRITECFSTRING("flickerUsername", prefs.flickerUsername);
    PREFSWRITER_PREFSWRITENUMBER("flickerView", prefs.flickerView);
    PREFSWRITER_PREFSWRITEBOOL("firstrun", prefs.firstrun);
    PREFSWRITER_PREFSSYNCANDFLUSH();
}
