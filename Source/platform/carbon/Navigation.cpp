/*
 * Runs file dialogs in steps: a create call stores the options, NavDialogRun shows the panel and
 * stores the reply, and NavDialogGetReply copies it out. Put-file dialogs use the save panel and
 * the two choose kinds share the open panel. NavGetFile goes through the same steps in one call.
 * The reply stays in the dialog until the next run or its disposal.
 */
#include "platform/carbon/Navigation.h"

#include "platform/appkit/FilePanels.h"
#include "platform/foundation/CFURL.h"

#include <QFileInfo>

struct NavDialog {
    enum class Kind { PutFile, ChooseFile, ChooseFolder } kind;
    NavDialogCreationOptions options;
    NavObjectFilterProcPtr filterProc = nullptr;
    void* clientData = nullptr;
    NavReplyRecord reply;
};

// Defined here, where NavDialog is complete; code that sees only the header's forward declaration
// can still own a dialog.
void NavDialogDeleter::operator()(NavDialog* dialog) const { delete dialog; }

namespace {

OSStatus create(NavDialog::Kind kind, const NavDialogCreationOptions* options, NavObjectFilterProcPtr filterProc,
                void* clientData, NavDialogRef* outDialog)
{
    if (!options || !outDialog)
        return paramErr;
    // The options are copied, so the caller's may go. clientData is kept as a bare pointer and
    // must stay valid for as long as the filter can be called. The empty reply is invalid, so
    // asking for it before a run gives userCanceledErr.
    outDialog->reset(new NavDialog{kind, *options, filterProc, clientData, {}});
    return noErr;
}

std::function<bool(const QString&)> filterFor(const NavDialog& dialog)
{
    if (!dialog.filterProc)
        return {};
    // The procedure and its data are captured by value, so the filter holds no reference to the
    // dialog.
    return [proc = dialog.filterProc, data = dialog.clientData](const QString& path) {
        return proc(AEDescFromFSRef(FSRef{path}), NavFileOrFolderInfo{QFileInfo(path).isDir()}, data,
                    kNavFilteringBrowserList);
    };
}

NavReplyRecord replyFor(const QList<QUrl>& picked)
{
    NavReplyRecord reply;
    // A pick that gives no file reference is skipped. The next index comes from the list's size,
    // so there are no gaps: if the second of three picks fails, the others get 1 and 2.
    for (const QUrl& url : picked) {
        FSRef item;
        if (CFURLGetFSRef(url, &item))
            AEPutDesc(reply.selection, static_cast<long>(reply.selection.items.size()) + 1, AEDescFromFSRef(item));
    }
    // An empty list, as after a cancel, makes the reply invalid.
    reply.validRecord = !reply.selection.items.empty();
    return reply;
}

NavReplyRecord runPutFile(const NavDialog& dialog)
{
    // Without a window: application-modal, as the older dialogs run.
    SavePanelRequest request;
    request.title = dialog.options.windowTitle;
    request.nameFieldStringValue = dialog.options.saveFileName;
    const QString path = CFURLCopyFileSystemPath(FilePanels::current().runSavePanel(request));
    const QFileInfo file(FSCleanPath(path));
    FSRef folder;
    NavReplyRecord reply;
    // Only the folder has to exist, as the file may be new; that is why the reply carries a folder
    // reference and a separate name. An empty path leaves the reply invalid.
    if (path.isEmpty() || FSPathMakeRef(file.absolutePath(), &folder) != noErr)
        return reply;
    AEPutDesc(reply.selection, 1, AEDescFromFSRef(folder));
    reply.saveFileName = file.fileName();
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to count
    // that as a replacement too.
    reply.replacing = file.exists() || file.isSymLink();
    reply.validRecord = true;
    return reply;
}

NavReplyRecord runChoose(const NavDialog& dialog)
{
    OpenPanelRequest request;
    request.title = dialog.options.windowTitle;
    request.window = dialog.options.parentWindow;
    request.allowsMultipleSelection = dialog.options.optionFlags & kNavAllowMultipleFiles;
    request.choosesFolders = dialog.kind == NavDialog::Kind::ChooseFolder;
    // The filter applies to both files and folders; the callback tells them apart by isFolder.
    request.filter = filterFor(dialog);
    return replyFor(FilePanels::current().runOpenPanel(request));
}

} // namespace

OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* options)
{
    if (!options)
        return paramErr;
    *options = NavDialogCreationOptions{};
    return noErr;
}

OSStatus NavGetDefaultDialogOptions(NavDialogOptions* options)
{
    if (!options)
        return paramErr;
    *options = NavDialogOptions{};
    return noErr;
}

OSStatus NavCreatePutFileDialog(const NavDialogCreationOptions* options, OSType, OSType, NavDialogRef* outDialog)
{
    return create(NavDialog::Kind::PutFile, options, nullptr, nullptr, outDialog);
}

OSStatus NavCreateChooseFileDialog(const NavDialogCreationOptions* options, NavObjectFilterProcPtr filterProc,
                                   void* clientData, NavDialogRef* outDialog)
{
    return create(NavDialog::Kind::ChooseFile, options, filterProc, clientData, outDialog);
}

OSStatus NavCreateChooseFolderDialog(const NavDialogCreationOptions* options, NavObjectFilterProcPtr filterProc,
                                     void* clientData, NavDialogRef* outDialog)
{
    return create(NavDialog::Kind::ChooseFolder, options, filterProc, clientData, outDialog);
}

OSStatus NavDialogRun(NavDialog* dialog)
{
    if (!dialog)
        return paramErr;
    // The whole reply is replaced, so a second run leaves nothing of the first.
    dialog->reply = dialog->kind == NavDialog::Kind::PutFile ? runPutFile(*dialog) : runChoose(*dialog);
    return noErr;
}

OSStatus NavDialogGetReply(const NavDialog* dialog, NavReplyRecord* reply)
{
    if (!dialog || !reply)
        return paramErr;
    *reply = dialog->reply;
    // The reply is copied out before this test, so after a cancel the caller holds an invalid
    // record and not an old one.
    return dialog->reply.validRecord ? noErr : userCanceledErr;
}

void NavDialogDispose(NavDialogRef& dialog) { dialog.reset(); }

OSStatus NavDisposeReply(NavReplyRecord* reply)
{
    if (!reply)
        return paramErr;
    *reply = NavReplyRecord{};
    return noErr;
}

OSStatus NavGetFile(NavReplyRecord* reply, const NavDialogOptions* options, NavObjectFilterProcPtr filterProc,
                    void* clientData)
{
    if (!reply || !options)
        return paramErr;
    // The older options hold only flags and a title; the parent window stays null.
    NavDialogCreationOptions creation;
    creation.optionFlags = options->dialogOptionFlags;
    creation.windowTitle = options->windowTitle;
    NavDialogRef dialog;
    // The statuses can be ignored: the pointers passed are not null, so creating and running
    // cannot give paramErr.
    NavCreateChooseFileDialog(&creation, filterProc, clientData, &dialog);
    NavDialogRun(dialog.get());
    NavDialogGetReply(dialog.get(), reply);
    // A cancel shows only in the reply's validRecord, which callers must check.
    return noErr;
}
