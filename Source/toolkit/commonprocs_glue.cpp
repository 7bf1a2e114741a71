/*
 * Packs the Mac OS version that Gestalt reports into one 32-bit word, and copies byte blocks, with
 * an alert for a block that exists but holds no bytes.
 */
#include "toolkit/commonprocs.h"

#include "platform/carbon/Gestalt.h"

UInt32 osVersionWord(SInt32 major, SInt32 minor, SInt32 bugFix)
{
    // Majors above 9 all become 0x10, so 10.4.11 gives 0x10040B and 11.4.11 gives the same.
    if (major > 9)
        major = 0x10;
    return UInt32(major) * 65536 + UInt32(minor) * 256 + UInt32(bugFix);
}

UInt32 COMMONPROCS_GETOSVERSION()
{
    SInt32 major = 0;
    SInt32 minor = 0;
    SInt32 bugFix = 0;
    Gestalt(gestaltSystemVersionMajor, &major);
    Gestalt(gestaltSystemVersionMinor, &minor);
    Gestalt(gestaltSystemVersionBugFix, &bugFix);
    return osVersionWord(major, minor, bugFix);
}

QByteArray COMMONPROCS_CLONEOBJECT(const QByteArray& block)
{
    if (block.isNull())
        return {};
    if (block.isEmpty()) {
        COMMONPROCS_NOTIFYWITHHEADLINE(
            "CloneObject with Zero Size",
            "Vantry is about o clone an object with 0 memsize. This will likely lead to an Assertion failure soon");
        return {};
    }
    // Building from pointer and size makes a deep copy; copying the QByteArray itself would only
    // share its data.
    return QByteArray(block.constData(), block.size());
}
