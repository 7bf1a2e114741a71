#pragma once
// The older image-file writers (part of the unit writegraphics): one writer per
// file format, chosen by a four-character format code, writing an image or an
// off-screen graphics world with a resolution and an alpha flag and nothing
// else (no metadata), and the overwrite of an image file in its own format.
//
// Every writer reports its real result: true only when the file was written.
// Failures show the alert of their step. A writer given no URL asks for a file
// with the put-file dialog; cancelling it answers false without an alert.
// Files are written atomically (see ImageDestination.h), so a failed write
// leaves an old file as it was. PICT and camera-raw (CR2) data cannot be
// written (no format of platform/imageio/ImageFileFormats.h writes them):
// those writers end in their failure message.
//
// The encoding and writing, and the reading of a file to be overwritten for
// its format, run on a worker while the windows keep painting
// (platform/appkit/KeepWindowsPainted.h).

#include "platform/carbon/QDOffscreen.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGImage.h"

#include <QString>
#include <QUrl>

// Overwrites the image file at the URL in the format its contents have (by
// its name when they say nothing), at 72 dpi, without alpha or metadata. A
// camera-raw file, whatever its contents, and a format without a writer here
// give "Unable to Resolve Image Type"; a file that is gone "Lost file".
// False, without an alert, for no URL or no image.
bool WRITEGRAPHICS_OVERWRITEURLWITHIMAGE(const QUrl& url, const CGImageRef& image);

// Removes the image-file extensions from the name and hands everything to the
// writer of the format code; a code without a writer writes nothing (false).
bool WRITEGRAPHICS_SAVEIMAGETOFILE(const CGImageRef& image, const QString& name, UInt32 formatCode, bool alpha,
                                   float firstResolution, float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEIMAGEASPNG(const CGImageRef& image, const QString& name, bool alpha, float firstResolution,
                                  float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEIMAGEASJPG(const CGImageRef& image, const QString& name, bool alpha, float firstResolution,
                                  float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEIMAGEASTIFF(const CGImageRef& image, const QString& name, bool alpha, float firstResolution,
                                   float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEIMAGEASBMP(const CGImageRef& image, const QString& name, bool alpha, float firstResolution,
                                  float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEIMAGEASPICT(const CGImageRef& image, const QString& name, bool alpha, float firstResolution,
                                   float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEIMAGEASPSD(const CGImageRef& image, const QString& name, bool alpha, float firstResolution,
                                  float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEIMAGEASJ2K(const CGImageRef& image, const QString& name, bool alpha, float firstResolution,
                                  float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEIMAGEASPDF(const CGImageRef& image, const QString& name, bool alpha, float firstResolution,
                                  float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEIMAGEASGIF(const CGImageRef& image, const QString& name, bool alpha, float firstResolution,
                                  float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEIMAGEASCR2(const CGImageRef& image, const QString& name, bool alpha, float firstResolution,
                                  float secondResolution, const QUrl& url);

// The same with a graphics world: its pixels become an image, with alpha when
// the flag is set (GIF always), and go to the image writer. A nil world writes
// nothing (false).
bool WRITEGRAPHICS_SAVEGWTOFILE(CGrafPtr world, const QString& name, UInt32 formatCode, bool alpha,
                                float firstResolution, float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEGWASPNG(CGrafPtr world, const QString& name, bool alpha, float firstResolution,
                               float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEGWASJPG(CGrafPtr world, const QString& name, bool alpha, float firstResolution,
                               float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEGWASTIFF(CGrafPtr world, const QString& name, bool alpha, float firstResolution,
                                float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEGWASBMP(CGrafPtr world, const QString& name, bool alpha, float firstResolution,
                               float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEGWASPICT(CGrafPtr world, const QString& name, bool alpha, float firstResolution,
                                float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEGWASPSD(CGrafPtr world, const QString& name, bool alpha, float firstResolution,
                               float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEGWASJ2K(CGrafPtr world, const QString& name, bool alpha, float firstResolution,
                               float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEGWASPDF(CGrafPtr world, const QString& name, bool alpha, float firstResolution,
                               float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEGWASGIF(CGrafPtr world, const QString& name, bool alpha, float firstResolution,
                               float secondResolution, const QUrl& url);
bool WRITEGRAPHICS_SAVEGWASCR2(CGrafPtr world, const QString& name, bool alpha, float firstResolution,
                               float secondResolution, const QUrl& url);
