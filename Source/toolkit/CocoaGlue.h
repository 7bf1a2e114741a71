#pragma once
// The Cocoa side's alerts, sheet, assertion and mail opener, and its string glue.

#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/quartz/CGGeometry.h"

#include <QString>

class QWidget;

// An informational panel with the platform's single button; the message is
// shown literally.
void COCOAGLUE_CONOTIFYWITHHEADLINE(const QString& headline, const QString& message);
// A window-modal warning sheet with one "OK" button; returns at once.
void COCOAGLUE_CONOTIFYSHEET(const QString& headline, const QString& message, QWidget* window);
// A null object shows "Assert Failed"; with fatal set the process then ends
// with a failure status.
void COCOAGLUE_COASSERT(const void* object, const QString& message, bool fatal);
void COCOAGLUE_COSENDMAIL(const Str255& recipient, const Str255& subject, const Str255& body);
Str255 COCOAGLUE_BLANKPROCESSSTRING(const Str255& text);
Str255 COCOAGLUE_COCF2PSTRING(const QString& text);
// Another application cannot be brought to the front on this desktop: does nothing.
void COCOAGLUE_COSWITCHTOPROCESS(const QString& processName);

// Field by field between the Cocoa and Quartz geometry types.
CGPoint COCOAGLUE_NS2CGPOINT(NSPoint point);
CGRect COCOAGLUE_NSRECT2CGRECT(NSRect rect);
NSRect COCOAGLUE_CGRECT2NSRECT(CGRect rect);
