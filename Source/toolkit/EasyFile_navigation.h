#pragma once
// The older navigation dialogs and their filters (part of the unit EasyFile).
// Each dialog runs application-modally to its end; a cancelled one answers false
// and leaves the out arguments as they were. Prompts, names and extensions are
// full Unicode; the file type and creator codes are kept and select nothing, as
// files here carry none.

#include "platform/carbon/Files.h"
#include "platform/carbon/Navigation.h"
#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"

#include <QString>

#include <array>

// The file filter's criteria, set by the opening procedures before their
// dialog runs: the type to show ("****" every one), how many entries of the
// extension list count (at most 5), and the extensions, compared in upper case.
extern OSType U_EASYFILE_LGTHETYPE;
extern SInt16 U_EASYFILE_LGNUMEXTENSIONS;
extern std::array<Str255, 5> U_EASYFILE_LGTHEEXTENSION;

inline constexpr OSType kEasyFileAnyType = FOUR_CHAR_CODE("****");

// Asks for a file to write, proposing name.extension. On confirming, folder,
// fileName and replacing are the dialog's, and newFile is the file: a new empty
// one, or, when an existing file is being replaced, that file itself, untouched,
// for the caller to replace by an atomic write.
bool EASYFILE_PEASYNAVPUTFILE(const QString& prompt, const QString& name, const QString& extension, OSType fileType,
                              OSType creator, FSRef& newFile, FSRef& folder, QString& fileName, bool& replacing);
// The same; proposes no name unless both name and extension are given.
bool EASYFILE_EASYNAVPUTFILE(const QString& prompt, const QString& name, const QString& extension, OSType fileType,
                             OSType creator, FSRef& newFile, FSRef& folder, QString& fileName, bool& replacing);

// The prompt becomes the window title here and in EASYFILE_EASYNAVGETIMAGE only.
bool EASYFILE_EASYNAVGETFILE(const QString& prompt, OSType fileType, OSType creator,
                             const std::array<Str255, 5>& extensions, SInt16 numExtensions, bool flag, FSRef& file);
bool EASYFILE_EASYNAVGETFILEFOROPEN(const QString& prompt, OSType fileType, OSType creator,
                                    const std::array<Str255, 5>& extensions, SInt16 numExtensions, FSRef& file);
bool EASYFILE_EASYNAVGETIMAGE(const QString& prompt, FSRef& file);
bool EASYFILE_EASYNAVGETFOLDER(const QString& prompt, FSRef& folder);
bool EASYFILE_EASYNAVGETFOLDERORBUNDLE(const QString& prompt, FSRef& folder);

// Each shows every folder first. An item that cannot be looked at is shown by
// the first two and hidden by the last.
bool EASYFILE_TYPEANDEXTENSIONFILTERPROC(const AEDesc& item, const NavFileOrFolderInfo& info, void* clientData,
                                         NavFilterModes mode);
// Images, and files whose type is unknown.
bool EASYFILE_GRAPHICFILEFILTERPROC(const AEDesc& item, const NavFileOrFolderInfo& info, void* clientData,
                                    NavFilterModes mode);
// Folders, bundles, packages and applications.
bool EASYFILE_FOLDERORBUNDLEFILTERPROC(const AEDesc& item, const NavFileOrFolderInfo& info, void* clientData,
                                       NavFilterModes mode);
