/*
 * Reads the current time through one replaceable function, kept in a static that is never null
 * because a null clock is swapped for systemNow.
 */
#include "platform/foundation/CFDate.h"

#include <utility>

namespace {

CFAbsoluteTime systemNow() { return CFAbsoluteTimeFromQDateTime(QDateTime::currentDateTimeUtc()); }

CFClock& installedClock()
{
    static CFClock clock = systemNow;
    return clock;
}

} // namespace

CFAbsoluteTime CFAbsoluteTimeGetCurrent() { return installedClock()(); }

CFClock CFAbsoluteTimeInstallClock(CFClock clock)
{
    return std::exchange(installedClock(), clock ? std::move(clock) : CFClock(systemNow));
}
