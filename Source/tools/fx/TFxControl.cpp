/*
 * Builds the effects panel and keeps the stack manager fitted to its scroll area. The constructor
 * makes the button, the menu and the scroller, then fills the menu from the effect registry; a
 * chosen item calls the manager, which edits the effect list. theData has to be assigned before
 * setUpShop, which hands that model on to the manager. After that, resize events of the viewport,
 * seen through the event filter, lead to fitManager.
 */
#include "tools/fx/TFxControl.h"

#include "document/window/TMyDocument.h"
#include "effects/stack/FxRegistry.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "toolkit/CGglue_text.h"
#include "tools/fx/TFxManager.h"

#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room below the scroll area for the title.
constexpr int kTitleHeight = 24;

struct PresetSet {
    const char* title;
    void (TFxManager::*add)(QObject*);
};

const PresetSet kPresetSets[] = {
    {"B&W Standard", &TFxManager::addBWStandardSet},
    {"Color Standard", &TFxManager::addColorStandardSet},
    {"Color Studio", &TFxManager::addColorStudioSet},
    {"Artful B&W", &TFxManager::addArtfulBWSet},
};

// A menu would take "&" as the mark of a shortcut letter.
QString menuText(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

} // namespace

TFxControl::TFxControl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, kTitleHeight);
    addButton_ = new QToolButton(this);
    addButton_->setObjectName(QStringLiteral("addFxButton"));
    addButton_->setText(QStringLiteral("Add F/X"));
    addButton_->setPopupMode(QToolButton::InstantPopup);
    addMenu_ = new QMenu(addButton_);
    addButton_->setMenu(addMenu_);
    layout->addWidget(addButton_, 0, Qt::AlignLeft);
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("fxScroller"));
    // The scroll area must leave the manager's size alone: the manager sets its own height from
    // its panels, and fitManager gives it the width.
    scroller_->setWidgetResizable(false);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setFrameShape(QFrame::NoFrame);
    manager_ = new TFxManager;
    scroller_->setWidget(manager_); // the scroll area owns it; its viewport is the manager's superview
    layout->addWidget(scroller_, 1);
    // The manager has to follow the viewport, not this widget, because a scroll bar that appears
    // narrows the viewport while the panel keeps its size.
    scroller_->viewport()->installEventFilter(this);
    fillAddMenu();
}

TFxControl::~TFxControl() = default;

TFxManager* TFxControl::manager() const { return manager_; }
QMenu* TFxControl::addMenu() const { return addMenu_; }

void TFxControl::fillAddMenu()
{
    QHash<QString, QMenu*> families;
    for (const FxTypeRow& row : fxRegistry().rows()) {
        if (row.addAction.isEmpty())
            continue;
        // A reference into the hash: a family met for the first time gets a null entry, and the
        // submenu made below is stored through it. Submenus therefore appear in the order in which
        // their families first occur in the rows.
        QMenu*& family = families[row.family];
        if (!family)
            family = addMenu_->addMenu(menuText(row.family));
        // The handler keeps its own copy of the name, so it does not depend on the row once the
        // loop has moved on.
        const QString action = row.addAction;
        family->addAction(menuText(row.panel.title), this, [this, action] { manager_->performAddAction(action); });
    }
    addMenu_->addSeparator();
    QMenu* presets = addMenu_->addMenu(QStringLiteral("Presets"));
    for (const PresetSet& set : kPresetSets)
        presets->addAction(menuText(QString::fromUtf8(set.title)), this,
                           [this, add = set.add] { (manager_->*add)(nullptr); });
}

void TFxControl::setUpShop(TMyDocument* document)
{
    myMaster = document;
    // Has to precede the manager's setUpShop, which places no panels while its model is null.
    manager_->theData = theData.get();
    manager_->setUpShop(document);
    fitManager();
}

void TFxControl::fitManager()
{
    const QWidget* viewport = scroller_->viewport();
    // A 200-point manager in a 300 by 500 viewport becomes 300 by 500. recalcAllViews then sets
    // the final height from the panels; without a model it returns early and this size stands.
    manager_->resize(viewport->width(), std::max(manager_->height(), viewport->height()));
    manager_->recalcAllViews();
}

void TFxControl::changeColor() { update(); }

void TFxControl::drawRect(CGContext* context)
{
    const CGRect b = CGRectMake(0, 0, width(), height());
    CGContextSaveGState(context);
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(context, SInt16(b.size.width - 20), SInt16(b.origin.x + 10),
                                         SInt16(b.origin.y + 5), "F/X Control", "Helvetica", white, 0.5);
    CGContextRestoreGState(context);
}

void TFxControl::paintEvent(QPaintEvent*)
{
    NSGraphicsContext graphics(this);
    if (CGContext* context = graphics.graphicsPort())
        drawRect(context);
}

void TFxControl::mousePressEvent(QMouseEvent* event)
{
    // Qt counts y downwards from the top, mouseDown takes it upwards: in a panel 400 high, a click
    // at y 30 arrives as 370.
    mouseDown(CGPointMake(event->position().x(), height() - event->position().y()));
}

bool TFxControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroller_->viewport() && event->type() == QEvent::Resize)
        fitManager();
    // The resize is only observed, never swallowed, so the viewport still handles it.
    return QWidget::eventFilter(watched, event);
}
