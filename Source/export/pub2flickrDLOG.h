#pragma once
// The publish dialog: the account, the title and the privacy level of a photo.

#include "platform/carbon/CarbonEvents.h"

#include <QString>

// Shows the user name, the title and the privacy level (1 private to 5
// public; any other shows private, as the upload takes it). Unless cancelled,
// the title (cut to 255 bytes of UTF-8 between whole characters) and the level
// come back as the user set them; accountChange tells whether the user asked
// for another account, which also answers false. True when the user chose to
// publish.
bool PUB2FLICKRDLOG_SHOWPUB2FLICKRDIALOG(const QString& userName, QString& title, SInt16& privacyLevel,
                                         bool& accountChange);
OSStatus PUB2FLICKRDLOG_SETUPDIALOGHANDLER(EventRef event, void* userData);
