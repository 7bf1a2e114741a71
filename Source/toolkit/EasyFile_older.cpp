/*
 * Opens files at their start, writes Pascal strings to them, and builds folder names and paths.
 * The three opening procedures share openAtStart and differ in permission and alert text; the
 * caller owns the fork they return. The writing procedures continue at the fork's mark, so
 * successive calls follow one another in the file.
 */
#include "toolkit/EasyFile_files.h"

#include "toolkit/commonprocs.h"

#include <QDir>

namespace {

OSErr openAtStart(FSIORefNum& fork, const FSRef& ref, SInt8 permissions, const char* invalidReference)
{
    // The alert doesn't end the call: opening is still tried, and its error goes back to the
    // caller.
    if (!COMMONPROCS_FSREFISVALID(ref))
        COMMONPROCS_NOTIFY(invalidReference);
    const OSErr err = FSOpenFork(ref, permissions, &fork);
    if (err == noErr)
        FSSetForkPosition(fork, fsFromStart, 0);
    return err;
}

} // namespace

OSErr EASYFILE_PSPPASCALOPENFILEREADONLY(FSIORefNum& fork, const FSRef& ref)
{
    return openAtStart(fork, ref, fsRdPerm,
                       "PSpPascalOpenFile called with invalid FSRef. Open will fail. File must be created before I "
                       "can rewrite.");
}

OSErr EASYFILE_PSPPASCALOPENFILE(FSIORefNum& fork, const FSRef& ref)
{
    return openAtStart(fork, ref, fsRdPerm,
                       "PSpPascalOpenFile called with invalid FSRef. Open will fail. File must be created before I "
                       "can rewrite. Please use \"Save As...\" to write to a new file");
}

OSErr EASYFILE_PSPREWRITE(FSIORefNum& fork, const FSRef& ref, SInt32, SInt32)
{
    return openAtStart(fork, ref, fsRdWrPerm,
                       "PSpRewrite called with invalid FSRef. Write will fail. File must be created before I can "
                       "rewrite. Please use \"Save As...\" to write to a new file");
}

void EASYFILE_FILEWRITE(FSIORefNum fork, const Str255& text)
{
    // A Str255 keeps its length in byte 0 and its text from byte 1, so "abc" writes three bytes
    // starting at data() + 1.
    if (!text.empty())
        FSWriteFork(fork, fsAtMark, 0, text.length(), text.data() + 1, nullptr);
}

void EASYFILE_FILEWRITELN(FSIORefNum fork, const Str255& text)
{
    Str255 line = text;
    // A full text has no room for another byte, so 254 characters and the return (13) are written.
    if (line.length() == Str255::kCapacity)
        line[Str255::kCapacity] = 13;
    else
        line += "\r";
    EASYFILE_FILEWRITE(fork, line);
}

QString EASYFILE_GETAPPDIRNAME() { return QDir::current().dirName() + QLatin1Char(':'); }

QString EASYFILE_GETFULLPATH(SInt32 folderNumber, SInt16 volume, char separator)
{
    QString path;
    FSRef folder;
    // The cast restores a large node number that arrived as a negative value.
    UInt32 number = static_cast<UInt32>(folderNumber);
    while (FSResolveNodeID(volume, number, &folder) == noErr) {
        QString name;
        FSCatalogInfo info;
        if (FSGetCatalogInfo(folder, &info, &name, nullptr, nullptr) != noErr)
            break;
        // Works upward from the folder: "me/", then "home/me/", then "/home/me/" at the root.
        path.prepend(name + QLatin1Char(separator));
        // Tested after prepending, so that the root's separator is included. A lookup that fails
        // earlier ends the walk with the part gathered so far.
        if (number == fsRtDirID)
            break;
        number = info.parentDirID;
    }
    return path;
}
