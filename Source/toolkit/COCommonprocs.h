#pragma once
// General procedures written for the Cocoa side.

#include "platform/carbon/Files.h"
#include "platform/carbon/Str255.h"

#include <QString>

QString COCOMMONPROCS_MAKENSSTRING(const Str255& text);

// The reference of the item at a path; an invalid one when there is none.
FSRef COCOMMONPROCS_PATH2FSREF(const QString& path);
