/*
 * Edits the model's effect list and keeps the panels in step with it. Insertion, removal and moves
 * follow one pattern: change the list, lay the panels out, register the undo step, then post the
 * change, so that observers find the list already updated. Panel positions are not stored; each
 * layout pass adds up the heights from the top in list order. Effects are shared references, and
 * the undo functions hold their own, so a removed effect and its panel can come back.
 */
#include "tools/fx/TFxManager.h"
#include "document/model/UDataModel.h"
#include "effects/stack/TFxBackground.h"
#include "platform/appkit/NSDocument.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "toolkit/CGglue_text.h"

#include <QPropertyAnimation>

#include <algorithm>

namespace {

const char* const changeFxName = "Change F/X";

// Starts a slide of the panel to the position; the effect's animator holds it
// (replacing any slide still running).
void slidePanel(TFxGeneric& fx, QWidget& panel, const QPoint& target)
{
    // Two animations on the same position would pull the panel both ways, so the old one goes
    // first. Deleting it leaves the panel where it had got to.
    if (fx.myAnimator)
        delete fx.myAnimator.data();
    // No start value is set, so the slide begins at the panel's position when it starts; callers
    // that want it to enter from the side move the panel there first.
    auto* slide = new QPropertyAnimation(&panel, "pos", &panel); // the panel owns it
    slide->setEndValue(target);
    fx.myAnimator = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Fades the panel in from 0.9; the panel counts as animating until the fade ends.
void fadeIn(QWidget& panel)
{
    auto* background = qobject_cast<TFxBackground*>(&panel);
    if (!background)
        return;
    background->setAlphaValue(0.9);
    background->animationIsRunning = true;
    background->animateAlphaValue(1);
}

// A panel without this property yields an invalid variant, which reads as false, so it counts as
// settled.
bool isAnimating(const QWidget& panel) { return panel.property("animationIsRunning").toBool(); }

void attachPanel(TFxGeneric& fx, QWidget& manager)
{
    QWidget* panel = fx.view();
    panel->setProperty("myMaster", QVariant::fromValue<QObject*>(&fx));
    panel->setParent(&manager);
    // Qt hides a widget when its parent changes, so it must be shown again.
    panel->show();
}

} // namespace

TFxManager::TFxManager(QWidget* parent) : QWidget(parent) {}

TFxManager::~TFxManager() = default;

QUndoStack* TFxManager::undoManager() const { return myMaster ? myMaster->undoManager() : nullptr; }

TFxList* TFxManager::list() const { return theData ? &theData->theFxList : nullptr; }

// Compares by identity, not content. The result is -1 for null, for an effect outside the list and
// when there is no model, which lets callers test one value.
int TFxManager::indexOf(const TFxGeneric* fx) const
{
    const TFxList* fxList = list();
    if (!fxList || !fx)
        return -1;
    for (int i = 0; i < fxList->size(); ++i)
        if (fxList->at(i).get() == fx)
            return i;
    return -1;
}

void TFxManager::registerUndo(UndoStep::Change<TFxManager> undo, UndoStep::Change<TFxManager> redo)
{
    UndoStep::push(undoManager(), this, QString::fromLatin1(changeFxName), std::move(undo), std::move(redo));
}

void TFxManager::setUpShop(NSDocument* document)
{
    myMaster = document;
    if (!list())
        return;
    int top = 0;
    for (const TFxGenericRef& fx : *list()) {
        fx->loadView();
        attachPanel(*fx, *this);
        fx->view()->move(0, top);
        fx->completeInit();
        // The height is read after completeInit, so a panel that changes its height there still
        // pushes the next one down correctly.
        top += fx->view()->height();
    }
}

float TFxManager::calculateViewSize(float extraHeight) const
{
    if (!list())
        return 0;
    float height = extraHeight;
    for (const TFxGenericRef& fx : *list())
        height += float(fx->view()->height());
    // Panels of 120 and 80 with 60 extra need 260; under a superview 400 high the result is 400.
    if (parentWidget())
        height = std::max(height, float(parentWidget()->height()));
    return height;
}

void TFxManager::recalcAllViews()
{
    const float height = calculateViewSize(0);
    // Without a model the height is 0, so this return also protects the loop below from a null
    // list.
    if (height == 0)
        return;
    resize(width(), int(height));
    int top = 0;
    for (const TFxGenericRef& fx : *list()) {
        QWidget* panel = fx->view();
        // A panel still fading in starts its slide again from the right edge towards its new top;
        // a settled one is put in place at once.
        if (isAnimating(*panel)) {
            panel->move(width(), top);
            slidePanel(*fx, *panel, QPoint(0, top));
        } else {
            panel->move(0, top);
        }
        top += panel->height();
    }
}

void TFxManager::insertFX(const TFxGenericRef& fx, unsigned position)
{
    TFxList* fxList = list();
    if (!fxList || !fx)
        return;
    // A position past the end appends: 9 in a list of 3 becomes 3. Redo uses this clamped index.
    const int at = std::min(int(position), int(fxList->size()));
    QWidget* panel = fx->view();
    int top = 0;
    for (int i = 0; i < at; ++i)
        top += fxList->at(i)->view()->height();
    // Measured before the insertion, while the new panel is not yet in the list, so its height is
    // passed as the extra and counted once.
    const float height = calculateViewSize(float(panel->height()));
    fxList->insert(at, fx);
    attachPanel(*fx, *this);
    panel->move(width() + 1, top);
    // Comes before recalcAllViews below, which looks at the animating flag set here; without it
    // the panel would be placed directly instead of sliding in.
    fadeIn(*panel);
    slidePanel(*fx, *panel, QPoint(0, top));
    top += panel->height();
    for (int i = at + 1; i < fxList->size(); ++i) {
        QWidget* following = fxList->at(i)->view();
        following->move(0, top);
        top += following->height();
    }
    resize(width(), int(height));
    recalcAllViews();
    // A size of 1 means the stack was empty until now, so the notice has to disappear.
    if (fxList->size() == 1)
        redisplayNotice();
    registerUndo([fx](TFxManager& m) { m.removeFX(fx.get()); },
                 [fx, at](TFxManager& m) { m.insertFX(fx, unsigned(at)); });
    postFXChange();
}

void TFxManager::removeFX(TFxGeneric* fx)
{
    const int at = indexOf(fx);
    if (at < 0)
        return;
    TFxList* fxList = list();
    // Holds the effect past removeAt, which may drop the last other reference and leave fx
    // dangling. The undo step captures this reference too.
    const TFxGenericRef kept = fxList->at(at);
    if (QWidget* panel = kept->viewIfLoaded()) {
        panel->hide();
        // Takes the panel out of the manager's children, so the manager no longer deletes it; an
        // undo attaches it again through insertFX.
        panel->setParent(nullptr);
    }
    fxList->removeAt(at);
    rebuildAndAnimate();
    if (fxList->isEmpty())
        redisplayNotice();
    resize(width(), int(calculateViewSize(0)));
    registerUndo([kept, at](TFxManager& m) { m.insertFX(kept, unsigned(at)); },
                 [kept](TFxManager& m) { m.removeFX(kept.get()); });
    postFXChange();
}

void TFxManager::moveFxUp(TFxGeneric* fx)
{
    const int at = indexOf(fx);
    // Covers both the top effect (0) and one that is not in the list (-1).
    if (at <= 0)
        return;
    const TFxGenericRef kept = list()->at(at);
    exchangeFx(unsigned(at), unsigned(at - 1));
    // The reverse step names the effect, not an index, and looks its place up again when it runs.
    registerUndo([kept](TFxManager& m) { m.moveFxDown(kept.get()); },
                 [kept](TFxManager& m) { m.moveFxUp(kept.get()); });
    postFXChange();
}

void TFxManager::moveFxDown(TFxGeneric* fx)
{
    const int at = indexOf(fx);
    if (at < 0 || at + 1 >= list()->size())
        return;
    const TFxGenericRef kept = list()->at(at);
    exchangeFx(unsigned(at), unsigned(at + 1));
    registerUndo([kept](TFxManager& m) { m.moveFxUp(kept.get()); },
                 [kept](TFxManager& m) { m.moveFxDown(kept.get()); });
    postFXChange();
}

void TFxManager::exchangeFx(unsigned a, unsigned b)
{
    TFxList* fxList = list();
    if (!fxList || a >= unsigned(fxList->size()) || b >= unsigned(fxList->size()))
        return;
    fxList->swapItemsAt(int(a), int(b));
    rebuildAndAnimate();
}

void TFxManager::rebuildAndAnimate()
{
    if (!list())
        return;
    // Panels slide from where they stand to their new tops: if heights 100 and 60 swap, the 60
    // goes to 0 and the 100 to 60. The manager's own size is not touched, so removeFX sets it
    // afterwards.
    int top = 0;
    for (const TFxGenericRef& fx : *list()) {
        QWidget* panel = fx->view();
        slidePanel(*fx, *panel, QPoint(0, top));
        top += panel->height();
    }
}

void TFxManager::postFXChange() { NSNotificationCenter::defaultCenter().post(QStringLiteral("fxHasChanged"), this); }

void TFxManager::addFX(const TFxGenericRef& fx)
{
    if (!fx || !list())
        return;
    fx->view();
    fx->setDefaultValues();
    fx->view()->setProperty("myMaster", QVariant::fromValue<QObject*>(fx.get()));
    // Inserting at the list's size appends, so a new effect is applied after those already there.
    // This call registers the undo step; completeInit follows once the panel has its parent and
    // place.
    insertFX(fx, unsigned(list()->size()));
    fx->completeInit();
    fx->postChange();
}

void TFxManager::redisplayNotice()
{
    update();
    if (parentWidget())
        parentWidget()->update();
}

void TFxManager::paintEvent(QPaintEvent*)
{
    // A missing model counts as an empty stack and shows the notice too.
    if (list() && !list()->isEmpty())
        return;
    NSGraphicsContext graphics(this);
    CGContext* context = graphics.graphicsPort();
    const CGRect b = CGRectMake(0, 0, width(), height());
    CGContextSaveGState(context);
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(context, SInt16(b.size.width - 20), SInt16(b.origin.x + 10),
                                         SInt16(b.origin.y + b.size.height / 2), "No F/X", "Helvetica", white, 0.5);
    CGContextRestoreGState(context);
}
