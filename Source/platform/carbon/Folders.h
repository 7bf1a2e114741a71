#pragma once
// The folder manager: where the system keeps the application's folders.
//
//   user domain, application support:   QStandardPaths::GenericDataLocation
//   shared domain, application support:  the preference "folders/sharedDomain",
//                                        "/usr/local/share" unless set
//   user domain, temporary items:        the private hand-off folder, "hand-off"
//                                        under the cache location, mode 0700
//   user domain, pictures:               QStandardPaths::PicturesLocation (the
//                                        XDG pictures folder, ~/Pictures unless set)
//
// The hand-off folder is made exclusively; an existing one is used only when it
// is a real folder (no link) owned by the user, and its mode is set to 0700.

#include "platform/carbon/Files.h"

inline constexpr SInt16 kUserDomain = -32763;
inline constexpr SInt16 kLocalDomain = -32765;

inline constexpr OSType kApplicationSupportFolderType = FOUR_CHAR_CODE("asup");
inline constexpr OSType kTemporaryFolderType = FOUR_CHAR_CODE("temp");
inline constexpr OSType kPictureDocumentsFolderType = FOUR_CHAR_CODE("pdoc");

inline constexpr bool kCreateFolder = true;
inline constexpr bool kDontCreateFolder = false;

inline constexpr const char* kSharedDomainKey = "folders/sharedDomain";
inline constexpr const char* kSharedDomainDefault = "/usr/local/share";

// fnfErr when the folder is missing and not to be (or cannot be) made;
// paramErr for a domain or type not listed above.
OSErr FSFindFolder(SInt16 domain, OSType folderType, bool createFolder, FSRef* found);
