#pragma once
// The crop tool's view: the model's picture at display size, turned by the
// fine rotation, with the crop, its handles and the guides over it.
//
// The crop lives in the model as fractions of the picture (relRect) and here
// in view coordinates (theCropRect, y up); every edit computes the view rect
// first and stores it with cropToModel. T is getTargetBounds(), W getWorkBounds().
//
// Pictures: theCGSized is the picture scaled to T's size in device pixels,
// rebuilt only for a new picture, a turn, a mirror or a new display size;
// render() turns it by the fine rotation into theCGRendered (in a buffer kept
// from one step of the rotation slider to the next; a step takes the nearest
// pixels, and the smooth turn follows once the turning pauses), which painting
// copies onto whole device pixels, unscaled. Neither ever reads the full picture
// during a drag. Paints draw the background with theCGRendered on it and shade
// it in bands of rows on the pixel pool (RowBands), copying the background
// and picture from a backdrop kept at the view's size (CropBackdrop) once the
// same display picture is painted again; then they draw the crop's lines and
// the guides over it, and the rotation grid from a layer drawn once for the
// target bounds. drawRect draws it all afresh on one thread, where the bands
// cannot be used.
//
// Undo: each crop edit pushes one step onto the document's undo stack, holding
// the aspect pair, code and crop from before and after the edit; undo and redo
// both go through setAspectWid.
//
// Live resize: Qt reports no start or end of a window's live resize, so the
// first resize of the shown view starts one (saveCropsize, liveResize) and a
// short single-shot timer, restarted by every resize, ends it (render). While
// it runs, paints stretch the display picture they have to the view's present
// size from the nearest pixels, and the filtered one is made once, at its end.
// With a document, the start, each resize and the end go through the
// document's window handling, which drives the view back.
//
// Aspect: the view asks the model's aspect rules (AspectRules.h) what a
// choice makes of the model's aspect, installs the result through the model's
// setter and shows the refusal the rules name (installAspect).
//
// Units: TCropView.cpp (set-up, pictures, coordinates, undo, live resize),
// TCropView_mouse.cpp (mouse, gestures, commands), TCropView_draw.cpp
// (painting and information texts), TCropView_aspect.cpp (aspect controls).

#include "document/crop/CropBackdrop.h"
#include "document/crop/CropGeometry.h"
#include "document/crop/TCropViewColors.h"
#include "document/model/AspectRules.h"
#include "document/toolview/TAbstractView.h"
#include "platform/quartz/CGContext.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

class NSGraphicsContext;

class TCropView : public TAbstractView {
    Q_OBJECT
    Q_PROPERTY(bool rotEnable READ rotEnableValue WRITE setRotEnable NOTIFY rotEnableChanged)
    Q_PROPERTY(bool portraitEnable READ portraitEnableValue WRITE setPortraitEnable NOTIFY portraitEnableChanged)
    Q_PROPERTY(bool useAspectRatio READ useAspectRatioValue WRITE setUseAspectRatio NOTIFY useAspectRatioChanged)
    Q_PROPERTY(bool showFibo READ showFiboValue WRITE setShowFibo NOTIFY showFiboChanged)
    Q_PROPERTY(QString theCropInfo READ cropInfoValue WRITE setTheCropInfo NOTIFY theCropInfoChanged)

public:
    // The aspect pair, code and crop that an undo step restores.
    struct AspectState {
        float w = 0;
        float h = 0;
        AspectCode code = AspectCode::Free;
        relRect crop;
        friend bool operator==(const AspectState&, const AspectState&) = default;
    };

    explicit TCropView(QWidget* parent = nullptr);
    ~TCropView() override;

    // ---- Set-up, pictures and coordinates (TCropView.cpp) -------------------
    void setUpShop(TMyDocument* document) override;
    void recalcFromScratch() override;
    void dataModelHasChanged() override;
    void render() override;
    void didSwitchOut() override;
    void saveAspect();
    void getHAspect(float& h, float& vAspect) const;
    // The undo target: installs the aspect pair, code and crop; nothing without a model.
    void setAspectWid(float wid, float Hig, AspectCode Index, const relRect& Crop);
    void saveCropsize();
    void scaleCropRect();
    // theCropRect from the model's crop and T; the model's crop from theCropRect and T.
    // Both need a picture.
    void cropFromModel();
    void cropToModel();
    bool hasPicture() const;
    // While the document's picture decodes: its display-size preview, shown
    // alone where a picture of pictureSize will be; null ends the preview.
    void showPreview(CGImageRef preview, CGSize pictureSize);
    // Fitted from the previewed picture while there is one.
    CGRect getTargetBounds() const override;
    // Pushes the step with the state before an edit and the state now, unless
    // nothing changed. useLastAspectIndex: the code recorded is the model's
    // lastAspectIndex rather than its aspectIndex.
    AspectState undoState(bool useLastAspectIndex = false) const;
    void registerUndo(const QString& actionName, const AspectState& before);
    // The same with the state a redo installs given, for edits that leave the
    // saved aspect pair behind the model's.
    void registerUndo(const QString& actionName, const AspectState& before, const AspectState& after);
    // The live resize that the view's own resizes start and end.
    void viewWillStartLiveResize();
    void viewDidEndLiveResize();
    // Through the document when there is one.
    void beginLiveResize();
    void finishLiveResize();
    // A colour panel's choice is ignored; the view redraws.
    void changeColor();

    // ---- Mouse, gestures and commands (TCropView_mouse.cpp) -----------------
    void mouseDown(CGPoint point);
    void dragHandle(int handle, CGPoint FromLocation);
    void dragCropArea(CGPoint point);
    // The next point of a running drag; mouseUp ends it and registers its step.
    void mouseDragged(CGPoint point);
    void mouseUp();
    void magnifyWithEvent(double magnification) override;
    void rotateWithEvent(double degrees) override;
    void swipeWithEvent(double deltaX) override;
    void nudgeH(SInt16 h, SInt16 V) override;
    void doSelectAll() override;
    void turnLeft() override;
    void turnRight() override;
    void mirrorH(bool h, bool V) override;
    void toggleRotation(bool state);
    void rotSliderMoved();
    // Binds a slider to the model's fine rotation in tenths of a degree,
    // −22.5 to 22.5, both ways, enabled while rotEnable is set; a move of the
    // slider ends in rotSliderMoved. Call after setUpShop.
    void bindRotationSlider(QAbstractSlider* slider);

    // ---- Drawing and information (TCropView_draw.cpp) -----------------------
    void drawRect(CGContext* context);
    void drawCropRect(CGContext* context);
    void drawHandles(CGContext* context);
    void drawGuides(CGContext* context);
    void colorByColorScheme(CGContext* context);
    void drawGrid(CGContext* context);
    void drawCrossHairs(CGContext* context);
    void drawRuleOfThirds(CGContext* context);
    void drawDiagonalGuides(CGContext* context);
    void drawPassepartout(CGRect passepartout, CGRect inFrame, CGContext* withContext, CGFloat R, CGFloat G, CGFloat B,
                          CGFloat A);
    void setGuideType(int segment);
    void setFiboType(int segment);
    void setColorScheme(int segment);
    void togglePassePartout();
    void pptChanged();
    void updateCropInfo();
    void updatePptInfo();

    // ---- Aspect controls (TCropView_aspect.cpp) ------------------------------
    void aspectChosen();
    void aspectTextEntered();
    void togglePortraitMode();
    // The portrait toggle's exchange itself, which its undo step repeats.
    void turnAspect();

    // ---- Properties set by key --------------------------------------------
    bool rotEnableValue() const { return rotEnable; }
    bool portraitEnableValue() const { return portraitEnable; }
    bool useAspectRatioValue() const { return useAspectRatio; }
    bool showFiboValue() const { return showFibo; }
    QString cropInfoValue() const { return theCropInfo; }
    void setRotEnable(bool on);
    void setPortraitEnable(bool on);
    void setUseAspectRatio(bool on);
    void setShowFibo(bool on);
    void setTheCropInfo(const QString& info);

    // Fields, in their specified order.
    QPointer<QLineEdit> hText;
    QPointer<QLineEdit> vText;
    QPointer<QComboBox> AspectPopUp;
    // theViewSelector, myMaster and theData are the base's.
    QPointer<QWidget> theGuideSelector;
    QPointer<QWidget> theCropText;
    QString theCropInfo;
    QPointer<QLabel> thePptInfo;
    CGImageRef theCGRendered;
    CGRect theCropRect{};
    SInt32 guideType = 2;
    bool showFibo = false;
    SInt32 fiboType = 0;
    SInt32 colorScheme = 0;
    CGRect cropSave{};
    CGRect targetSave{};
    bool liveResize = false;
    bool rotEnable = false;
    bool portraitEnable = false;
    bool useAspectRatio = false;
    // The picture scaled to T's size, unturned, and what it was made from.
    CGImageRef theCGSized;

signals:
    void rotEnableChanged();
    void portraitEnableChanged();
    void useAspectRatioChanged();
    void showFiboChanged();
    void theCropInfoChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Drawing (TCropView_draw.cpp): the view without a picture; the frame the
    // guides are laid over (the crop, or the passe-partout inside it); the
    // information texts, set once the painting pass is over.
    void drawEmptyView(CGContext* context);
    // drawRect's steps: the background and picture; the handles, guides and grid.
    void drawBackdrop(CGContext* context);
    void drawMarks(CGContext* context);
    void drawHandlesAndGuides(CGContext* context);
    // drawCropRect's steps, and the four rects it shades.
    void fillShading(CGContext* context);
    void strokeCropLines(CGContext* context);
    std::array<CGRect, 4> shadingRects() const;
    // What drawBackdrop and fillShading paint, in plain values that bands on
    // other threads can hold.
    struct BackdropScene {
        CGRect work;
        CropViewColors colors;
        CGRect picture;
        CGImageRef image;
        bool stretched = false; // drawn at another size than its own, from the nearest pixels
    };
    struct ShadingScene {
        std::array<CGRect, 4> rects;
        CropViewColors colors;
    };
    BackdropScene backdropScene() const;
    static void drawBackdropScene(CGContext* context, const BackdropScene& scene);
    static void fillShadingScene(CGContext* context, const ShadingScene& scene);
    // Paints as drawRect does, from the backdrop kept for the display picture;
    // false where it cannot, and nothing is painted.
    bool paintFromBackdrop(const NSGraphicsContext& graphics);
    // The rotation grid from a clear layer of target's size (context's
    // bitmap) that holds it, drawn once for the target bounds: laid over the
    // paint, it gives the pixels that drawing the grid there gives.
    void drawGridLayer(CGContext* context, QImage& target, qreal ratio);
    CGRect guideFrame() const;
    void scheduleInfoUpdate();
    bool infoUpdatePending_ = false;

    // Aspect controls (TCropView_aspect.cpp): a decision of the aspect rules
    // on the model's aspect now, its sheet shown, its setting installed and
    // the switches and the crop following; the state a redo installs.
    AspectDecision decide(const AspectChoice& choice) const;
    void installAspect(const AspectDecision& decision);
    AspectState modelAspect() const;

    // The display-size copy of the picture (the model's or the preview) at the size of T.
    const CGImageRef& sizedPicture(const CGImageRef& picture, CGSize size);
    // (0, 0, W, H) of the picture shown: the previewed one or the model's.
    CGRect shownPictureBounds() const;
    // render(), the picture turned smoothly or from the nearest pixels: a
    // step of a running turn takes the nearest, several times faster, and the
    // smooth picture follows once the turn pauses.
    void renderTurned(bool nearest);
    void renderTurnStep();
    // The buffer the turned picture is drawn in, of that many pixels.
    CGContext* renderBuffer(CGRect pixels);
    // The size in device pixels render() makes the display picture at for the view as it is.
    CGSize displayPixels() const;
    // Where painting puts theCGRendered: centred on T, on whole device pixels.
    CGRect displayPictureRect() const;
    void setModelValue(const char* key, const QVariant& value);
    // After the model turned or mirrored its picture: the crop, the pair and the display picture follow.
    void pictureTurned(bool quarterTurn);
    void cancelDrag();

    struct Drag {
        std::variant<CropGeometry::HandleDrag, CropGeometry::CropDrag> kind;
        AspectState before;
        QString actionName;
    };
    std::optional<Drag> drag_;
    std::weak_ptr<const CGImage> sizedFrom_;
    CGImageRef preview_;
    CGSize previewedSize_{};
    CGContextRef renderBuffer_;
    std::uint64_t renderCount_ = 0; // rises with every display picture made
    CropBackdrop backdrop_;
    CropBackdrop::Key lastPainted_;
    struct GridKey {
        QRectF target;
        QSize pixels;
        qreal ratio = 0;
        friend bool operator==(const GridKey&, const GridKey&) = default;
    };
    GridKey gridKey_;
    CGImageRef gridLayer_;
    QTimer liveResizeEnd_;
    QTimer turnPaused_;
};
