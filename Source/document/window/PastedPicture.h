#pragma once
// Picture data on a pasteboard (the clipboard, or what a drag carries) taken
// in as a picture: the bytes are read at once, as the pasteboard belongs to
// the window's thread, and decoded by a load, as a file's picture is.

#include "platform/appkit/NSPasteboard.h"
#include "platform/imageio/ImageSourceLoad.h"

#include <memory>

// The load of the pasteboard's picture: its bitmap data, else the first page
// of its PDF data, else a bitmap it offers without data; null when it offers
// none of these. Failing, it says why the first of them gave no picture.
std::unique_ptr<ImageSourceLoad> pasteboardPictureLoad(const NSPasteboard& pasteboard);
