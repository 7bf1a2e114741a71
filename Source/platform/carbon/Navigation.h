#pragma once
// Navigation Services: the older put-file, choose-file and choose-folder
// dialogs, run application-modally through the FilePanels seam. Picks come back
// as descriptor lists of file references ("fsrf"). Files here carry no type or
// creator codes, so the codes a dialog is given are kept and select nothing.

#include "platform/carbon/AEDataModel.h"
#include "platform/core/MacTypes.h"

#include <QString>

#include <memory>

class QWidget;

using NavDialogOptionFlags = UInt32;
inline constexpr NavDialogOptionFlags kNavAllowMultipleFiles = 0x80;
inline constexpr NavDialogOptionFlags kNavSupportPackages = 0x1000;
inline constexpr NavDialogOptionFlags kNavAllowOpenPackages = 0x2000;

inline constexpr OSStatus userCanceledErr = -128;

using NavFilterModes = SInt16;
inline constexpr NavFilterModes kNavFilteringBrowserList = 0;

struct NavFileOrFolderInfo {
    bool isFolder = false;
};

// Answers whether the dialog shows the item.
using NavObjectFilterProcPtr = bool (*)(const AEDesc& item, const NavFileOrFolderInfo& info, void* callBackUD,
                                        NavFilterModes filterMode);

struct NavDialogCreationOptions {
    NavDialogOptionFlags optionFlags = 0;
    QString windowTitle;
    // The put-file dialog's proposed name.
    QString saveFileName;
    QWidget* parentWindow = nullptr;
};

// The older interface's options.
struct NavDialogOptions {
    NavDialogOptionFlags dialogOptionFlags = 0;
    QString windowTitle;
};

struct NavReplyRecord {
    bool validRecord = false;
    // The put-file dialog's pick exists and the user agreed to replace it.
    bool replacing = false;
    // Put-file: the folder; the others: the items picked.
    AEDescList selection = AECreateList();
    QString saveFileName;
};

struct NavDialog;
struct NavDialogDeleter {
    void operator()(NavDialog* dialog) const;
};
using NavDialogRef = std::unique_ptr<NavDialog, NavDialogDeleter>;

// Single selection, packages not shown.
OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* options);
OSStatus NavGetDefaultDialogOptions(NavDialogOptions* options);

OSStatus NavCreatePutFileDialog(const NavDialogCreationOptions* options, OSType fileType, OSType fileCreator,
                                NavDialogRef* outDialog);
// A null filter shows everything.
OSStatus NavCreateChooseFileDialog(const NavDialogCreationOptions* options, NavObjectFilterProcPtr filterProc,
                                   void* clientData, NavDialogRef* outDialog);
OSStatus NavCreateChooseFolderDialog(const NavDialogCreationOptions* options, NavObjectFilterProcPtr filterProc,
                                     void* clientData, NavDialogRef* outDialog);
OSStatus NavDialogRun(NavDialog* dialog);
// A cancelled dialog gives an invalid reply.
OSStatus NavDialogGetReply(const NavDialog* dialog, NavReplyRecord* reply);
void NavDialogDispose(NavDialogRef& dialog);
OSStatus NavDisposeReply(NavReplyRecord* reply);

// The older interface: a choose-file dialog run at once.
OSStatus NavGetFile(NavReplyRecord* reply, const NavDialogOptions* options, NavObjectFilterProcPtr filterProc,
                    void* clientData);
