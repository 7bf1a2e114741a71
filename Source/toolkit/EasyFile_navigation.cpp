/*
 * Runs the modal dialogs for opening, saving and choosing folders, and hands back the first item
 * picked. Two procedures for opening files store their type and extensions in globals before the
 * dialog starts; EASYFILE_TYPEANDEXTENSIONFILTERPROC reads them while it runs, so they must not
 * change until it ends. EASYFILE_EASYNAVGETFILE and EASYFILE_EASYNAVGETIMAGE use the single call
 * NavGetFile, while the others create, run, query and dispose of a dialog themselves or through
 * runForFirstPick. Selections are copied into file lists before the reply is disposed of.
 */
#include "toolkit/EasyFile_navigation.h"

#include "platform/carbon/Quickdraw.h"
#include "platform/imageio/UTType.h"
#include "platform/services/LaunchServices.h"
#include "toolkit/EasyFile_files.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_files.h"

// With this start value the filter shows every file until an opening procedure sets its own
// criteria. Nothing resets it afterwards, so the last dialog's values remain.
OSType U_EASYFILE_LGTHETYPE = kEasyFileAnyType;
SInt16 U_EASYFILE_LGNUMEXTENSIONS = 0;
// Entries beyond the count are ignored, but an empty first entry has a meaning of its own: see
// extensionListed.
std::array<Str255, 5> U_EASYFILE_LGTHEEXTENSION;

namespace {

// Sets all three together, so that a filter never pairs one caller's type with another's
// extensions.
void setFilterCriteria(OSType fileType, const std::array<Str255, 5>& extensions, SInt16 numExtensions)
{
    U_EASYFILE_LGTHETYPE = fileType;
    U_EASYFILE_LGTHEEXTENSION = extensions;
    U_EASYFILE_LGNUMEXTENSIONS = numExtensions;
}

// The first item of a valid reply's selection.
bool firstPick(const NavReplyRecord& reply, FSRef& item)
{
    // Collected in a local list, so the caller's item changes only on success. A cancelled dialog
    // shows as an invalid record, and its selection is then not read.
    fileListFSRef files;
    if (!reply.validRecord || EASYFILE_AEDESCLISTTOFILELISTFSREF(reply.selection, files) != noErr || files.count < 1)
        return false;
    item = files.items[0];
    return true;
}

// Creates, runs and disposes of a dialog; true with the first pick of a valid reply.
template <typename Create>
bool runForFirstPick(Create create, FSRef& item)
{
    NavDialogRef dialog;
    // Without a dialog there is nothing to run or dispose of, so this is the one early way out.
    if (create(&dialog) != noErr || !dialog)
        return false;
    NavDialogRun(dialog.get());
    NavReplyRecord reply;
    NavDialogGetReply(dialog.get(), &reply);
    // Must come before NavDisposeReply, since the selection is part of the reply.
    const bool picked = firstPick(reply, item);
    NavDisposeReply(&reply);
    NavDialogDispose(dialog);
    return picked;
}

// The older interface: the prompt as title, a single file.
bool getFileWithTitle(const QString& prompt, NavObjectFilterProcPtr filter, FSRef& file)
{
    CGrafPtr savedPort = nullptr;
    GetPort(&savedPort);
    // No port is current while the dialog runs; the caller's is put back straight afterwards,
    // whatever the outcome, so its drawing goes on where it was.
    SetPort(nullptr);
    NavDialogOptions options;
    NavGetDefaultDialogOptions(&options);
    options.windowTitle = prompt;
    // Clears this one flag and keeps the other defaults.
    options.dialogOptionFlags &= ~kNavAllowMultipleFiles;
    NavReplyRecord reply;
    const OSStatus err = NavGetFile(&reply, &options, filter, nullptr);
    SetPort(savedPort);
    const bool picked = err == noErr && firstPick(reply, file);
    NavDisposeReply(&reply);
    return picked;
}

// The item's reference and Launch Services' information on it.
bool lookAt(const AEDesc& item, LSItemInfoRecord& info)
{
    AEDesc asRef;
    FSRef ref;
    // The item is coerced first, as a dialog may describe it in a form other than an FSRef. The
    // chain stops at the first failure, and the filters then decide without any information.
    return AECoerceDesc(item, typeFSRef, &asRef) == noErr && AEDescGetFSRef(asRef, &ref) == noErr
           && LSCopyItemInfoForRef(ref, &info) == noErr;
}

// From the extension, else from the type code.
QString typeIdentifierOf(const LSItemInfoRecord& info)
{
    // The type code counts only when there is no extension, so a file with a misleading extension
    // is judged by that extension.
    if (!info.extension.isEmpty())
        return UTTypeCreatePreferredIdentifierForTag(UTTagClass::FilenameExtension, info.extension);
    return UTTypeCreatePreferredIdentifierForTag(UTTagClass::OSType, UTCreateStringForOSType(info.filetype));
}

bool extensionListed(const QString& extension)
{
    // Both sides are put in upper case, so "jpg" matches "JPG".
    const Str255 upper = COMMONPROCS_UPPERCASE(COMMONPROCS_CF2PSTRING(extension));
    // Keeps a larger count from the caller inside the array: 8 looks at 5 entries. A count of 0 or
    // less compares none.
    const int count = std::min<int>(U_EASYFILE_LGNUMEXTENSIONS, int(U_EASYFILE_LGTHEEXTENSION.size()));
    for (int i = 0; i < count; ++i)
        if (upper == COMMONPROCS_UPPERCASE(U_EASYFILE_LGTHEEXTENSION[std::size_t(i)]))
            return true;
    // An empty first entry means no restriction, so any extension passes even though the loop
    // found no match.
    return U_EASYFILE_LGTHEEXTENSION[0].empty();
}

// True means that the user confirmed, not that the file exists: when creating it fails, the result
// is still true and newFile is an invalid reference.
bool putFile(const QString& proposedName, OSType fileType, OSType creator, FSRef& newFile, FSRef& folder,
             QString& fileName, bool& replacing)
{
    NavDialogCreationOptions options;
    NavGetDefaultDialogCreationOptions(&options);
    options.saveFileName = proposedName;
    NavDialogRef dialog;
    if (NavCreatePutFileDialog(&options, fileType, creator, &dialog) != noErr)
        return false;
    NavDialogRun(dialog.get());
    NavReplyRecord reply;
    NavDialogGetReply(dialog.get(), &reply);
    FSRef chosenFolder;
    // In a save reply the selection is the folder; the file's name comes separately, in
    // saveFileName.
    const bool confirmed = firstPick(reply, chosenFolder);
    if (confirmed) {
        // If the file to be replaced has vanished meanwhile, the lookup below fails and a new
        // empty file is made, with replacing still true.
        replacing = reply.replacing;
        fileName = reply.saveFileName;
        folder = chosenFolder;
        // A file being replaced stays as it is until the caller's write renames
        // the new one over it, so a failed write loses nothing.
        if (!replacing || !EASYFILE_GETFSWITHPARENTANDCFNAMEIFEXISTS(folder, fileName, newFile))
            newFile = EASYFILE_CREATENEWFILEWITHFSREFANDCFNAME(folder, fileName);
    }
    NavDisposeReply(&reply);
    NavDialogDispose(dialog);
    return confirmed;
}

} // namespace

bool EASYFILE_PEASYNAVPUTFILE(const QString&, const QString& name, const QString& extension, OSType fileType,
                              OSType creator, FSRef& newFile, FSRef& folder, QString& fileName, bool& replacing)
{
    // Null parts are joined as well: a null name with "txt" proposes ".txt".
    return putFile(name + QLatin1Char('.') + extension, fileType, creator, newFile, folder, fileName, replacing);
}

bool EASYFILE_EASYNAVPUTFILE(const QString&, const QString& name, const QString& extension, OSType fileType,
                             OSType creator, FSRef& newFile, FSRef& folder, QString& fileName, bool& replacing)
{
    // Only null counts as not given: "Report" with an empty extension proposes "Report.".
    const QString proposed = name.isNull() || extension.isNull() ? QString() : name + QLatin1Char('.') + extension;
    return putFile(proposed, fileType, creator, newFile, folder, fileName, replacing);
}

bool EASYFILE_EASYNAVGETFILE(const QString& prompt, OSType fileType, OSType, const std::array<Str255, 5>& extensions,
                             SInt16 numExtensions, bool, FSRef& file)
{
    setFilterCriteria(fileType, extensions, numExtensions);
    // For any type no filter is passed at all, so the extensions play no part; the filter would
    // have accepted everything too.
    return getFileWithTitle(prompt, fileType == kEasyFileAnyType ? nullptr : EASYFILE_TYPEANDEXTENSIONFILTERPROC, file);
}

bool EASYFILE_EASYNAVGETFILEFOROPEN(const QString&, OSType fileType, OSType, const std::array<Str255, 5>& extensions,
                                    SInt16 numExtensions, FSRef& file)
{
    setFilterCriteria(fileType, extensions, numExtensions);
    return runForFirstPick(
        [](NavDialogRef* dialog) {
            NavDialogCreationOptions options;
            NavGetDefaultDialogCreationOptions(&options);
            return NavCreateChooseFileDialog(&options, EASYFILE_TYPEANDEXTENSIONFILTERPROC, nullptr, dialog);
        },
        file);
}

// Leaves the stored criteria alone, as the graphic filter doesn't read them.
bool EASYFILE_EASYNAVGETIMAGE(const QString& prompt, FSRef& file)
{
    return getFileWithTitle(prompt, EASYFILE_GRAPHICFILEFILTERPROC, file);
}

bool EASYFILE_EASYNAVGETFOLDER(const QString&, FSRef& folder)
{
    return runForFirstPick(
        [](NavDialogRef* dialog) {
            NavDialogCreationOptions options;
            NavGetDefaultDialogCreationOptions(&options);
            return NavCreateChooseFolderDialog(&options, nullptr, nullptr, dialog);
        },
        folder);
}

bool EASYFILE_EASYNAVGETFOLDERORBUNDLE(const QString&, FSRef& folder)
{
    NavDialogCreationOptions options;
    NavGetDefaultDialogCreationOptions(&options);
    // Bundles are folders presented as single items; the added flags let them be offered and
    // entered.
    options.optionFlags |= kNavSupportPackages | kNavAllowOpenPackages;
    NavDialogRef dialog;
    if (NavCreateChooseFolderDialog(&options, nullptr, nullptr, &dialog) != noErr)
        return false;
    NavDialogRun(dialog.get());
    NavReplyRecord reply;
    NavDialogGetReply(dialog.get(), &reply);
    fileListFSS specs;
    const bool picked =
        reply.validRecord && EASYFILE_AEDESCLISTTOFILELISTFSS(reply.selection, specs) == noErr && specs.count >= 1;
    // The selection was read as FSSpecs, so the first is converted to the reference that callers
    // expect.
    if (picked)
        COMMONPROCS_FSSPEC2FSREF(specs.items[0], folder);
    NavDisposeReply(&reply);
    NavDialogDispose(dialog);
    return picked;
}

bool EASYFILE_TYPEANDEXTENSIONFILTERPROC(const AEDesc& item, const NavFileOrFolderInfo& info, void*, NavFilterModes)
{
    // Folders stay visible so that the user can walk through them to a file.
    if (info.isFolder)
        return true;
    LSItemInfoRecord record;
    if (!lookAt(item, record))
        return true;
    if (U_EASYFILE_LGTHETYPE == kEasyFileAnyType || U_EASYFILE_LGTHETYPE == record.filetype)
        return true;
    // The extension is asked only when the type code didn't match. With type "TEXT" and the one
    // extension "txt", a file "a.TXT" of another type still shows; with a count of 0 it would not.
    return !record.extension.isEmpty() && U_EASYFILE_LGNUMEXTENSIONS > 0 && extensionListed(record.extension);
}

bool EASYFILE_GRAPHICFILEFILTERPROC(const AEDesc& item, const NavFileOrFolderInfo& info, void*, NavFilterModes)
{
    if (info.isFolder)
        return true;
    LSItemInfoRecord record;
    if (!lookAt(item, record))
        return true;
    const QString identifier = typeIdentifierOf(record);
    // Conformance follows the type hierarchy, so the single test for images also covers PNG, JPEG
    // and other image types.
    return identifier.isEmpty() || UTTypeConformsTo(identifier, kUTTypeImage);
}

bool EASYFILE_FOLDERORBUNDLEFILTERPROC(const AEDesc& item, const NavFileOrFolderInfo& info, void*, NavFilterModes)
{
    if (info.isFolder)
        return true;
    LSItemInfoRecord record;
    if (!lookAt(item, record))
        return false;
    const QString identifier = typeIdentifierOf(record);
    // One match is enough; a plain text file conforms to none of the four and is hidden.
    for (const QString& type : {kUTTypeFolder, kUTTypeBundle, kUTTypePackage, kUTTypeApplicationBundle})
        if (UTTypeConformsTo(identifier, type))
            return true;
    return false;
}
