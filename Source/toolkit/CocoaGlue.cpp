/*
 * Shows alerts and sheets by filling an AlertRequest for the current presenter, and forwards mail
 * and string calls to the common procedures. The assertion builds on the plain alert and may end
 * the process.
 */
#include "toolkit/CocoaGlue.h"

#include "platform/appkit/AlertPresenter.h"
#include "platform/services/Terminator.h"
#include "toolkit/commonprocs.h"

#include <cstdlib>

void COCOAGLUE_CONOTIFYWITHHEADLINE(const QString& headline, const QString& message)
{
    // No buttons are named here, which leaves the choice to the presenter.
    AlertRequest request;
    request.style = AlertStyle::Informational;
    request.headline = headline;
    request.message = message;
    AlertPresenter::current().present(request);
}

void COCOAGLUE_CONOTIFYSHEET(const QString& headline, const QString& message, QWidget* window)
{
    AlertRequest request;
    request.style = AlertStyle::Caution;
    request.headline = headline;
    request.message = message;
    request.buttons = {QStringLiteral("OK")};
    request.sheetWindow = window;
    AlertPresenter::current().present(request);
}

void COCOAGLUE_COASSERT(const void* object, const QString& message, bool fatal)
{
    if (object)
        return;
    // The message is presented before the process is ended. When not fatal, control returns to the
    // caller, whose object is still null.
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Assert Failed"), message);
    if (fatal)
        Terminator::current().terminate(EXIT_FAILURE);
}

void COCOAGLUE_COSENDMAIL(const Str255& recipient, const Str255& subject, const Str255& body)
{
    COMMONPROCS_SENDMAIL(recipient, subject, body);
}

Str255 COCOAGLUE_BLANKPROCESSSTRING(const Str255& text) { return COMMONPROCS_BLANKPROCESSSTRING(text); }

Str255 COCOAGLUE_COCF2PSTRING(const QString& text) { return COMMONPROCS_CF2PSTRING(text); }

void COCOAGLUE_COSWITCHTOPROCESS(const QString&) {}
