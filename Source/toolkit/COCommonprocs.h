#pragma once
// General procedures written for the Cocoa side.

#include "platform/carbon/Str255.h"

#include <QString>

QString COCOMMONPROCS_MAKENSSTRING(const Str255& text);
