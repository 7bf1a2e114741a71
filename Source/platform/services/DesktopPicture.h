#pragma once
// The picture of every desktop. The desktop portal is asked first; where it is
// missing or fails, the desktop's own tool named by XDG_CURRENT_DESKTOP (a
// list, the first known entry that works wins):
//   GNOME and relatives (Unity, Budgie, Pantheon)  gsettings, light and dark picture
//   Cinnamon, MATE                                  gsettings, their own schemas
//   KDE                                             plasma-apply-wallpaperimage
//   XFCE                                            xfconf-query, every monitor's last-image
// A tool's picture counts as set only when the setting reads back as set
// (the Plasma tool, whose setting cannot be read back, by its status).
// Nothing is tried while the session bus, through which every way goes,
// does not answer, nor after a tool that did not answer by the launcher's
// deadline. Programs are started through the Launcher seam with argument
// lists.

#include "platform/services/WallpaperPortal.h"

#include <QString>

// Done when the picture was set; Cancelled when the user declined in the
// portal's dialog (nothing else is tried); NoAnswer when the session bus or a
// tool did not answer in time; Failed when nothing worked.
WallpaperPortal::Answer SetDesktopPicture(const QString& path);
