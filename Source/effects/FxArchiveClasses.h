#pragma once
// The classes an archive of effects may name: every effect type by its class
// name, made again by its initWithCoder:, and the colours the effects hold.
// Each effect type adds its row to the table.

#include "platform/foundation/NSKeyedUnarchiver.h"

const NSKeyedUnarchiver::AllowedClasses& fxArchiveClasses();
