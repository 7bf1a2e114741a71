#pragma once
// The Flickr upload command: signs the user in when needed (frob, browser,
// token), checks a stored token, asks for the title and privacy level, and
// uploads the image as a JPEG. The sign-in lives in the Flickr account
// (FlickrAccount.h).

#include "platform/quartz/CGImage.h"

#include <QString>

void FLICKRUPLOAD_UPLOADTOFLICKR(const CGImageRef& image, const QString& name);
// True when signed in with a token that allows uploads; the outputs hold it.
bool FLICKRUPLOAD_GETFLICKERTOKEN(QString& token, QString& userName, QString& permission);
// True while an upload command runs; the Flickr destination is then disabled.
bool FLICKRUPLOAD_ISBUSY();
