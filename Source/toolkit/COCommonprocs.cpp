/*
 * Converts a Str255 to a QString through its own toQString.
 */
#include "toolkit/COCommonprocs.h"

QString COCOMMONPROCS_MAKENSSTRING(const Str255& text) { return text.toQString(); }
