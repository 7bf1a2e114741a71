// The registry rows of the blend types, in the blend list's order: panel
// (interface file, readable name, slider labels, colour wells), defaults
// (product word, s1 …, colours).

#include "overlays/OverlayRegistry.h"
#include "overlays/UBlendObjects.h"

QList<OverlayTypeRow> blendTypes() { return {}; }
