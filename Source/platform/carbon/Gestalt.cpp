/*
 * Maps a selector to one capture group of the kernel release and returns it as a number.
 */
#include "platform/carbon/Gestalt.h"

#include <QRegularExpression>
#include <QSysInfo>

OSErr Gestalt(OSType selector, SInt32* response)
{
    int field = 0;
    if (selector == gestaltSystemVersionMajor)
        field = 1;
    else if (selector == gestaltSystemVersionMinor)
        field = 2;
    else if (selector == gestaltSystemVersionBugFix)
        field = 3;
    if (field == 0 || !response)
        return gestaltUndefSelectorErr;
    // The second and third parts are optional: for "6.1" group 3 is empty, and toInt makes it 0.
    static const QRegularExpression release(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = release.match(QSysInfo::kernelVersion());
    *response = match.hasMatch() ? SInt32(match.captured(field).toInt()) : 0;
    return noErr;
}
