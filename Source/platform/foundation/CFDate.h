#pragma once
// The platform's absolute time: seconds since 1 January 2001, 00:00 UTC.

#include <QDateTime>

#include <functional>

using CFAbsoluteTime = double;

inline constexpr CFAbsoluteTime kCFAbsoluteTimeIntervalSince1970 = 978307200.0;

// 0 for an invalid date time.
inline CFAbsoluteTime CFAbsoluteTimeFromQDateTime(const QDateTime& time)
{
    if (!time.isValid())
        return 0;
    return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0 - kCFAbsoluteTimeIntervalSince1970;
}

inline QDateTime QDateTimeFromCFAbsoluteTime(CFAbsoluteTime time)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>((time + kCFAbsoluteTimeIntervalSince1970) * 1000.0),
                                          Qt::UTC);
}

// Now, from the installed clock (the system clock unless one is installed).
CFAbsoluteTime CFAbsoluteTimeGetCurrent();
using CFClock = std::function<CFAbsoluteTime()>;
// Replaces the clock; a null clock puts the system clock back. Returns the one replaced.
CFClock CFAbsoluteTimeInstallClock(CFClock clock);
