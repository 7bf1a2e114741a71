/*
 * Reads and writes typed settings by key in one preferences domain. Numbers, reals and colour
 * channels are kept as text and pass through the string functions both ways, while booleans go to
 * the store directly. A write only sets the value; PREFSWRITER_PREFSSYNCANDFLUSH must follow to
 * save it. The domain name and the flag for a failure already told are shared state, which
 * PREFSWRITER_INITPREFSWRITER resets.
 */
#include "document/app/prefswriter.h"

#include "platform/core/WriteFailure.h"
#include "platform/foundation/CFPreferences.h"
#include "toolkit/commonprocs.h"

namespace {

QString lgCFCurrentApp;
// A failed write is told once a run: each later one fails for the same cause.
bool lgToldNotSaved = false;

QString keyOf(const Str255& key) { return key.toQString(); }

QVariant readValue(const Str255& key) { return CFPreferencesCopyAppValue(keyOf(key), prefsWriterDomain()); }

void writeValue(const Str255& key, const QVariant& value)
{
    CFPreferencesSetAppValue(keyOf(key), value, prefsWriterDomain());
}

} // namespace

void PREFSWRITER_INITPREFSWRITER()
{
    lgCFCurrentApp = QString::fromLatin1(kPreferencesDomain);
    lgToldNotSaved = false;
}

QString prefsWriterDomain()
{
    // preferencesOpenStore asks for the domain before PREFSWRITER_INITPREFSWRITER has run, so an
    // empty name falls back to the same constant.
    return lgCFCurrentApp.isEmpty() ? QString::fromLatin1(kPreferencesDomain) : lgCFCurrentApp;
}

QString PREFSWRITER_PREFSREADCFSTRING(const Str255& key)
{
    const QVariant value = readValue(key);
    // Only simple values read as text. A missing key, which gives an invalid QVariant, and a list
    // or map answer a null QString, which callers can tell from empty text with isNull().
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: return value.toString();
    default: return QString();
    }
}

Str255 PREFSWRITER_PREFSREADSTRING(const Str255& key)
{
    return COMMONPROCS_CF2PSTRING(PREFSWRITER_PREFSREADCFSTRING(key));
}

SInt32 PREFSWRITER_PREFSREADNUMBER(const Str255& key) { return COMMONPROCS_TEXT2NUM(PREFSWRITER_PREFSREADSTRING(key)); }

double PREFSWRITER_PREFSREADREAL(const Str255& key)
{
    double value = 0.0;
    COMMONPROCS_STRING2REAL(PREFSWRITER_PREFSREADSTRING(key), value);
    return value;
}

bool PREFSWRITER_PREFSREADBOOL(const Str255& key)
{
    return CFPreferencesGetAppBooleanValue(keyOf(key), prefsWriterDomain());
}

RGBColor PREFSWRITER_PREFSREADRGBCOLOR(const Str255& key)
{
    RGBColor color;
    // Each channel has a key of its own: "ink" is read from "ink.red", "ink.green" and "ink.blue".
    // The cast keeps the low 16 bits, so 65535 stays and 65536 would become 0.
    color.red = static_cast<UInt16>(PREFSWRITER_PREFSREADNUMBER(key + ".red"));
    color.green = static_cast<UInt16>(PREFSWRITER_PREFSREADNUMBER(key + ".green"));
    color.blue = static_cast<UInt16>(PREFSWRITER_PREFSREADNUMBER(key + ".blue"));
    return color;
}

QUrl PREFSWRITER_PREFSREADURL(const Str255& key)
{
    const QString text = PREFSWRITER_PREFSREADCFSTRING(key);
    return text.isNull() ? QUrl() : QUrl(text, QUrl::StrictMode);
}

void PREFSWRITER_PREFSWRITECFSTRING(const Str255& key, const QString& value)
{
    // A null QString is replaced by an empty one, so the key holds a text and not a null value.
    writeValue(key, value.isNull() ? QStringLiteral("") : value);
}

void PREFSWRITER_PREFSWRITESTRING(const Str255& key, const Str255& value)
{
    PREFSWRITER_PREFSWRITECFSTRING(key, value.toQString());
}

void PREFSWRITER_PREFSWRITENUMBER(const Str255& key, SInt32 value)
{
    PREFSWRITER_PREFSWRITESTRING(key, COMMONPROCS_NUM2TEXT(value));
}

void PREFSWRITER_PREFSWRITEREAL(const Str255& key, double value)
{
    PREFSWRITER_PREFSWRITESTRING(key, COMMONPROCS_REAL2STRING(value));
}

void PREFSWRITER_PREFSWRITEBOOL(const Str255& key, bool value) { writeValue(key, value); }

void PREFSWRITER_PREFSWRITERGBCOLOR(const Str255& key, const RGBColor& value)
{
    PREFSWRITER_PREFSWRITENUMBER(key + ".red", value.red);
    PREFSWRITER_PREFSWRITENUMBER(key + ".green", value.green);
    PREFSWRITER_PREFSWRITENUMBER(key + ".blue", value.blue);
}

void PREFSWRITER_PREFSWRITEURL(const Str255& key, const QUrl& value)
{
    // The strict parser in PREFSWRITER_PREFSREADURL refuses the spaces in this text, so it reads
    // back as an invalid URL.
    if (value.isEmpty())
        PREFSWRITER_PREFSWRITECFSTRING(key, QStringLiteral("No Valid URL"));
    else
        PREFSWRITER_PREFSWRITECFSTRING(key, value.isLocalFile() ? value.toLocalFile() : value.path());
}

// An invalid QVariant stands for no value, and setting no value is how CFPreferences removes a
// key.
void prefsWriterRemoveKey(const Str255& key) { writeValue(key, QVariant()); }

void PREFSWRITER_PREFSSYNCANDFLUSH()
{
    // The synchronise call stands first in the condition, so it runs even after a failure was
    // told; the other two tests only decide whether to speak.
    CFPreferencesFileFailure failure;
    // A file that cannot be kept at all was told at start-up.
    if (CFPreferencesAppSynchronize(prefsWriterDomain(), &failure) || lgToldNotSaved
        || CFPreferencesStoreFailure(prefsWriterDomain()))
        return;
    // Set before the alert, so that another failed write while it shows stays silent.
    lgToldNotSaved = true;
    COMMONPROCS_NOTIFYWITHHEADLINE(
        QStringLiteral("Settings Not Saved"),
        appendingReason(QStringLiteral("I could not save your settings in \u201c%1\u201d").arg(failure.path),
                        failure.reason)
            + QStringLiteral(". What you changed lasts only until I quit."));
}
