/*
 * Checks the view in which the user drags a logo and a notice over the cropped picture. The
 * fixture supplies a model with a red 200 × 100 logo and an undo stack; withPicture then sizes the
 * view, sets the picture and has it rendered. Mouse events go in at points with y up, the view
 * turns them into position fractions between 0 and 1 in the model, and its two rectangle methods
 * turn these back into places on the picture. A drag that moved something leaves one undo step on
 * release. The last tests compare the drawn pixels with the export and check what switching out
 * releases.
 */
#include "tools/overlays/TCopyrightView.h"

#include "document/model/CopyrightLayout.h"
#include "document/model/globals.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QApplication>
#include <QMouseEvent>
#include <QUndoStack>
#include <QUrl>

#include <gtest/gtest.h>

using testsupport::expectRectNear;

namespace {

// Passes neither isRed nor isBright, so only logo or notice pixels are found on the picture. Its
// green of 90 also stays clear of the limit of 45 that marks the black outline.
const QRgb kPictureColour = qRgb(30, 90, 30);

bool isRed(QRgb p) { return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100; }
bool isBright(QRgb p) { return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) > 150; }

// Rows from the top: the pixels that pass.
QRect pixelsWhere(const QImage& image, bool (*passes)(QRgb))
{
    // Begins as a null rectangle, which a union ignores, and grows into the bounding box of the
    // passing pixels. If none passes it stays empty, which callers have to check.
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (passes(image.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

CGPoint centre(CGRect r) { return CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)); }

class CopyrightView : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        GLOBALS_INITGLOBALS();
        model = std::make_shared<TDataModel>();
        model->theLogo = testsupport::solidPicture(200, 100, qRgb(255, 0, 0));
        view.theData = model;
        view.setUndoManager(&undo);
    }
    // A picture of that size cut whole, in a view of the given size.
    void withPicture(int width, int height, QSize viewSize)
    {
        // The size comes first because the picture is rendered for the target area, which depends
        // on it.
        view.resize(viewSize);
        model->setImage(testsupport::solidPicture(width, height, kPictureColour), nullptr, QUrl());
        model->theCropRect = CORELRECTS_SETRELRECT(0, 1, 1, 0);
        view.setUpShop(nullptr);
        view.recalcFromScratch();
    }
    // Synthetic mouse events at view points (y up) with the left button.
    void send(QEvent::Type type, CGPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // Qt counts y downwards, so the point is flipped. As in real Qt events, a move names no
        // button but reports the held one, and a release reports none as held.
        const QPointF position(at.x, view.height() - at.y);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, position, view.mapToGlobal(position), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    void drag(CGPoint from, std::initializer_list<CGPoint> through)
    {
        // The points are absolute, not steps. The release happens at the last of them, or at the
        // press point if there are none.
        send(QEvent::MouseButtonPress, from);
        CGPoint last = from;
        for (CGPoint to : through)
            send(QEvent::MouseMove, last = to);
        send(QEvent::MouseButtonRelease, last);
    }
    QImage shot() { return view.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    // Stack and model are declared before the view, so they are destroyed after it and outlast its
    // use of them.
    QUndoStack undo;
    TDataModelRef model;
    TCopyrightView view;
};

} // namespace

TEST_F(CopyrightView, LogoAndNoticeSitWhereTheStagePutsThem)
{
    // The 300 × 400 picture is shown in T = (1, 1, 300, 400).
    withPicture(300, 400, QSize(302, 402));
    expectRectNear(view.getTargetBounds(), CGRectMake(1, 1, 300, 400), "target");
    ASSERT_TRUE(view.theCGRendered);
    EXPECT_EQ(CGImageGetWidth(view.theCGRendered), 300u) << "rendered at the target's size";
    // A logoX of 0.025 counts from the right edge and a logoY of 0.025 from the bottom. Across
    // there is room for 300 - 25 = 275, so x = 1 + 275 × 0.975 = 269.125. Upwards there is room
    // for 400 - 12.5 = 387.5, so y = 1 + 387.5 × 0.025 = 10.6875.
    expectRectNear(view.calcLogoDestRect(), CGRectMake(269.125, 10.6875, 25, 12.5), "logo", 1e-4);
    const CGRect notice = view.calcMessageDestRect();
    EXPECT_DOUBLE_EQ(notice.size.width, 135);
    EXPECT_EQ(notice.size.height, noticeFittingSize(model->theCopyrightNotice, 135)) << "as high as its font size";
}

TEST_F(CopyrightView, DraggingTheLogoFarRightStopsAtThePicturesEdgeAsOneUndoStep)
{
    withPicture(300, 400, QSize(302, 402));
    const CGRect logo = view.calcLogoDestRect();
    const CGPoint start = centre(logo);
    // Two moves within one press must still give one step. The second goes far beyond the picture,
    // whose right edge lies at 1 + 300 = 301, where logoX is 0.
    drag(start, {CGPointMake(start.x + 40, start.y), CGPointMake(start.x + 5000, start.y)});
    EXPECT_FALSE(view.isDragging());
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(view.calcLogoDestRect()), 301);
    EXPECT_FLOAT_EQ(model->logoX, 0);
    EXPECT_NEAR(model->logoY, 0.025f, 1e-6);

    ASSERT_EQ(undo.count(), 1);
    EXPECT_EQ(undo.undoText(), QStringLiteral("Set Logo Position"));
    undo.undo();
    EXPECT_NEAR(model->logoX, 0.025f, 1e-6);
    // Undo has to bring back the place itself, not just the number, so the rectangle is compared
    // with the one before the drag.
    expectRectNear(view.calcLogoDestRect(), logo, "undone", 1e-4);
    EXPECT_EQ(undo.redoText(), QStringLiteral("Set Logo Position"));
    undo.redo();
    EXPECT_FLOAT_EQ(model->logoX, 0);
    EXPECT_EQ(undo.count(), 1) << "replaying records nothing";
}

TEST_F(CopyrightView, DraggingTheNoticeIsItsOwnUndoStep)
{
    withPicture(300, 400, QSize(302, 402));
    const CGRect notice = view.calcMessageDestRect();
    drag(centre(notice), {CGPointMake(CGRectGetMidX(notice) + 33, CGRectGetMidY(notice) + 100)});
    const CGRect moved = view.calcMessageDestRect();
    // Well inside the picture the notice follows the mouse exactly, point for point.
    EXPECT_NEAR(moved.origin.x - notice.origin.x, 33, 1e-4);
    EXPECT_NEAR(moved.origin.y - notice.origin.y, 100, 1e-4);
    EXPECT_NEAR(model->logoX, 0.025f, 1e-6) << "the logo stays";
    ASSERT_EQ(undo.count(), 1);
    EXPECT_EQ(undo.undoText(), QStringLiteral("Set Notice Position"));
    undo.undo();
    EXPECT_FLOAT_EQ(model->noticeX, 0);
    EXPECT_FLOAT_EQ(model->noticeY, 0);
}

TEST_F(CopyrightView, WhereLogoAndNoticeOverlapTheLogoIsTaken)
{
    withPicture(300, 400, QSize(302, 402));
    // noticeX runs from 0 at the left to 1 at the right, the opposite of logoX, so 1 puts the
    // notice into the logo's corner.
    model->noticeX = 1; // both in the bottom-right corner
    model->logoY = 0;
    const CGRect overlap = CGRectIntersection(view.calcLogoDestRect(), view.calcMessageDestRect());
    ASSERT_FALSE(CGRectIsEmpty(overlap));
    drag(centre(overlap), {CGPointMake(CGRectGetMidX(overlap) - 50, CGRectGetMidY(overlap))});
    // Moving left by 50 raises logoX, as it counts from the right edge, while the notice keeps its
    // place.
    EXPECT_GT(model->logoX, 0.025f);
    EXPECT_FLOAT_EQ(model->noticeX, 1);
    EXPECT_EQ(undo.undoText(), QStringLiteral("Set Logo Position"));
}

TEST_F(CopyrightView, OnlyADragThatMovedRecordsAStep)
{
    withPicture(300, 400, QSize(302, 402));
    // Moves relative to the press; none: press and release.
    const struct {
        // The bottom-edge case is pressed down against the limit, so nothing moves and no step is
        // due. The last case ends where it began but did move in between, and that counts as a
        // step.
        const char* what;
        float logoY;
        bool onLogo;
        std::vector<CGPoint> moves;
        int steps;
    } cases[] = {
        {"press and release", 0.025f, true, {}, 0},
        {"outside both", 0.025f, false, {{-100, -100}}, 0},
        {"held at the bottom edge", 0, true, {{0, -100}}, 0},
        {"there and back", 0.025f, true, {{-30, 30}, {0, 0}}, 1},
    };
    for (const auto& c : cases) {
        // Stack and position are reset, because each case expects a count of its own and starts
        // from a known place.
        undo.clear();
        model->logoX = 0.025f;
        model->logoY = c.logoY;
        // The point (150, 300) lies high in the picture, away from the logo and the notice near
        // the bottom.
        const CGPoint from = c.onLogo ? centre(view.calcLogoDestRect()) : CGPointMake(150, 300);
        send(QEvent::MouseButtonPress, from);
        CGPoint at = from;
        for (CGPoint d : c.moves)
            send(QEvent::MouseMove, at = CGPointMake(from.x + d.x, from.y + d.y));
        send(QEvent::MouseButtonRelease, at);
        EXPECT_EQ(undo.count(), c.steps) << c.what;
        EXPECT_NEAR(model->logoX, 0.025f, 1e-6) << c.what;
        EXPECT_NEAR(model->logoY, c.logoY, 1e-6) << c.what;
    }

    // Another button drags nothing.
    send(QEvent::MouseButtonPress, centre(view.calcLogoDestRect()), Qt::RightButton);
    EXPECT_FALSE(view.isDragging());
}

TEST_F(CopyrightView, DragsOnAFlatPictureOrOffTheWindowStayInRange)
{
    // Shown 300 × 6: logo (15 × 7.5) and notice are higher than the picture.
    withPicture(300, 6, QSize(302, 402));
    ASSERT_DOUBLE_EQ(view.getTargetBounds().size.height, 6);
    model->noticeY = 0.5f;
    model->logoY = 0.25f;
    const CGRect notice = view.calcMessageDestRect();
    ASSERT_GT(notice.size.height, 6);
    // The points leave the window on all sides, and the last one is to the left, so noticeX ends
    // at 0. With the notice higher than the picture there is no room from which a vertical
    // fraction could be worked out, so noticeY keeps its value.
    drag(centre(notice), {CGPointMake(-500, -800), CGPointMake(5000, 3000), CGPointMake(-40, 900)});
    EXPECT_FLOAT_EQ(model->noticeY, 0.5f) << "no room to move up or down";
    EXPECT_FLOAT_EQ(model->noticeX, 0);
    drag(centre(view.calcLogoDestRect()), {CGPointMake(-9000, -9000)});
    EXPECT_FLOAT_EQ(model->logoY, 0.25f);
    // The far left is 1 for the logo, which counts from the right.
    EXPECT_FLOAT_EQ(model->logoX, 1);
    // A division by a room of zero could give NaN, which would fail both comparisons too.
    for (float v : {model->logoX, model->logoY, model->noticeX, model->noticeY}) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 1);
    }
}

TEST_F(CopyrightView, AnInvisibleLogoKeepsItsOutline)
{
    withPicture(300, 400, QSize(302, 402));
    const CGRect l = view.calcLogoDestRect();
    // Turns a y counted upwards into a row of the grabbed image.
    const auto row = [this](CGFloat y) { return int(view.height() - y); };
    QImage image = shot();
    EXPECT_EQ(image.pixel(int(CGRectGetMidX(l)), row(CGRectGetMidY(l))), kPictureColour) << "logoAlpha 0";
    int dark = 0;
    // Searches the logo's rectangle with a margin of one pixel. The logo itself is invisible and
    // the picture's green is 90, so only outline pixels fall below 45.
    for (int x = int(l.origin.x) - 1; x <= int(CGRectGetMaxX(l)) + 1; ++x)
        for (int y = row(CGRectGetMaxY(l)) - 1; y <= row(l.origin.y) + 1; ++y)
            dark += qGreen(image.pixel(x, y)) < 45;
    EXPECT_GT(dark, 30) << "the black outline";

    model->logoAlpha = 1;
    view.logoChanged();
    image = shot();
    EXPECT_TRUE(isRed(image.pixel(int(CGRectGetMidX(l)), row(CGRectGetMidY(l)))));
}

TEST_F(CopyrightView, AClickOnTheDrawnNoticeFindsItInAnyScript)
{
    withPicture(300, 400, QSize(302, 402));
    model->theCopyrightNotice = QStringLiteral("© Łódź 北京 Ωmega");
    model->noticeAlpha = 1;
    model->noticeX = model->noticeY = 0.5f;
    // With the logo invisible, the notice is the only bright thing on the picture, so this box
    // surrounds its drawn letters.
    const QRect ink = pixelsWhere(shot(), isBright);
    ASSERT_FALSE(ink.isEmpty()) << "drawn, not dropped for its characters";
    const CGPoint onInk = CGPointMake(ink.center().x(), view.height() - ink.center().y());
    EXPECT_TRUE(CGRectContainsPoint(view.calcMessageDestRect(), onInk));
    // Dragging down must lower noticeY, which counts from the bottom. The undo text below confirms
    // that the notice was taken, not the logo.
    drag(onInk, {CGPointMake(onInk.x, onInk.y - 50)});
    EXPECT_LT(model->noticeY, 0.5f);
    EXPECT_EQ(undo.undoText(), QStringLiteral("Set Notice Position"));
}

TEST_F(CopyrightView, TheStageDrawsTheLogoWhereTheViewShowsIt)
{
    withPicture(300, 400, QSize(302, 402));
    model->logoAlpha = 1;
    model->logoX = 0; // the bottom-right corner
    model->logoY = 0;
    // Without a notice, the logo is the only thing that either drawing adds to the picture.
    model->theCopyrightNotice = QString();
    const CGRect t = view.getTargetBounds();
    const QRect shown = pixelsWhere(shot(), isRed);
    ASSERT_FALSE(shown.isEmpty());

    // The export at twice the size.
    CGContextRef output = testsupport::whiteContext(600, 800);
    model->applyCopyright(output.get());
    const QRect staged = pixelsWhere(output->image().convertToFormat(QImage::Format_ARGB32), isRed);
    ASSERT_FALSE(staged.isEmpty());
    // Compared as fractions of the picture, rows from the top.
    const auto fractions = [](QRect r, CGFloat left, CGFloat top, CGFloat w, CGFloat h) {
        // QRect's right() and bottom() name the last pixel inside, hence the + 1 to get the outer
        // edge. A logo that ends in column 599 of 600 then gives exactly 1.
        return std::array<double, 4>{(r.left() - left) / w, (r.top() - top) / h, (r.right() + 1 - left) / w,
                                     (r.bottom() + 1 - top) / h};
    };
    // The picture does not begin at the view's corner, so its left and its top are taken off
    // first. In rows from the top, the top is 402 - 401 = 1.
    const auto inView = fractions(shown, t.origin.x, view.height() - CGRectGetMaxY(t), t.size.width, t.size.height);
    const auto inStage = fractions(staged, 0, 0, 600, 800);
    // The tolerance is two view pixels across the width of 300, which leaves room for soft edges
    // at the smaller size.
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(inView[k], inStage[k], 2.0 / 300) << k;
    EXPECT_NEAR(inStage[2], 1, 1e-9) << "on the right edge";
    EXPECT_NEAR(inStage[3], 1, 1e-9) << "on the bottom edge";
}

TEST_F(CopyrightView, WithoutAPictureItShowsTheEmptyStateAndFreesItsPicturesWhenSwitchedOut)
{
    view.resize(200, 100);
    view.recalcFromScratch();
    EXPECT_FALSE(view.theCGRendered);
    EXPECT_EQ(shot().pixel(5, 5), qRgb(83, 83, 83));
    // There is nothing to grab without a picture, so a full press, move and release must leave the
    // stack empty.
    drag(CGPointMake(100, 50), {CGPointMake(120, 60)});
    EXPECT_EQ(undo.count(), 0);

    withPicture(300, 400, QSize(302, 402));
    // The button stays down here on purpose: switching out has to end the drag, and the release
    // that arrives later must not record a step.
    send(QEvent::MouseButtonPress, centre(view.calcLogoDestRect()));
    ASSERT_TRUE(view.isDragging());
    view.didSwitchOut();
    EXPECT_FALSE(view.theCGCropped);
    EXPECT_FALSE(view.theCGRendered);
    EXPECT_FALSE(view.isDragging());
    send(QEvent::MouseButtonRelease, CGPointMake(10, 10));
    EXPECT_EQ(undo.count(), 0);
}
