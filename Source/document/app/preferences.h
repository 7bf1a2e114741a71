#pragma once
// The preferences record: the welcome and agreement flags and the Flickr
// sign-in. Start-up fills the one global record and hands its Flickr part down
// to the upload command (export/FlickrAccount.h); its users change fields in
// memory and save the whole record with PREFERENCES_WRITEPREFERENCES.
//
// The access token lives in the user's credential store (service
// "com.qor.lumavista", account "flickrToken"). The store is asked only when a
// Flickr command first needs the token, never at start-up: a keyring or
// session bus that does not answer would hold up the first window. A token an
// older version left in plain text under the key "flickerToken" (of the store
// or of the older settings file) moves there then, or at the next write after
// it, and only then leaves the file that kept it.

#include "platform/core/MacTypes.h"

#include <QString>

struct TPreferences {
    SInt16 version = 0;
    bool flickrAuthorized = false;
    QString flickerToken;
    QString flickerUsername;
    SInt16 flickerView = 1;
    bool neverever = false;
    bool firstrun = true;
    // Set from start-up until the Flickr commands first need the token: the
    // token is still only where it is kept, flickerToken is empty, and a write
    // leaves it there.
    bool flickerTokenUnread = false;
};

extern TPreferences U_PREFERENCES_GTHEPREFS;

inline constexpr const char* kTokenService = "com.qor.lumavista";
inline constexpr const char* kTokenAccount = "flickrToken";
// The keys of the software-update component: written, never read.
inline constexpr const char* kUpdateLaunchedBeforeKey = "update/hasLaunchedBefore";
inline constexpr const char* kUpdateAutomaticChecksKey = "update/automaticChecks";

// Start-up, before PREFERENCES_INITPREFERENCES: says once when the store's
// file cannot be kept (the run then has the defaults and writes nothing
// there), else moves in the settings an earlier version kept in Qt's default
// file, all but a plain token and, from a file without the marker, the
// record's keys, or says once that they could not be read.
void preferencesOpenStore();
// Reads the global record, all but the token, when the store carries the
// marker, else gives it the defaults; writes nothing and leaves the credential
// store alone. The upload command keeps its Flickr account there and takes the
// token when it first asks for it.
void PREFERENCES_INITPREFERENCES();
// True when "author" holds exactly "written by qo/r".
bool PREFERENCES_PREFSVALID();
void PREFERENCES_DEFAULTPREFS(TPreferences& prefs);
// Missing keys read as empty text, 0 or false, not as the defaults. Always true.
bool PREFERENCES_READPREFERENCES(TPreferences& prefs);
// Writes every key, the token into the credential store (an empty token removes
// it), and synchronises; a record whose token is unread leaves the token where
// it is. Plain copies of "flickerToken" are removed only once the credential
// store holds a token, whatever the rest of the settings is. When the
// credential store refuses a token kept nowhere else the user is told once
// that Flickr sign-in will be needed again.
void PREFERENCES_WRITEPREFERENCES(const TPreferences& prefs);
