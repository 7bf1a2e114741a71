#pragma once
// The older picture readers (part of the unit EasyFile): images from file
// specifications, pictures through the graphics importers, and a file's
// picture scaled into an off-screen graphics world. They keep no state; what
// they return belongs to the caller, and nil means the file gave nothing.

#include "platform/carbon/Files.h"
#include "platform/carbon/QDOffscreen.h"
#include "platform/carbon/Quickdraw.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGImage.h"

#include <QString>
#include <QUrl>

// As EASYFILE_GETCGIMAGEFROMFSREFUSINGCG, for the file an older file specification names.
CGImageRef EASYFILE_GETCGIMAGEFROMFSSUSINGCG(const FSSpec& file, SInt32& orientation);
CGImageRef EASYFILE_GETCGIMAGEFROMFSS(const FSSpec& file);
// The name receives the file's name, whatever the result.
PicHandle EASYFILE_READPICTUREFROMFSS(const FSSpec& file, QString& name);
PicHandle EASYFILE_READPICTUREFROMFSREFUSINGQT(const FSRef& file, QString& name);
PicHandle EASYFILE_READPICTUREFROMFSREF(const FSRef& file, QString& name);
// The file's image drawn into a world of its size, recorded as a picture; the
// draw clears its rectangle first, so partial alpha ends over black.
PicHandle EASYFILE_GETPICTFROMURLUSINGCG(const QUrl& url, SInt32& orientation);
// The file's picture scaled into a world of its size divided by the divisors,
// on white; nil for a divisor below 1 or a world side that would be below 1.
GWorldPtr EASYFILE_GETSCALEDGWIMAGEFROMFSREF(const FSRef& file, SInt16 horizontalDivisor, SInt16 verticalDivisor);
// The built-in resource name.extension as a picture; nil when it is missing.
PicHandle EASYFILE_LOADPICTUREFROMBUNDLE(const QString& name, const QString& extension);
