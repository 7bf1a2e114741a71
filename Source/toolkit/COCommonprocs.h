#pragma once
// General procedures written for the Cocoa side.

#include "platform/carbon/Files.h"
#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"
#include "platform/foundation/NSGeometry.h"

#include <QString>

class QWidget;

QString COCOMMONPROCS_MAKENSSTRING(const Str255& text);

// The reference of the item at a path; an invalid one when there is none.
FSRef COCOMMONPROCS_PATH2FSREF(const QString& path);

// As COMMONPROCS_GETOSVERSION.
UInt32 COCOMMONPROCS_GETOSVERSION();
RGBColor COCOMMONPROCS_COSETRGBCOLOR(UInt16 red, UInt16 green, UInt16 blue);
// The path of the resource name.type in the application's resources; null
// when there is none.
QString COCOMMONPROCS_PATHTOFILEINBUNDLE(const QString& name, const QString& type);
// Scales the view so that one of its units is again one unit of its window.
void COCOMMONPROCS_RESETVIEWSCALE(QWidget* view);
// A grey level that stands out against v (0 to 1); 0 for a level out of range.
float COCOMMONPROCS_COHICONTRAST(float v);

// All four fields exactly equal.
bool COCOMMONPROCS_ISSAMERECT(NSRect a, NSRect b);
