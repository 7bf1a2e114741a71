#pragma once
// The toolbox's 16-bit pseudo-random generator, seeded once per process.

#include "platform/core/MacTypes.h"

// -32767 to 32767.
SInt16 Random();
