#pragma once
// Font family numbers of the older toolkit: a family's position among the
// families installed, stable while the application runs.

#include "platform/core/MacTypes.h"

#include <QString>

using FMFontFamily = SInt16;
inline constexpr FMFontFamily kInvalidFontFamily = -1;

FMFontFamily FMGetFontFamilyFromName(const QString& name);
