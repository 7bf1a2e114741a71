#pragma once
// Typed readers and writers of single preference keys, all in the application
// domain "com.qor.lumavista". Numbers and reals are stored as decimal text,
// booleans as booleans. No writer synchronises: a group of writes ends with
// PREFSWRITER_PREFSSYNCANDFLUSH.

#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"

#include <QString>
#include <QUrl>

inline constexpr const char* kPreferencesDomain = "com.qor.lumavista";

// Must run before any other call of the preference units; starts a run.
void PREFSWRITER_INITPREFSWRITER();
// The domain every call uses.
QString prefsWriterDomain();

// Missing keys read as empty text, null, 0, 0.0, false or an empty URL.
Str255 PREFSWRITER_PREFSREADSTRING(const Str255& key);
QString PREFSWRITER_PREFSREADCFSTRING(const Str255& key);
SInt32 PREFSWRITER_PREFSREADNUMBER(const Str255& key);
double PREFSWRITER_PREFSREADREAL(const Str255& key);
// Only true/false, yes/no and 1/0 count; anything else reads false.
bool PREFSWRITER_PREFSREADBOOL(const Str255& key);
// key + ".red", ".green", ".blue", each cut to 16 bits.
RGBColor PREFSWRITER_PREFSREADRGBCOLOR(const Str255& key);
QUrl PREFSWRITER_PREFSREADURL(const Str255& key);

// A null text is stored as an empty one.
void PREFSWRITER_PREFSWRITECFSTRING(const Str255& key, const QString& value);
void PREFSWRITER_PREFSWRITESTRING(const Str255& key, const Str255& value);
void PREFSWRITER_PREFSWRITENUMBER(const Str255& key, SInt32 value);
// Four decimals.
void PREFSWRITER_PREFSWRITEREAL(const Str255& key, double value);
void PREFSWRITER_PREFSWRITEBOOL(const Str255& key, bool value);
void PREFSWRITER_PREFSWRITERGBCOLOR(const Str255& key, const RGBColor& value);
// An empty URL stores "No Valid URL", any other its file-system path.
void PREFSWRITER_PREFSWRITEURL(const Str255& key, const QUrl& value);
// A failure to write the file is told once a run, with its cause; the file
// stays as it was.
void PREFSWRITER_PREFSSYNCANDFLUSH();
void prefsWriterRemoveKey(const Str255& key);
