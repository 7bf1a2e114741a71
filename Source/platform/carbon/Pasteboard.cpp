#include "platform/carbon/Pasteboard.h"

#include "platform/imageio/UTType.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <vector>

namespace {

struct Flavor {
    QString mimeType;
    QString type;
    PasteboardItemID item = 0;
    // Null until a promise is kept.
    mutable QByteArray data;
    mutable bool promised = false;
};

struct Contents {
    std::vector<Flavor> flavors;
    PasteboardPromiseKeeper keeper;
};

// What the clipboard offers; the contents are shared with the pasteboard
// reference, so that later flavours and the keeper reach them.
class PasteboardMimeData : public QMimeData {
public:
    explicit PasteboardMimeData(std::shared_ptr<const Contents> contents) : contents_(std::move(contents)) {}

    QStringList formats() const override
    {
        QStringList mimeTypes;
        for (const Flavor& flavor : contents_->flavors)
            mimeTypes << flavor.mimeType;
        return mimeTypes;
    }

    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    // A keeper may let the event loop run while it encodes, in which the
    // clipboard can change hands and this object go: the contents are held
    // for the call, and this object is not touched after the keeper.
    QVariant retrieveData(const QString& mimeType, QMetaType) const override
    {
        const std::shared_ptr<const Contents> contents = contents_;
        for (const Flavor& flavor : contents->flavors) {
            if (flavor.mimeType != mimeType)
                continue;
            if (flavor.promised && contents->keeper) {
                flavor.data = contents->keeper(flavor.item, flavor.type);
                flavor.promised = flavor.data.isNull();
            }
            return flavor.data.isNull() ? QVariant() : QVariant(flavor.data);
        }
        return {};
    }

private:
    std::shared_ptr<const Contents> contents_;
};

} // namespace

class Pasteboard {
public:
    std::shared_ptr<Contents> contents;
    QPointer<QMimeData> offered;

    bool isOwner() const { return offered && QGuiApplication::clipboard()->mimeData() == offered; }

    // Hands the clipboard a new offer of the contents; the clipboard owns it.
    void offer()
    {
        auto mimeData = std::make_unique<PasteboardMimeData>(contents);
        offered = mimeData.get();
        QGuiApplication::clipboard()->setMimeData(mimeData.release());
    }
};

OSStatus PasteboardCreate(const QString& name, PasteboardRef* pasteboard)
{
    if (name != kPasteboardClipboard || !pasteboard)
        return paramErr;
    *pasteboard = std::make_shared<Pasteboard>();
    return noErr;
}

OSStatus PasteboardClear(const PasteboardRef& pasteboard)
{
    if (!pasteboard)
        return paramErr;
    pasteboard->contents = std::make_shared<Contents>();
    pasteboard->offer();
    return noErr;
}

PasteboardSyncFlags PasteboardSynchronize(const PasteboardRef& pasteboard)
{
    return pasteboard && pasteboard->isOwner() ? kPasteboardClientIsOwner : kPasteboardModified;
}

OSStatus PasteboardSetPromiseKeeper(const PasteboardRef& pasteboard, PasteboardPromiseKeeper keeper)
{
    if (!pasteboard || !pasteboard->contents)
        return notPasteboardOwnerErr;
    pasteboard->contents->keeper = std::move(keeper);
    return noErr;
}

OSStatus PasteboardPutItemFlavor(const PasteboardRef& pasteboard, PasteboardItemID item, const QString& flavorType,
                                 const QByteArray& data, PasteboardFlavorFlags flags)
{
    if (!pasteboard || !pasteboard->isOwner())
        return notPasteboardOwnerErr;
    Contents& contents = *pasteboard->contents;
    const QString mimeType = UTTypeCopyPreferredTagWithClass(flavorType, UTTagClass::MIMEType);
    if (mimeType.isEmpty())
        return badPasteboardFlavorErr;
    for (const Flavor& flavor : contents.flavors)
        if (flavor.mimeType == mimeType)
            return badPasteboardFlavorErr;
    const bool promised = data.isNull() && (flags & kPasteboardFlavorPromised);
    if (promised && !contents.keeper)
        return noPasteboardPromiseKeeperErr;
    contents.flavors.push_back({mimeType, flavorType, item, data, promised});
    // Some desktops take the list of formats when the clipboard is set.
    pasteboard->offer();
    return noErr;
}
