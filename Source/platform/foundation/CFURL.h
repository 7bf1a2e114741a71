#pragma once
// URLs of file references; the path conversions are in CFURLPath.h.

#include "platform/carbon/Files.h"
#include "platform/core/CFURLPath.h"

// An empty URL for a reference that names no item.
QUrl CFURLCreateFromFSRef(const FSRef& ref);
// False, leaving the reference as it was, when the URL is no file or resource
// URL or no item is there.
bool CFURLGetFSRef(const QUrl& url, FSRef* ref);
