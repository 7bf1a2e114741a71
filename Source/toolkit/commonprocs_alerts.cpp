/*
 * Builds alert requests, hands them to the current AlertPresenter and returns the number of the
 * button hit. The public procedures differ in style, wording and buttons, and meet in the QString
 * form of runAlert; Str255 texts are converted on the way. Button order carries meaning, since
 * callers compare the result with 1, the first button. The assertions end in
 * COMMONPROCS_TERMINATE, which does not return.
 */
#include "toolkit/commonprocs.h"

#include "LumaVersion.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/core/MacRoman.h"
#include "platform/services/Terminator.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Empty titles are cut from the end of the list, so {"Save", "", ""} is presented with one button.
// An empty title before a filled one stays, because removing it would shift the numbers of the
// buttons after it.
SInt16 runAlert(AlertStyle style, const QString& headline, const QString& message, QStringList buttons)
{
    while (!buttons.isEmpty() && buttons.last().isEmpty())
        buttons.removeLast();
    AlertRequest request;
    request.style = style;
    request.headline = headline;
    request.message = message;
    request.buttons = buttons;
    return static_cast<SInt16>(AlertPresenter::current().present(request));
}

SInt16 runAlert(AlertStyle style, const Str255& headline, const Str255& message, QStringList buttons)
{
    return runAlert(style, headline.toQString(), message.toQString(), std::move(buttons));
}

} // namespace

SInt16 COMMONPROCS_STANDARDWARNING(const Str255& headline, const Str255& message, const Str255& defaultText,
                                   const Str255& cancelText)
{
    return runAlert(AlertStyle::Caution, headline, message, {defaultText.toQString(), cancelText.toQString()});
}

SInt16 COMMONPROCS_STANDARDWARNINGWITHOPTION(const Str255& headline, const Str255& message, const Str255& defaultText,
                                             const Str255& cancelText, const Str255& otherText)
{
    return runAlert(AlertStyle::Caution, headline, message,
                    {defaultText.toQString(), cancelText.toQString(), otherText.toQString()});
}

// toQString selects the QString overload; passing the Str255 on would make the function call
// itself.
SInt16 COMMONPROCS_NOTIFY(const Str255& message) { return COMMONPROCS_NOTIFY(message.toQString()); }

SInt16 COMMONPROCS_NOTIFYWITHHEADLINE(const Str255& headline, const Str255& message)
{
    return COMMONPROCS_NOTIFYWITHHEADLINE(headline.toQString(), message.toQString());
}

SInt16 COMMONPROCS_NOTIFY(const QString& message)
{
    return runAlert(AlertStyle::Caution, QStringLiteral("qo/r luma vista advises:"), message, {QStringLiteral("OK")});
}

SInt16 COMMONPROCS_NOTIFYWITHHEADLINE(const QString& headline, const QString& message)
{
    return runAlert(AlertStyle::Caution, headline, message, {QStringLiteral("Ok")});
}

// counter is the caller's budget of alerts: starting at 2, two calls show the message and leave 0,
// and later calls do nothing.
void COMMONPROCS_NOTIFYANDDECREMENT(const Str255& message, SInt16& counter)
{
    if (counter <= 0)
        return;
    --counter;
    COMMONPROCS_NOTIFY(message);
}

void COMMONPROCS_NOTIFYONDEBUG(bool flag, const Str255& message)
{
    if (flag)
        COMMONPROCS_NOTIFY(message);
}

void COMMONPROCS_NOTIFYWITHHEADLINEONDEBUG(bool flag, const Str255& headline, const Str255& message)
{
    if (flag)
        COMMONPROCS_NOTIFYWITHHEADLINE(headline, message);
}

// True means Save was hit; every other result counts as Discard.
bool COMMONPROCS_SAVECHANGES(const Str255& name)
{
    const Str255 message =
        Str255("The strip \"") + name + "\" has been changed, and the changes have not been saved. Save them now?";
    return COMMONPROCS_STANDARDWARNING("Save Changes?", message, "Save", "Discard") == 1;
}

void COMMONPROCS_STANDARDSTOP(const Str255& headline, const Str255& message)
{
    runAlert(AlertStyle::Stop, headline, message, {});
}

void COMMONPROCS_SHOWBUFFER(const Str255& headline, const char* text)
{
    // strlen must not see null and needs a terminating zero. A null text becomes an empty message,
    // and the alert still appears.
    const QString message = text ? MacRomanToQString(text, std::strlen(text)) : QString();
    runAlert(AlertStyle::Stop, headline.toQString(), message, {});
}

void COMMONPROCS_SHOWCFSTRING(const Str255& headline, const QString& text)
{
    // A null string shows nothing, while an empty one that is not null still brings up the alert.
    if (text.isNull())
        return;
    runAlert(AlertStyle::Stop, headline.toQString(), text, {});
}

void COMMONPROCS_TERMINATE(const Str255& headline, const Str255& message)
{
    const SInt16 hit =
        runAlert(AlertStyle::Stop, headline, message, {QStringLiteral("Quit"), QStringLiteral("Report Bug")});
    // Any result other than 1 leads to the mail, which has to be handed over before the process
    // ends.
    if (hit != 1) {
        const Str255 body = headline + ": " + message + "\r\rThis occured when I tried the following:";
        COMMONPROCS_SENDMAIL(bugReportRecipient(), "bug report for " LUMAVISTA_NAME_AND_VERSION, body);
    }
    Terminator::current().terminate(EXIT_FAILURE);
    std::abort(); // not reached: a terminator never returns
}

// The comparison yields a bool and so picks the other overload, where the work is done.
void COMMONPROCS_ASSERT(const void* pointer, const Str255& message) { COMMONPROCS_ASSERT(pointer != nullptr, message); }

void COMMONPROCS_ASSERT(bool present, const Str255& message)
{
    if (!present)
        COMMONPROCS_TERMINATE("Assertion Failure", Str255("Assertion failed in: ") + message);
}
