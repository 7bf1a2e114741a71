// The registry rows of the frame types, in the frame list's order: panel
// (interface file, readable name, slider labels, colour wells), defaults
// (product word, s1 …, colours).

#include "overlays/OverlayRegistry.h"
#include "overlays/UFrameObjects.h"

QList<OverlayTypeRow> frameTypes() { return {}; }
