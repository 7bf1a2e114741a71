/*
 * Turns the clock and the calendar into text, and looks up user, machine, bundle and icon details.
 * The procedures for parts of today's date read the clock through currentDate, and those for a
 * full date or time go through formatted, so both work in local time. Names and formats are fixed
 * and English, whatever the user's locale.
 */
#include "toolkit/commonprocs.h"

#include "platform/foundation/CFBundle.h"
#include "platform/services/LaunchServices.h"

#include <QDateTime>
#include <QLocale>

namespace {

// Converting to local time before taking the date matters around midnight, when UTC can be on
// another day.
QDate currentDate() { return QDateTimeFromCFAbsoluteTime(CFAbsoluteTimeGetCurrent()).toLocalTime().date(); }

// A width of 0 leaves the digits alone, and rightJustified does not shorten here: 7 becomes "07",
// or "007" at width 3, and stays "7" without the leading zero.
QString padded(int value, bool leadingZero, int width = 2)
{
    return QString::number(value).rightJustified(leadingZero ? width : 0, QLatin1Char('0'));
}

// The styles of a formatter without a locale (the neutral root locale).
const QString kLongDateTime = QStringLiteral("yyyy MMMM d HH:mm:ss t");
const QString kShortDateTime = QStringLiteral("yyyy-MM-dd HH:mm");
const QString kShortTime = QStringLiteral("HH:mm");

Str255 formatted(CFAbsoluteTime time, const QString& format)
{
    return COMMONPROCS_CF2PSTRING(QLocale::c().toString(QDateTimeFromCFAbsoluteTime(time).toLocalTime(), format));
}

} // namespace

QString COMMONPROCS_CREATECURRENTYEAR() { return QString::number(currentDate().year()); }

QString COMMONPROCS_CREATECURRENTSHORTYEAR()
{
    int year = currentDate().year();
    while (year > 100)
        year -= 100;
    return QString::number(year);
}

// Months count from 1, so 3 reads names[2], "March"; the range test keeps 0 and 13 away from the
// table.
Str255 COMMONPROCS_NUM2MONTH(SInt16 month)
{
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? Str255(names[month - 1]) : Str255("(say what?)");
}

QString COMMONPROCS_CREATECURRENTMONTH()
{
    return COMMONPROCS_MAKECFSTRING(COMMONPROCS_NUM2MONTH(SInt16(currentDate().month())));
}

QString COMMONPROCS_CREATECURRENTSHORTMONTH(bool leadingZero) { return padded(currentDate().month(), leadingZero); }

QString COMMONPROCS_CREATECURRENTSHORTDAY(bool leadingZero) { return padded(currentDate().day(), leadingZero); }

// The table starts with Monday because QDate::dayOfWeek gives 1 for Monday and 7 for Sunday.
Str255 COMMONPROCS_NUM2WEEKDAY(SInt16 day)
{
    static const char* const names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return day >= 1 && day <= 7 ? Str255(names[day - 1]) : Str255("no day of the week");
}

QString COMMONPROCS_CREATECURRENTWEEKDAY()
{
    return COMMONPROCS_MAKECFSTRING(COMMONPROCS_NUM2WEEKDAY(SInt16(currentDate().dayOfWeek())));
}

QString COMMONPROCS_CREATECURRENTWEEKOFYEAR(bool leadingZero)
{
    // QDate counts ISO weeks, so the first days of January can give 52 or 53, the last week of the
    // year before.
    return padded(currentDate().weekNumber(), leadingZero);
}

QString COMMONPROCS_CREATECURRENTDAYOFYEAR(bool leadingZero)
{
    // Three digits, since the day number runs up to 366.
    return padded(currentDate().dayOfYear(), leadingZero, 3);
}

Str255 COMMONPROCS_GETDATEASSTRING(CFAbsoluteTime time) { return formatted(time, kLongDateTime); }

Str255 COMMONPROCS_GETCURRENTDATEASSTRING() { return COMMONPROCS_GETDATEASSTRING(CFAbsoluteTimeGetCurrent()); }

Str255 COMMONPROCS_GETSHORTDATEASSTRING(CFAbsoluteTime time) { return formatted(time, kShortDateTime); }

Str255 COMMONPROCS_GETCURRENTSHORTDATEASSTRING()
{
    return COMMONPROCS_GETSHORTDATEASSTRING(CFAbsoluteTimeGetCurrent());
}

Str255 COMMONPROCS_GETCURRENTTIMEASSTRING() { return formatted(CFAbsoluteTimeGetCurrent(), kShortTime); }

Str255 COMMONPROCS_GETUSERNAME() { return COMMONPROCS_CF2PSTRING(CSCopyUserName(false)); }

Str255 COMMONPROCS_GETMACHINENAME() { return COMMONPROCS_CF2PSTRING(CSCopyMachineName()); }

bool COMMONPROCS_AMIBUNDLED()
{
    FSRef location;
    bool isFolder = false;
    // The path is looked up again to fill isFolder; the && keeps that from running when no
    // location was found.
    return GetProcessBundleLocation({0, kCurrentProcess}, &location) == noErr
           && FSPathMakeRef(location.path, &location, &isFolder) == noErr && isFolder;
}

OSStatus COMMONPROCS_GETAPPLICATIONICONREF(const ProcessSerialNumber& process, IconRef& icon)
{
    // Cleared first, so that a failure in the steps below hands back an empty icon with the
    // status, not the caller's old one.
    icon = IconRef();
    FSRef location;
    if (const OSStatus status = GetProcessBundleLocation(process, &location); status != noErr)
        return status;
    UInt32 flags = 0;
    if (const OSStatus status = LSCopyItemInfoForRef(location, &flags); status != noErr)
        return status;
    return GetIconRefFromTheme(CFBundleGetIdentifier(), &icon);
}
