#pragma once
// Icons come from the desktop's icon theme.

#include "platform/core/MacTypes.h"

#include <QIcon>
#include <QString>

using IconRef = QIcon;

inline constexpr OSErr noSuchIconErr = -2582;

// The theme's icon of that name; a null icon and noSuchIconErr when it has none.
OSErr GetIconRefFromTheme(const QString& name, IconRef* icon);
