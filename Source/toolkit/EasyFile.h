#pragma once
// Reading pictures from files: the first image of an image file with its
// orientation or property dictionary, the first page of a PDF document, and
// the type tests that choose between the two.
//
// Images come out upright whatever orientation the file stores, so the
// orientation handed back is 1 (0 when no URL could be made for the file).

#include "platform/carbon/Files.h"
#include "platform/carbon/Str255.h"
#include "platform/quartz/CGImage.h"
#include "toolkit/EasyFile_files.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

CGImageRef EASYFILE_GETCGIMAGEFROMFSREFUSINGCG(const FSRef& file, SInt32& orientation);
// A PDF document gives its first page and no properties. Where these readers
// give nil, failure (when asked) says why, as a sentence for the user.
CGImageRef EASYFILE_GETCGIMAGEWITHPROPERTIESFROMFSREFUSINGCG(const FSRef& file, std::optional<QVariantMap>& properties,
                                                             QString* failure = nullptr);
// When no image source can be made the orientation keeps the caller's value.
CGImageRef EASYFILE_GETCGIMAGEFROMURLUSINGCG(const QUrl& url, SInt32& orientation);
CGImageRef EASYFILE_GETCGIMAGEWITHPROPERTIESFROMURLUSINGCG(const QUrl& url, std::optional<QVariantMap>& properties,
                                                           QString* failure = nullptr);
CGImageRef EASYFILE_GETSINGLECGIMAGEFROMPDFVIAURLUSINGCG(const QUrl& url, QString* failure = nullptr);

// By the name extension, or without one by the type code (files here carry
// none); the contents are not looked at.
bool EASYFILE_FILECONFORMSTOCFSTRING(const FSRef& file, const QString& type);
bool EASYFILE_FILECONFORMSTO(const FSRef& file, const Str255& type);
// The extension compared with the given one, both in upper case.
bool EASYFILE_EXTENSIONCONFORMSTO(const FSRef& file, const Str255& extension);

// A built-in image resource; empty texts mean none. Nil when it is missing.
CGImageRef EASYFILE_GETCGIMAGEFROMBUNDLE(const Str255& name, const Str255& extension, const Str255& subFolder);
