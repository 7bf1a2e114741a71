/*
 * Runs the publish dialog and hands the user's choices back to the caller. The show function fills
 * the controls, lets the dialog run and reads the controls again, while the event handler turns
 * the window's commands into an item number. The two meet in gItemHit, so only one such dialog can
 * be open at a time.
 */
#include "export/pub2flickrDLOG.h"

#include "export/flickrDialog.h"
#include "toolkit/carbonmacros.h"

namespace {

WindowPtr gWindow;
SInt16 gItemHit = -1;

constexpr OSType kUserName = FOUR_CHAR_CODE("Flkr");
constexpr OSType kTitle = FOUR_CHAR_CODE("Name");
constexpr OSType kPrivacy = FOUR_CHAR_CODE("View");
constexpr qsizetype kMaxTitleBytes = 255;
constexpr SInt16 kPrivatePrivacy = 1;
constexpr SInt16 kPublicPrivacy = 5;

// The longest start of the text whose UTF-8 form fits, ending between whole characters.
QString utf8Prefix(const QString& text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is measured and kept as one character; a high surrogate at the very end
        // of the text counts as a single unit.
        const qsizetype units = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const qsizetype size = text.mid(end, units).toUtf8().size();
        // With 254 bytes used, a character of 2 bytes would make 256, so for a limit of 255 it is
        // left out whole.
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += units;
    }
    return text.left(end);
}

} // namespace

bool PUB2FLICKRDLOG_SHOWPUB2FLICKRDIALOG(const QString& userName, QString& title, SInt16& privacyLevel,
                                         bool& accountChange)
{
    // The variable outlives the dialog, so the item of an earlier run has to be cleared first.
    gItemHit = -1;
    gWindow = openFlickrDialog(QStringLiteral("pub2flickr"), "Unable to open publish to flicker window",
                               PUB2FLICKRDLOG_SETUPDIALOGHANDLER);
    WindowRef window = gWindow.get();
    CARBONMACROS_SETEDITTEXTFORCONTROLASCFSTRING(userName, window, kUserName, 1);
    CARBONMACROS_SETEDITTEXTFORCONTROLASCFSTRING(title, window, kTitle, 1);
    const bool known = privacyLevel >= kPrivatePrivacy && privacyLevel <= kPublicPrivacy;
    CARBONMACROS_SIMPLESETCONTROLVALUEBYID(window, kPrivacy, 1, known ? privacyLevel : kPrivatePrivacy);
    runFlickrDialog(window);
    // Publishing (1) and changing the account (3) both bring the edits back, while cancelling (2)
    // leaves the caller's values alone. The controls must be read before the window is disposed
    // of.
    if (gItemHit != 2) {
        title = utf8Prefix(CARBONMACROS_GETEDITTEXTFROMCONTROLASCFSTRING(window, kTitle, 1), kMaxTitleBytes);
        privacyLevel = static_cast<SInt16>(CARBONMACROS_SIMPLEGETCONTROLVALUEBYID(window, kPrivacy, 1));
    }
    accountChange = gItemHit == 3;
    DisposeWindow(gWindow);
    return gItemHit == 1;
}

OSStatus PUB2FLICKRDLOG_SETUPDIALOGHANDLER(EventRef event, void* userData)
{
    return handleFlickrDialogCommand(
        event, static_cast<WindowRef>(userData), gItemHit,
        {{FOUR_CHAR_CODE("ok  "), 1, true}, {FOUR_CHAR_CODE("not!"), 2, true}, {FOUR_CHAR_CODE("Acct"), 3, true}});
}
