#pragma once
// The classes an archive of effects may name: every effect type by its class
// name, made again by its initWithCoder:, and the colours the effects hold.
// Each family of effect types lists its classes in its own unit.

#include "platform/foundation/NSKeyedUnarchiver.h"

const NSKeyedUnarchiver::AllowedClasses& fxArchiveClasses();

const NSKeyedUnarchiver::AllowedClasses& fxOtherArchiveClasses();
const NSKeyedUnarchiver::AllowedClasses& fxColorArchiveClasses();
const NSKeyedUnarchiver::AllowedClasses& fxBlurSharpenArchiveClasses();
const NSKeyedUnarchiver::AllowedClasses& fxDistortArchiveClasses();
const NSKeyedUnarchiver::AllowedClasses& fxHalftoneArchiveClasses();
const NSKeyedUnarchiver::AllowedClasses& fxColorSpecialArchiveClasses();
const NSKeyedUnarchiver::AllowedClasses& fxStylizeArchiveClasses();
