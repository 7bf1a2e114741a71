#pragma once
// The toolkit's general procedures: the older alert family with the assertion,
// the fatal stop and the bug-report mail; short-string, number and text
// conversions; small numeric helpers.
//
// Short strings are Mac OS Roman bytes; a literal passed where one is expected
// is taken byte for byte, so literals stay ASCII.

#include "platform/carbon/Icons.h"
#include "platform/carbon/Processes.h"
#include "platform/carbon/Str255.h"
#include "platform/core/CFBase.h"
#include "platform/core/MacTypes.h"
#include "platform/foundation/CFDate.h"
#include "toolkit/commonprocs_files.h"
#include "toolkit/commonprocs_geometry.h"
#include "toolkit/commonprocs_gworlds.h"

#include <QString>
#include <QUrl>

#include <cstdint>

// ---- Alerts ----------------------------------------------------------------
// Each alert is application-modal and answers the item hit: 1 the default
// button, 2 the cancel button, 3 the other button.

SInt16 COMMONPROCS_STANDARDWARNING(const Str255& headline, const Str255& message, const Str255& defaultText,
                                   const Str255& cancelText);
SInt16 COMMONPROCS_STANDARDWARNINGWITHOPTION(const Str255& headline, const Str255& message, const Str255& defaultText,
                                             const Str255& cancelText, const Str255& otherText);
SInt16 COMMONPROCS_NOTIFY(const Str255& message);
SInt16 COMMONPROCS_NOTIFYWITHHEADLINE(const Str255& headline, const Str255& message);
// The same for a text a short string cannot hold whole, such as a specified
// text with the system's reason appended; literals stay short strings.
SInt16 COMMONPROCS_NOTIFY(const QString& message);
SInt16 COMMONPROCS_NOTIFYWITHHEADLINE(const QString& headline, const QString& message);
inline SInt16 COMMONPROCS_NOTIFY(const char* message) { return COMMONPROCS_NOTIFY(Str255(message)); }
inline SInt16 COMMONPROCS_NOTIFYWITHHEADLINE(const char* headline, const char* message)
{
    return COMMONPROCS_NOTIFYWITHHEADLINE(Str255(headline), Str255(message));
}
void COMMONPROCS_NOTIFYANDDECREMENT(const Str255& message, SInt16& counter);
void COMMONPROCS_NOTIFYONDEBUG(bool flag, const Str255& message);
void COMMONPROCS_NOTIFYWITHHEADLINEONDEBUG(bool flag, const Str255& headline, const Str255& message);
// True when the user chose "Save".
bool COMMONPROCS_SAVECHANGES(const Str255& name);
void COMMONPROCS_STANDARDSTOP(const Str255& headline, const Str255& message);
// text: NUL-terminated Mac OS Roman; a null pointer shows an empty text.
void COMMONPROCS_SHOWBUFFER(const Str255& headline, const char* text);
// Shows nothing when the text is null.
void COMMONPROCS_SHOWCFSTRING(const Str255& headline, const QString& text);

// The fatal stop: a stop alert with "Quit" and "Report Bug"; "Report Bug" opens
// a bug-report mail to the recipient setting; either way the process ends with
// a failure status, saving nothing.
[[noreturn]] void COMMONPROCS_TERMINATE(const Str255& headline, const Str255& message);
// A null pointer (or a false presence) ends the process through the fatal stop.
void COMMONPROCS_ASSERT(const void* pointer, const Str255& message);
void COMMONPROCS_ASSERT(bool present, const Str255& message);

// ---- Mail ------------------------------------------------------------------

// The recipients of bug reports and feedback are preferences, empty unless set:
//   "mail/bugReportRecipient"  (used by the fatal stop)
//   "mail/feedbackRecipient"   (used by the feedback command)
inline constexpr const char* kBugReportRecipientKey = "mail/bugReportRecipient";
inline constexpr const char* kFeedbackRecipientKey = "mail/feedbackRecipient";
Str255 bugReportRecipient();
Str255 feedbackRecipient();

// A "mailto:" link of at most 255 bytes. Subject and body are sent as UTF-8 with
// every byte outside the unreserved set percent-encoded, cut only between whole
// characters. Empty when the recipient does not look like an address or does
// not fit.
QUrl mailtoLink(const Str255& recipient, const Str255& subject, const Str255& body);
// Opens a new mail message; opens nothing when no link can be made.
void COMMONPROCS_SENDMAIL(const Str255& recipient, const Str255& subject, const Str255& body);
// Every blank written as "%20", cut at 255 bytes.
Str255 COMMONPROCS_BLANKPROCESSSTRING(const Str255& text);

// ---- Short strings and platform strings -------------------------------------

QString COMMONPROCS_MAKECFSTRING(const Str255& text);
// Empty when the text is null or does not fit in 255 bytes of Mac OS Roman.
Str255 COMMONPROCS_CF2PSTRING(const QString& text);
// Puts a NUL after the text (in place of its 255th byte when it is that long),
// so that the bytes from data() + 1 form a C string.
void COMMONPROCS_ZERODELIMITSTRING(Str255& text);
// The inverse: the 256 bytes hold a C string from data(); it becomes a short
// string of at most 254 bytes.
void COMMONPROCS_ZERODELIMITED2P(Str255& buffer);
CFRange COMMONPROCS_CFRANGEMAKE(CFIndex location, CFIndex length);

// ---- Numbers and text --------------------------------------------------------

Str255 COMMONPROCS_NUM2TEXT(SInt32 number);
// An optional sign and the digits up to the first other character.
SInt32 COMMONPROCS_TEXT2NUM(const Str255& text);
// Four decimals, truncated; a whole number as its integer part alone.
Str255 COMMONPROCS_REAL2STRING(double value);
// digits 0 to 10, truncated; a whole number gets ".0" unless bareWhole.
Str255 COMMONPROCS_REAL2STRINGWITHPRECISION(double value, std::uint8_t digits, bool bareWhole);
// Reads "." or "," as the decimal separator; stops at the first other character.
void COMMONPROCS_STRING2REAL(const Str255& text, double& result);
// "512 KB", "1.5 MB": the tenths are the remainder divided by 102.
Str255 COMMONPROCS_MEMSIZE2NUM(std::uint64_t bytes);
char COMMONPROCS_NIB2CHAR(std::uint8_t nibble);
Str255 COMMONPROCS_BYTE2HEX(std::uint8_t byte);
Str255 COMMONPROCS_RGBCOLOR2WEBCOLOR(const RGBColor& color);

// ---- String operations -----------------------------------------------------

// Upper case with diacritical marks removed.
Str255 COMMONPROCS_UPPERCASE(const Str255& text);
// True when the ending is strictly shorter and ends the text, ignoring case and marks.
bool COMMONPROCS_STRINGENDSON(const Str255& text, const Str255& ending);
void COMMONPROCS_DROPENDING(Str255& text, const Str255& ending);
bool COMMONPROCS_STRINGCONTAINSCHAR(const Str255& text, char character);
bool COMMONPROCS_STRINGMAYBEEMAIL(const Str255& text);
// 36 upper-case hexadecimal digits and hyphens.
Str255 COMMONPROCS_MAKEUUID();

// ---- Small numeric operations ------------------------------------------------

SInt16 COMMONPROCS_SGN(double value);
SInt32 COMMONPROCS_MAX(SInt32 a, SInt32 b);
SInt32 COMMONPROCS_MIN(SInt32 a, SInt32 b);
double COMMONPROCS_FMAX(double a, double b);
double COMMONPROCS_FMIN(double a, double b);
// 0 to 1, from the 16-bit random generator.
double COMMONPROCS_RANDOMPERCENT();
SInt16 COMMONPROCS_RANDOMSIGN();
// 1 to n.
SInt16 COMMONPROCS_RND(SInt16 n);
SInt16 COMMONPROCS_CARBONHIWORD(UInt32 value);
SInt16 COMMONPROCS_CARBONLOWORD(UInt32 value);
void COMMONPROCS_SWAPINT(SInt16& a, SInt16& b);
void COMMONPROCS_SWAPLONGINT(SInt32& a, SInt32& b);
void COMMONPROCS_SWAPUINT32(UInt32& a, UInt32& b);
void COMMONPROCS_SWAPREAL(double& a, double& b);
void COMMONPROCS_SWAPRECT(Rect& a, Rect& b);
void COMMONPROCS_SWAPBYTES16I86(UInt16& value);
void COMMONPROCS_SWAPBYTES32I86(UInt32& value);
void COMMONPROCS_SWAPINT16I86(SInt16& value);
void COMMONPROCS_SWAPINT32I86(SInt32& value);

// ---- System and memory glue ----------------------------------------------------

// The system version: major << 16 | minor << 8 | bug fix, a major above 9
// written as 0x10.
UInt32 COMMONPROCS_GETOSVERSION();
UInt32 osVersionWord(SInt32 major, SInt32 minor, SInt32 bugFix);
// A copy of a heap block (a QByteArray; null is nil). An empty block gives nil
// after the "CloneObject with Zero Size" notice.
QByteArray COMMONPROCS_CLONEOBJECT(const QByteArray& block);

// ---- Dates and system information -------------------------------------------
// The current date is the clock's time as a Gregorian date in the system time
// zone. Names are fixed English texts; formatted dates are written as a formatter
// without a locale writes them ("2011 January 5 14:07:09 CET", "2011-01-05 14:07").

QString COMMONPROCS_CREATECURRENTYEAR();
// Reduced by 100 while above 100: 2011 gives "11", 2100 gives "100".
QString COMMONPROCS_CREATECURRENTSHORTYEAR();
// 1 "January" to 12 "December"; any other value "(say what?)".
Str255 COMMONPROCS_NUM2MONTH(SInt16 month);
QString COMMONPROCS_CREATECURRENTMONTH();
// leadingZero puts a "0" before values below 10.
QString COMMONPROCS_CREATECURRENTSHORTMONTH(bool leadingZero);
QString COMMONPROCS_CREATECURRENTSHORTDAY(bool leadingZero);
// 1 "Monday" to 7 "Sunday"; any other value "no day of the week".
Str255 COMMONPROCS_NUM2WEEKDAY(SInt16 day);
QString COMMONPROCS_CREATECURRENTWEEKDAY();
// The ISO week number.
QString COMMONPROCS_CREATECURRENTWEEKOFYEAR(bool leadingZero);
// leadingZero gives three digits ("005").
QString COMMONPROCS_CREATECURRENTDAYOFYEAR(bool leadingZero);
// Date and time in the long style.
Str255 COMMONPROCS_GETDATEASSTRING(CFAbsoluteTime time);
Str255 COMMONPROCS_GETCURRENTDATEASSTRING();
// Date and time in the short style.
Str255 COMMONPROCS_GETSHORTDATEASSTRING(CFAbsoluteTime time);
Str255 COMMONPROCS_GETCURRENTSHORTDATEASSTRING();
// The time alone, short style.
Str255 COMMONPROCS_GETCURRENTTIMEASSTRING();
Str255 COMMONPROCS_GETUSERNAME();
Str255 COMMONPROCS_GETMACHINENAME();
// True when the application runs from its installed bundle (resource folder).
bool COMMONPROCS_AMIBUNDLED();
// The application's icon from the desktop's icon theme (a null icon when it has
// none); the status of the step that failed, noErr on success.
OSStatus COMMONPROCS_GETAPPLICATIONICONREF(const ProcessSerialNumber& process, IconRef& icon);
