/*
 * Runs the Flickr upload from sign-in to sending. A usable token comes first, either the stored
 * one after a check or a new one from the browser; then a dialog asks for title and privacy, and
 * may send the user back to sign in under another account. The image is finally drawn into an
 * offscreen world and passed on with the token. The sign-in is read from and written to the
 * account keeper, while a single flag marks the command as running.
 */
#include "export/flickrUpload.h"

#include "export/FlickrAccount.h"
#include "export/flickrsupport.h"
#include "export/pub2flickrDLOG.h"
#include "export/wait4flickrDLOG.h"
#include "toolkit/CGglue.h"
#include "toolkit/commonprocs.h"

namespace {

bool gBusy = false;

// Ties the flag to a scope, so each early return of the upload command clears it. Copying is
// forbidden because a second guard's end would clear the flag while the first still runs.
class BusyGuard {
public:
    BusyGuard() { gBusy = true; }
    ~BusyGuard() { gBusy = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

// On Flickr "delete" includes "write", so either is enough; "read" or an empty permission is
// refused.
bool allowsUploads(const QString& permission)
{
    return permission == QLatin1String("write") || permission == QLatin1String("delete");
}

void notifyInsufficientPrivileges()
{
    COMMONPROCS_NOTIFYWITHHEADLINE("Insufficient Flickr Privileges",
                                   "Flicker currently does not grant enough privileges for orvel to upload images. "
                                   "You may need to re-authorize.");
}

FlickrAccountKeeper& keeper() { return FlickrAccountKeeper::current(); }

// Signed out, in memory and, with save, for good.
void forgetSignIn(bool save)
{
    // Works on a copy of the whole account and clears only the sign-in, so other settings such as
    // the privacy level survive.
    FlickrAccount account = keeper().account();
    account.authorized = false;
    account.userName.clear();
    account.token.clear();
    keeper().keep(account, save);
}

// The stored token still works: true with its permission; false when a new
// sign-in is needed; absent when no answer came (the transport has told the user).
std::optional<bool> storedTokenWorks(const QString& token, QString& permission)
{
    SInt32 code = 0;
    const bool answered = FLICKRSUPPORT_VERIFYTOKEN(token, permission, code);
    // The code is tested before the answer flag: -1 means that no reply came, which says nothing
    // about the token. Treating it as an expired one would force a new sign-in on every network
    // failure.
    if (code == -1)
        return std::nullopt;
    if (answered && code == 0)
        return true;
    COMMONPROCS_NOTIFYWITHHEADLINE("Last Flicker Session Expired",
                                   "The previously authorized session with flicker has expired. Please re-authorize "
                                   "orvel.");
    return false;
}

// Frob, browser, waiting dialog and token; the account keeps the sign-in
// only when the reply proves it.
bool signIn(QString& token, QString& userName, QString& permission)
{
    // The order counts: the frob is needed to ask for authorization in the browser, and the dialog
    // then waits until the user is done there. Giving up at any of these steps leaves the stored
    // account as it was.
    const QString frob = FLICKRSUPPORT_GETFROB();
    if (frob.isEmpty() || !FLICKRSUPPORT_ASKUSERTOAUTHORIZEME(frob) || !WAIT4FLICKRDLOG_WAIT4FLICKRDIALOG())
        return false;
    // Emptied so that values from an earlier session cannot pass for part of the new reply; the
    // empty token test below relies on it.
    userName.clear();
    permission.clear();
    token.clear();
    QString userID;
    SInt32 code = 0;
    if (!FLICKRSUPPORT_GETTOKEN(frob, token, permission, userID, userName, code))
        return false;
    // An error code or a missing token counts as a refusal, and the sign-in is then also erased
    // from the saved account. A call that fails outright returns above without erasing anything.
    if (code != 0 || token.isEmpty()) {
        COMMONPROCS_NOTIFYWITHHEADLINE(
            "Flicker Connection Refused",
            (code != 0 ? Str255("Flicker responded with error ") + COMMONPROCS_NUM2TEXT(code)
                             + " to the connection request. Most likely the authorization has expired."
                       : Str255("Flicker sent no access token to the connection request."))
                + "\r\rNext time orvel connects you will be asked to authorize again.");
        forgetSignIn(true);
        return false;
    }
    FlickrAccount account = keeper().account();
    account.authorized = true;
    account.token = token;
    account.userName = userName;
    keeper().keep(account, true);
    return true;
}

} // namespace

bool FLICKRUPLOAD_ISBUSY() { return gBusy; }

bool FLICKRUPLOAD_GETFLICKERTOKEN(QString& token, QString& userName, QString& permission)
{
    const FlickrAccount stored = keeper().account();
    // A stored sign-in needs both name and token; with either missing, the check is skipped and
    // the user signs in at once.
    bool needsSignIn = stored.userName.isEmpty() || stored.token.isEmpty();
    if (!needsSignIn) {
        token = stored.token;
        userName = stored.userName;
        const std::optional<bool> works = storedTokenWorks(token, permission);
        // No answer ends the command but keeps the stored token for another try; only a definite
        // refusal leads to a new sign-in.
        if (!works)
            return false;
        needsSignIn = !*works;
    }
    if (needsSignIn && !signIn(token, userName, permission))
        return false;
    if (!allowsUploads(permission)) {
        notifyInsufficientPrivileges();
        return false;
    }
    return true;
}

void FLICKRUPLOAD_UPLOADTOFLICKR(const CGImageRef& image, const QString& name)
{
    if (!image) {
        COMMONPROCS_NOTIFYWITHHEADLINE("No Image", "I have no image that I can upload to Flickr. Sorry.");
        return;
    }
    if (!flickrIsConfigured()) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Flickr Not Set Up",
                                       "I have no Flickr API key, shared secret and service hosts in my settings, so "
                                       "I cannot reach Flickr.");
        return;
    }
    // A second command started while the first sits in a dialog ends here silently. The test must
    // come before the guard, whose end would otherwise clear the first command's flag.
    if (gBusy)
        return;
    const BusyGuard busy;
    SInt16 privacyLevel = keeper().account().view;
    QString title = name;
    QString token, userName, permission;
    // Repeats only when the user asks for another account; publishing leaves the loop and
    // cancelling ends the command. Title and privacy level are declared outside, so they are
    // carried into the next round.
    for (;;) {
        if (!FLICKRUPLOAD_GETFLICKERTOKEN(token, userName, permission))
            return;
        bool accountChange = false;
        const bool publish = PUB2FLICKRDLOG_SHOWPUB2FLICKRDIALOG(userName, title, privacyLevel, accountChange);
        if (!accountChange) {
            if (!publish)
                return;
            break;
        }
        // Cleared in memory only: the next round finds no token and signs in afresh, while the
        // saved account stays until a new sign-in replaces it.
        forgetSignIn(false);
    }
    // The account is read again because a sign-in in the loop may have changed it, and saved only
    // if the level differs.
    if (FlickrAccount account = keeper().account(); privacyLevel != account.view) {
        account.view = privacyLevel;
        keeper().keep(account, true);
    }
    if (!allowsUploads(permission)) {
        notifyInsufficientPrivileges();
        return;
    }
    const size_t width = CGImageGetWidth(image);
    const size_t height = CGImageGetHeight(image);
    GWorldPtr world;
    // A Rect holds 16-bit shorts, so a side of 32768 would not fit. For a larger image no world is
    // allocated and the call below receives null.
    if (width <= 32767 && height <= 32767) {
        Rect bounds;
        SetRect(bounds, 0, 0, static_cast<short>(width), static_cast<short>(height));
        world = COMMONPROCS_ALLOCATERECTGWORLD(bounds);
        if (world)
            CGGLUE_DRAWCGIMAGEINQDRECT(world.get(), image, bounds, 0.0f, true);
    }
    SInt32 code = 0;
    FLICKRSUPPORT_UPLOADGWORLDTOFLICKR(world.get(), token, title, privacyLevel, code);
}
