#pragma once
// The classes an archive of effects may name: every effect type of the
// registry by its class name, made again by its initWithCoder:, and the
// colours the effects hold.

#include "platform/foundation/NSKeyedUnarchiver.h"

const NSKeyedUnarchiver::AllowedClasses& fxArchiveClasses();
