#pragma once
// The base of the tool views that show a picture rendered from the model (the
// effects view and the overlay tools' views: text, logo and notice, frame,
// blend, batch placeholder). It holds what they do alike: the document and
// model, fades (TAbstractView's), freeing the cached pictures when faded out,
// quarter turns and mirrors passed to the model, and the drawing template:
// grey, the picture fitted into the target bounds, the tool's own overlay, the
// passe-partout; without a picture the empty state with the view's hint.
//
// A view names its cached pictures in cachedPictures(); the first one named
// is the picture drawn and, unless fittedPicture says otherwise, the one the
// target bounds fit.

#include "document/toolview/TAbstractView.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"

#include <QString>

#include <functional>
#include <vector>

class TPictureToolView : public TAbstractView {
    Q_OBJECT

public:
    explicit TPictureToolView(QWidget* parent = nullptr);

    // Keeps the document; views that derive more from the model add to it.
    void setUpShop(TMyDocument* document) override;
    // Releases the cached pictures: a view that is not shown holds none.
    void didSwitchOut() override;
    // With a model that has a picture: the model's operation, then
    // recalcFromScratch and a redisplay; otherwise nothing.
    void turnLeft() override;
    void turnRight() override;
    void mirrorH(bool h, bool V) override;
    // The fitted picture's pixel size fitted into the work bounds and
    // centred; the zero rect without it.
    CGRect getTargetBounds() const override;

    // A click, in view coordinates, which the base ignores.
    virtual void mouseDown(CGPoint where);
    virtual void drawRect(CGContext* context);

protected:
    // The view's owned pictures, in the order they are released.
    virtual std::vector<CGImageRef*> cachedPictures() = 0;
    // What drawRect shows; nil draws the empty state.
    virtual CGImageRef shownPicture() const = 0;
    // What getTargetBounds fits; by default the picture shown.
    virtual CGImageRef fittedPicture() const { return shownPicture(); }
    virtual QString emptyHint() const { return QStringLiteral("Drop Image Here"); }
    // Drawn over the picture, before the passe-partout unless the view wants
    // it above.
    virtual void drawOverlay(CGContext*, CGRect /*target*/) {}
    virtual bool overlayAbovePassePartout() const { return false; }
    bool hasPicture() const { return theData && theData->theImage; }
    void releasePictures();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void changePicture(const std::function<void(TDataModel&)>& operation);
};
