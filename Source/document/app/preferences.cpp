#include "document/app/preferences.h"

#include "document/app/UAppDelegate.h"
#include "document/app/prefswriter.h"
#include "document/app/remindrateme.h"
#include "export/FlickrAccount.h"
#include "export/flickrsupport.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/carbon/Folders.h"
#include "platform/foundation/CFPreferences.h"
#include "platform/foundation/SecKeychain.h"
#include "toolkit/CFNetwork.h"
#include "toolkit/commonprocs.h"

#include <cstddef>
#include <optional>

TPreferences U_PREFERENCES_GTHEPREFS;

namespace {

constexpr const char* kAuthorKey = "author";
constexpr const char* kMarker = "written by qo/r";
constexpr const char* kLegacyTokenKey = "flickerToken";

// What the credential store holds as far as this run knows; unknown until it
// has been read or written. The store is touched only for a token that differs
// from it, and not again for one it refused, so that a locked or refusing store
// bothers the user once a token.
std::optional<QString> lgStoredToken;
std::optional<QString> lgRefusedToken;

QString service() { return QString::fromLatin1(kTokenService); }
QString account() { return QString::fromLatin1(kTokenAccount); }
QString legacyTokenKey() { return QString::fromLatin1(kLegacyTokenKey); }

// A token an older version kept in plain text: the store's first, else the older file's.
QVariant plainToken()
{
    const QVariant inStore = CFPreferencesCopyAppValue(legacyTokenKey(), prefsWriterDomain());
    return inStore.isValid() ? inStore : CFPreferencesCopyNativeStoreValue(legacyTokenKey(), prefsWriterDomain());
}

QString readToken()
{
    const KeychainSecret stored = Keychain::current().read(service(), account());
    lgStoredToken.reset();
    if (stored.status == KeychainStatus::Ok)
        lgStoredToken = stored.secret;
    else if (stored.status == KeychainStatus::NotFound)
        lgStoredToken = QString();
    return stored.status == KeychainStatus::Ok ? stored.secret : plainToken().toString();
}

// An unknown store is left alone when there is no token to keep. A refused
// token still kept in plain text is not lost: it moves at a later start.
void writeToken(const QString& token)
{
    if ((lgStoredToken ? *lgStoredToken == token : token.isEmpty()) || lgRefusedToken == token)
        return;
    Keychain& keychain = Keychain::current();
    const KeychainStatus status =
        token.isEmpty() ? keychain.remove(service(), account()) : keychain.write(service(), account(), token);
    if (status != KeychainStatus::Failed) {
        lgStoredToken = token;
        lgRefusedToken.reset();
        return;
    }
    lgRefusedToken = token;
    if (!token.isEmpty() && plainToken().toString() != token)
        COMMONPROCS_NOTIFYWITHHEADLINE("Flickr Sign-In Not Kept",
                                       "I was unable to keep your Flickr sign-in in the keyring. "
                                       "You will need to sign in to Flickr again next time.");
}

// The write's token step. A plain copy goes only once the credential store
// holds a token, which every read prefers to it.
void keepToken(const QString& token)
{
    writeToken(token);
    if (!lgStoredToken || lgStoredToken->isEmpty())
        return;
    prefsWriterRemoveKey(kLegacyTokenKey);
    CFPreferencesRemoveNativeStoreValue(legacyTokenKey(), prefsWriterDomain());
}

// Reads the token when a Flickr command first needs it. A plain token moves
// into the credential store then, if the store answered; else the next write
// tries again.
void takeToken(TPreferences& prefs)
{
    if (!prefs.flickerTokenUnread)
        return;
    prefs.flickerToken = readToken();
    prefs.flickerTokenUnread = false;
    if (lgStoredToken && plainToken().isValid()) {
        keepToken(prefs.flickerToken);
        PREFSWRITER_PREFSSYNCANDFLUSH();
    }
}

void readAllButToken(TPreferences& prefs)
{
    prefs.version = static_cast<SInt16>(PREFSWRITER_PREFSREADNUMBER("version"));
    prefs.neverever = PREFSWRITER_PREFSREADBOOL("neverever");
    prefs.flickrAuthorized = PREFSWRITER_PREFSREADBOOL("flickrAuthorized");
    prefs.flickerUsername = PREFSWRITER_PREFSREADCFSTRING("flickerUsername");
    prefs.flickerView = static_cast<SInt16>(PREFSWRITER_PREFSREADNUMBER("flickerView"));
    prefs.firstrun = PREFSWRITER_PREFSREADBOOL("firstrun");
}

// The record's keys, which count only beside the marker.
constexpr const char* kRecordKeys[] = {"prefSize",        "version",     "neverever", "flickrAuthorized",
                                       "flickerUsername", "flickerView", "firstrun"};

// Every other setting the program reads, for the move of an earlier version's file.
constexpr const char* kKnownKeys[] = {kAuthorKey,
                                      kLegacyTokenKey,
                                      kUpdateLaunchedBeforeKey,
                                      kUpdateAutomaticChecksKey,
                                      kReminderVersionKey,
                                      kReminderGoAwayKey,
                                      kReminderCountKey,
                                      kWebSiteKey,
                                      kBugReportRecipientKey,
                                      kFeedbackRecipientKey,
                                      kNetworkTimeoutKey,
                                      kNetworkDeadlineKey,
                                      kNetworkMaximumReplyKey,
                                      kSharedDomainKey,
                                      kRecentDocumentsKey,
                                      kFlickrSettingsGroup};

template <std::size_t count>
QStringList keyList(const char* const (&keys)[count])
{
    QStringList list;
    for (const char* key : keys)
        list.append(QString::fromLatin1(key));
    return list;
}

// The file's path and the reason between what happened and what follows.
void notifyFileFailure(const char* headline, const QString& happened, const CFPreferencesFileFailure& failure,
                       const QString& follows)
{
    COMMONPROCS_NOTIFYWITHHEADLINE(QString::fromLatin1(headline),
                                   happened.arg(failure.path) + u' ' + failure.reason + u' ' + follows);
}

// The Flickr part of the global record, handed down to the upload command.
class PreferencesFlickrKeeper : public FlickrAccountKeeper {
public:
    FlickrAccount account() const override
    {
        TPreferences& prefs = U_PREFERENCES_GTHEPREFS;
        takeToken(prefs);
        return {prefs.flickrAuthorized, prefs.flickerToken, prefs.flickerUsername, prefs.flickerView};
    }
    void keep(const FlickrAccount& kept, bool save) override
    {
        TPreferences& prefs = U_PREFERENCES_GTHEPREFS;
        // What the credential store holds is known before a token replaces it.
        takeToken(prefs);
        prefs.flickrAuthorized = kept.authorized;
        prefs.flickerToken = kept.token;
        prefs.flickerUsername = kept.userName;
        prefs.flickerView = kept.view;
        if (save)
            PREFERENCES_WRITEPREFERENCES(prefs);
    }
};

} // namespace

void preferencesOpenStore()
{
    const QString domain = prefsWriterDomain();
    if (const auto failure = CFPreferencesStoreFailure(domain)) {
        notifyFileFailure("Settings Cannot Be Kept", QStringLiteral("I cannot keep your settings in \u201c%1\u201d."),
                          *failure, QStringLiteral("I start with the default settings and will not write there."));
        return;
    }
    // Without the marker the record would take the defaults, and its first write would go over what moved.
    const CFPreferencesMarker marker{QString::fromLatin1(kAuthorKey), QString::fromLatin1(kMarker),
                                     keyList(kRecordKeys)};
    if (const auto failure = CFPreferencesMoveFromNativeStore(domain, keyList(kKnownKeys) + keyList(kRecordKeys),
                                                              {legacyTokenKey()}, marker))
        notifyFileFailure("Earlier Settings Not Read",
                          QStringLiteral("I could not read the settings of an earlier version in \u201c%1\u201d."),
                          *failure, QStringLiteral("I left the file where it is."));
}

void PREFERENCES_INITPREFERENCES()
{
    FlickrAccountKeeper::install(std::make_unique<PreferencesFlickrKeeper>());
    PREFSWRITER_INITPREFSWRITER();
    lgStoredToken.reset();
    lgRefusedToken.reset();
    if (PREFERENCES_PREFSVALID()) {
        readAllButToken(U_PREFERENCES_GTHEPREFS);
        U_PREFERENCES_GTHEPREFS.flickerToken.clear();
        U_PREFERENCES_GTHEPREFS.flickerTokenUnread = true;
    } else {
        PREFERENCES_DEFAULTPREFS(U_PREFERENCES_GTHEPREFS);
    }
}

bool PREFERENCES_PREFSVALID() { return PREFSWRITER_PREFSREADCFSTRING(kAuthorKey) == QLatin1String(kMarker); }

void PREFERENCES_DEFAULTPREFS(TPreferences& prefs) { prefs = TPreferences{}; }

bool PREFERENCES_READPREFERENCES(TPreferences& prefs)
{
    readAllButToken(prefs);
    prefs.flickerToken = readToken();
    prefs.flickerTokenUnread = false;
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
    if (!prefs.flickerTokenUnread)
        keepToken(prefs.flickerToken);
    PREFSWRITER_PREFSWRITECFSTRING("flickerUsername", prefs.flickerUsername);
    PREFSWRITER_PREFSWRITENUMBER("flickerView", prefs.flickerView);
    PREFSWRITER_PREFSWRITEBOOL("firstrun", prefs.firstrun);
    PREFSWRITER_PREFSSYNCANDFLUSH();
}
