#pragma once
// Interface files: Qt Designer forms "<name>.ui", looked up in the application's
// resources (":/ui") and then in the folders added with AddNibSearchFolder.
//
// A window is the form's top-level widget (a QDialog or QWidget), named by its
// object name. It comes out hidden and application-modal. Its buttons with a
// "command" property send that command when clicked, to the button first and
// then on to the window and the application; Escape and the close box send
// "not!", and a form's accept() sends "ok  ": the window's handlers decide.

#include "platform/carbon/MacWindows.h"
#include "platform/core/MacTypes.h"

#include <QString>

struct IBNibRef {
    QString path;
};

// The statuses' low bytes are not 0, so that they stay failures as exit codes.
inline constexpr OSStatus nibFileNotFoundErr = -10960;
inline constexpr OSStatus nibFileUnreadableErr = -10961;
inline constexpr OSStatus nibWindowNotFoundErr = -10962;

OSStatus CreateNibReference(const QString& nibName, IBNibRef* outNibRef);
OSStatus CreateWindowFromNib(const IBNibRef& nib, const QString& windowName, WindowPtr* outWindow);

// Searched in the order added, after the application's resources.
void AddNibSearchFolder(const QString& folder);
