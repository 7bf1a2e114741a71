/*
 * Compares two rectangles by NSRect's own equality operator.
 */
#include "toolkit/COCommonprocs.h"

bool COCOMMONPROCS_ISSAMERECT(NSRect a, NSRect b) { return a == b; }
