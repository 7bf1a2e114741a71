#pragma once
// The picture of every desktop.

#include <QString>

// Makes the file the picture of every desktop (see platform/services/
// DesktopPicture.h). Nothing happens for an empty path; when nothing could set
// the picture an alert names the file, and says so when the desktop did not
// answer. The user declining in the desktop's own dialog is no failure.
void CODESKTOPINTEGRATION_MAKEIMAGETOWALLPAPER(const QString& path);
