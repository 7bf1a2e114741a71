#pragma once
// The Pasteboard Manager over the desktop's clipboard. Only the general
// pasteboard (kPasteboardClipboard) exists, holding one item: the flavours of
// every item put are offered together. Flavours are named by type identifiers
// ("public.png") and offered to other programs under their MIME types.
//
// A promised flavour (data null, kPasteboardFlavorPromised) is made by the
// pasteboard's promise keeper the first time a receiver asks for it, and kept;
// putting it costs nothing.

#include "platform/core/MacTypes.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

using PasteboardItemID = quintptr;
using PasteboardFlavorFlags = UInt32;
using PasteboardSyncFlags = UInt32;

inline constexpr PasteboardFlavorFlags kPasteboardFlavorNoFlags = 0;
inline constexpr PasteboardFlavorFlags kPasteboardFlavorPromised = 1u << 9;

inline constexpr PasteboardSyncFlags kPasteboardModified = 1u << 0;
inline constexpr PasteboardSyncFlags kPasteboardClientIsOwner = 1u << 1;

inline constexpr OSStatus badPasteboardSyncErr = -25130;
inline constexpr OSStatus badPasteboardFlavorErr = -25134;
inline constexpr OSStatus notPasteboardOwnerErr = -25135;
inline constexpr OSStatus noPasteboardPromiseKeeperErr = -25136;

inline const QString kPasteboardClipboard = QStringLiteral("com.apple.pasteboard.clipboard");

class Pasteboard;
using PasteboardRef = std::shared_ptr<Pasteboard>;

// The data of a promised flavour; null when it cannot be made, which leaves
// the flavour out for that receiver.
using PasteboardPromiseKeeper = std::function<QByteArray(PasteboardItemID item, const QString& flavorType)>;

// paramErr for any name but kPasteboardClipboard.
OSStatus PasteboardCreate(const QString& name, PasteboardRef* pasteboard);
// Empties the clipboard and makes this reference its owner.
OSStatus PasteboardClear(const PasteboardRef& pasteboard);
// kPasteboardClientIsOwner while the clipboard holds what this reference put;
// kPasteboardModified once something else has replaced it.
PasteboardSyncFlags PasteboardSynchronize(const PasteboardRef& pasteboard);
OSStatus PasteboardSetPromiseKeeper(const PasteboardRef& pasteboard, PasteboardPromiseKeeper keeper);
// notPasteboardOwnerErr unless cleared by this reference (and not replaced
// since); badPasteboardFlavorErr for a type without a MIME type or one already
// put; noPasteboardPromiseKeeperErr for a promise made before a keeper is set.
OSStatus PasteboardPutItemFlavor(const PasteboardRef& pasteboard, PasteboardItemID item, const QString& flavorType,
                                 const QByteArray& data, PasteboardFlavorFlags flags);
