#pragma once
// The effect stack manager: edits the document's effect list and shows it as
// a vertical stack of effect panels, the first effect applied on top. Every
// insertion, removal and move is one undo step named "Change F/X" and is
// announced with "fxHasChanged". The manager grows to the height of its
// panels, but is never shorter than its superview; an empty stack shows
// "No F/X".
//
// Panels slide in from the right edge; an effect's myAnimator holds the
// running animation of its panel's position (its end value is the target).

#include "effects/stack/TFxStackActions.h"
#include "effects/stack/UFxGeneric.h"
#include "platform/appkit/UndoStep.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class NSDocument;
class TDataModel;

class TFxManager : public QWidget, public TFxStackActions {
    Q_OBJECT

public:
    // initWithFrame:
    explicit TFxManager(QWidget* parent = nullptr);
    ~TFxManager() override;

    // Stores the document and places the panels of the list the model already
    // holds; defaults are not applied, the size is kept and nothing is posted.
    void setUpShop(NSDocument* document);
    // The panels' heights plus the extra height, at least the superview's
    // height; 0 without a data model.
    float calculateViewSize(float extraHeight) const;
    void recalcAllViews();

    void insertFX(const TFxGenericRef& fx, unsigned position);
    // Nothing for an effect that is not in the list.
    void removeFX(TFxGeneric* fx) override;
    // Nothing (and no undo step) at the ends of the list or for a stranger.
    void moveFxUp(TFxGeneric* fx) override;
    void moveFxDown(TFxGeneric* fx) override;
    void exchangeFx(unsigned a, unsigned b);
    void rebuildAndAnimate();
    void postFXChange();

    // Appends a freshly made effect: panel, defaults, then completeInit and postChange.
    void addFX(const TFxGenericRef& fx);
    void addGenericFX(QObject* sender = nullptr);
    // The add actions by selector name ("addGaussBlurFx"); false for a name
    // with no effect type.
    bool performAddAction(const QString& action);
    // The selectors of the add actions, in menu order.
    static QStringList addActionNames();

    // The preset sets: three or four add actions in turn.
    void addBWStandardSet(QObject* sender = nullptr);
    void addColorStandardSet(QObject* sender = nullptr);
    void addColorStudioSet(QObject* sender = nullptr);
    void addArtfulBWSet(QObject* sender = nullptr);
    // The add actions in turn; an alert names those that add nothing.
    void addPreset(const QStringList& actions);

    // The document's undo stack; null without a document.
    QUndoStack* undoManager() const;

    QPointer<TDataModel> theData;
    QPointer<NSDocument> myMaster;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TFxList* list() const;
    int indexOf(const TFxGeneric* fx) const;
    // Pushes one "Change F/X" step for the change just made; the functions
    // hold the effect they move alive.
    void registerUndo(UndoStep::Change<TFxManager> undo, UndoStep::Change<TFxManager> redo);
    // The "No F/X" notice comes or goes: the manager and its superview redraw.
    void redisplayNotice();
};
