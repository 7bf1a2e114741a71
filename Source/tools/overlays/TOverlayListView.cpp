/*
 * Keeps a view in step with the current entry of a list in the data model. The index lives in the
 * model under indexKey_, while lastIndex remembers the entry the pictures were built for; a switch
 * is the difference between the two. setUpShop makes them equal and needs theData in place by
 * then; setFromTo moves both, rebuilds the view and records the undo step.
 */
#include "tools/overlays/TOverlayListView.h"

#include "platform/appkit/UndoStep.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "toolkit/CGCocoaGlue.h"

TOverlayListView::TOverlayListView(const char* changeNotification, const char* undoName, const char* indexKey,
                                   QWidget* parent)
    : TOverlayView(parent), undoName_(undoName), indexKey_(indexKey)
{
    // Blends and frames of other documents post the same notification.
    NSNotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(changeNotification),
                                                      [this](QObject* sender, const QVariantMap&) {
                                                          // The cast gives null for a sender of another type.
                                                          // The list is asked for at each post, so the test
                                                          // follows the objects as they stand then.
                                                          auto* object = qobject_cast<TOverlayGeneric*>(sender);
                                                          if (object && objects().contains(object))
                                                              objectHasChanged();
                                                      });
}

TOverlayListView::~TOverlayListView() = default;

CGContextRef TOverlayListView::createCropContext() const
{
    if (!hasPicture())
        return nullptr;
    CGImageRef crop = theData->createCropWithSize();
    if (!crop)
        return nullptr;
    // The crop fitted as getTargetBounds fits the rendered picture it becomes.
    const CGRect target =
        targetBoundsFor(CGSizeMake(double(CGImageGetWidth(crop)), double(CGImageGetHeight(crop))), getWorkBounds());
    const CGRect r = CGRectMake(0, 0, target.size.width, target.size.height);
    CGContextRef working = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(r, true);
    // This save has no matching restore here: the caller receives the context with one state still
    // on its stack.
    CGContextSaveGState(working);
    CGContextDrawImage(working, r, crop);
    return working;
}

void TOverlayListView::setUpShop(TMyDocument* document)
{
    TOverlayView::setUpShop(document);
    lastIndex = currentIndex();
}

// Without a data model the index reads 0; currentObject still checks it against the list, so an
// empty list gives null.
UInt32 TOverlayListView::currentIndex() const { return theData ? theData->property(indexKey_).value<UInt32>() : 0; }

TOverlayGeneric* TOverlayListView::currentObject() const
{
    const QList<TOverlayGeneric*> list = objects();
    return currentIndex() < UInt32(list.size()) ? list.at(int(currentIndex())) : nullptr;
}

void TOverlayListView::setFromTo(UInt32 oldIndex, UInt32 newIndex)
{
    // Both indexes are passed on because the model may already hold the new one, as it does when
    // switchToCurrent calls.
    replaceInManager(oldIndex, newIndex);
    if (theData)
        theData->setProperty(indexKey_, QVariant::fromValue(newIndex));
    lastIndex = newIndex;
    recalcFromScratch();
    update();
    // The closures keep only the two indexes and get the view as an argument. After a switch from
    // 1 to 3, undo calls setFromTo(3, 1) and redo setFromTo(1, 3).
    UndoStep::push<TOverlayListView>(
        undoManager(), this, QString::fromLatin1(undoName_),
        [oldIndex, newIndex](TOverlayListView& v) { v.setFromTo(newIndex, oldIndex); },
        [oldIndex, newIndex](TOverlayListView& v) { v.setFromTo(oldIndex, newIndex); });
}

void TOverlayListView::switchToCurrent()
{
    // Choosing the current entry again ends here, without a rebuild or an undo step.
    if (currentIndex() != lastIndex)
        setFromTo(lastIndex, currentIndex());
}
