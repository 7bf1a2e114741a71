/*
 * Drives a crop view through its own calls and synthetic mouse events, then checks three things
 * that must stay in step: the crop in view points, the relative crop and aspect in the model, and
 * the steps on the undo stack. The fixture hands the view its model and undo stack first;
 * setUpShop then derives the aspect state and, if there is a picture, the display picture. Drags,
 * nudges, pinches and Select All leave an undoable step, while rotation and swipes empty the
 * stack. The last test repeats the drawing at two device pixels per point.
 */
#include "document/crop/TCropView.h"

#include "document/crop/cropviewtestutils.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QUndoStack>

#include <gtest/gtest.h>

using testsupport::expectRectNear;

namespace {

void expectCrop(const relRect& actual, const relRect& expected, const std::string& what)
{
    EXPECT_NEAR(actual.left, expected.left, 1e-5) << what;
    EXPECT_NEAR(actual.right, expected.right, 1e-5) << what;
    EXPECT_NEAR(actual.top, expected.top, 1e-5) << what;
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-5) << what;
}

// Every pixel starts with alpha 255, so a transparent pixel in a display picture can only come
// from the turn.
CGImageRef opaquePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 90, 160));
    return CGImageCreateWithQImage(image);
}

// A 402 × 302 view: work and target bounds are (1, 1, 400, 300) for a
// 400 × 300 picture, so a view point is a picture pixel plus one.
class CropView : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        view.resize(402, 302);
        view.theData = model;
        view.setUndoManager(&stack);
    }

    // With the default crop this leaves the model on CustomRatio, not Free: 0.8 of 400 by 0.8 of
    // 300 gives the pair 320 by 240. Tests that need a free crop have to drop the ratio
    // themselves.
    void withPicture(int width = 400, int height = 300)
    {
        model->setImage(opaquePicture(width, height), nullptr, QUrl());
        view.setUpShop(nullptr);
    }

    // View points count y upwards from the bottom and Qt events count it downwards, so (381, 160)
    // is sent as (381, 142). sendEvent delivers at once, so the result can be checked on return.
    void mouse(QEvent::Type type, CGPoint viewPoint)
    {
        const QPointF at(viewPoint.x, view.height() - viewPoint.y);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    void drag(CGPoint from, CGPoint to)
    {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, CGPointMake((from.x + to.x) / 2, (from.y + to.y) / 2));
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }

    TDataModelRef model = std::make_shared<TDataModel>();
    // Declared before the view that is given its address: members are destroyed in reverse order,
    // so the stack outlives the view.
    QUndoStack stack;
    TCropView view;
};

} // namespace

TEST_F(CropView, SetUpDerivesTheAspectStateFromTheModel)
{
    struct Case {
        const char* what;
        relRect crop;
        UInt32 fixWid, fixHig, xOut, yOut;
        bool picture;
        AspectCode code;
        float h, v, ratio;
        bool useRatio;
    };
    // The second and fourth arguments are the vertical edges. The default crop has 0.1 before 0.9,
    // whereas the view writes 0.9 before 0.1, as the later tests show after an edit.
    const relRect fresh = CORELRECTS_SETRELRECT(0.1, 0.1, 0.9, 0.9);
    const relRect tall = CORELRECTS_SETRELRECT(0.1, 0.9, 0.6, 0.1);
    // Without a picture there are no pixels to count, so a custom crop is given in thousandths:
    // 0.5 wide and 0.8 high make 500 by 800, ratio 0.625. With a picture the crop's pixels win
    // over both stored sizes: 320 by 240, although 300 by 200 and 640 by 480 are set.
    const Case cases[] = {
        {"a new document", fresh, 0, 0, 0, 0, false, AspectCode::Free, 0, 0, 1.0f, false},
        {"an output size without a picture", fresh, 0, 0, 640, 480, false, AspectCode::OutputSize, 640, 480,
         640.0f / 480, true},
        {"a fixed size without a picture", fresh, 300, 200, 0, 0, false, AspectCode::FixedSize, 300, 200, 1.5f, true},
        {"a custom crop without a picture", tall, 0, 0, 0, 0, false, AspectCode::CustomRatio, 500, 800, 0.625f, true},
        {"a picture always gives the crop in pixels", fresh, 300, 200, 640, 480, true, AspectCode::CustomRatio, 320,
         240, 4.0f / 3, true},
    };
    for (const Case& c : cases) {
        auto m = std::make_shared<TDataModel>();
        m->theCropRect = c.crop;
        m->fixWid = c.fixWid;
        m->fixHig = c.fixHig;
        m->xOut = c.xOut;
        m->yOut = c.yOut;
        if (c.picture)
            m->setImage(opaquePicture(400, 300), nullptr, QUrl());
        TCropView v;
        v.resize(402, 302);
        v.theData = m;
        v.setUpShop(nullptr);
        EXPECT_EQ(m->aspectIndex, c.code) << c.what;
        EXPECT_EQ(m->lastAspectIndex, c.code) << c.what;
        EXPECT_NEAR(m->hAspect, c.h, 1e-3) << c.what;
        EXPECT_NEAR(m->vAspect, c.v, 1e-3) << c.what;
        EXPECT_EQ(m->lastHAspect, m->hAspect) << c.what;
        EXPECT_NEAR(m->aspectRatio, c.ratio, 1e-5) << c.what;
        EXPECT_EQ(v.useAspectRatio, c.useRatio) << c.what;
        EXPECT_EQ(v.portraitEnable, c.code > AspectCode::Free) << c.what;
    }
}

TEST_F(CropView, DisplayPictureFiltersDetailTooFineForIt)
{
    // 1500 by 1000 is fitted to 400 by 267, 3.75 picture pixels to one display pixel. Detail with
    // a period under two display pixels cannot be shown and has to average to an even tone; plain
    // point sampling would leave false patterns in the corner that is measured.
    model->setImage(CGImageCreateWithQImage(testsupport::zonePlate(1500, 1000)), nullptr, QUrl());
    view.setUpShop(nullptr);
    ASSERT_TRUE(view.theCGRendered);
    const QImage shown = view.theCGRendered->qimage();
    ASSERT_EQ(shown.width(), 400);
    EXPECT_LE(testsupport::levelDeviation(shown, QRect(0, 0, 80, 53)), 2.0);
}

TEST_F(CropView, DisplayPictureIsFittedTurnedAndMadeFromTheSizedCopy)
{
    model->imgRotVal = 10;
    withPicture(800, 600);
    ASSERT_TRUE(view.theCGRendered);
    const QImage shown = view.theCGRendered->qimage();
    EXPECT_EQ(shown.size(), QSize(400, 300));
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "a turned-out corner stays transparent";
    EXPECT_EQ(qAlpha(shown.pixel(200, 150)), 255);
    EXPECT_FALSE(model->isWorking);

    const CGImageRef sized = view.theCGSized; // held, so a rebuilt copy cannot take its address
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->qimage().size(), QSize(400, 300));
    model->imgRotVal = -5;
    view.render();
    EXPECT_EQ(view.theCGSized, sized) << "a new angle reuses the display-size copy";
    // A quarter turn makes the 800 by 600 picture 600 by 800; fitted to the height of 300 it is
    // 600 * 300 / 800 = 225 wide.
    view.turnLeft();
    EXPECT_NE(view.theCGSized, sized) << "a turn rebuilds it";
    EXPECT_EQ(view.theCGSized->qimage().size(), QSize(225, 300));
    EXPECT_EQ(view.theCGRendered->qimage().size(), QSize(225, 300));
}

TEST_F(CropView, HandleDragChangesTheCropAndRegistersOneStep)
{
    withPicture();
    view.setAspectWid(0, 0, AspectCode::Free, model->theCropRect);
    expectRectNear(view.theCropRect, CGRectMake(41, 31, 320, 240), "the default crop", 1e-3);

    // The handle sits at x = 41 + 320 = 361, halfway up at y = 31 + 120 = 151. The 9 points of
    // vertical travel must be ignored, and the new right edge is (381 - 1) / 400 = 0.95.
    drag(CGPointMake(361, 151), CGPointMake(381, 160)); // the right edge's handle
    expectRectNear(view.theCropRect, CGRectMake(41, 31, 340, 240), "only the right edge moved", 1e-3);
    expectCrop(model->theCropRect, CORELRECTS_SETRELRECT(0.1, 0.9, 0.95, 0.1), "the model follows");
    EXPECT_NEAR(model->hAspect, 340, 1e-3) << "a free crop's pair follows its size in pixels";
    EXPECT_NEAR(model->vAspect, 240, 1e-3);
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Resize Crop"));

    stack.undo();
    expectCrop(model->theCropRect, CORELRECTS_SETRELRECT(0.1, 0.1, 0.9, 0.9), "undone to the model's own crop");
    expectRectNear(view.theCropRect, CGRectMake(41, 31, 320, 240), "the view follows the undo", 1e-3);
    stack.redo();
    expectCrop(model->theCropRect, CORELRECTS_SETRELRECT(0.1, 0.9, 0.95, 0.1), "redone");
}

TEST_F(CropView, CropDragMovesWithinThePicture)
{
    withPicture();
    // The pull is 200 points to the left but only 40 are free, from x = 41 to the target's edge at
    // 1; the crop stops there and keeps its width.
    drag(CGPointMake(200, 150), CGPointMake(0, 150));
    expectRectNear(view.theCropRect, CGRectMake(1, 31, 320, 240), "held at the left edge", 1e-3);
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Drag Crop"));

    drag(CGPointMake(5, 5), CGPointMake(5, 5));
    EXPECT_EQ(stack.count(), 1) << "a click that moves nothing registers nothing";
    mouse(QEvent::MouseButtonPress, CGPointMake(-20, 400));
    mouse(QEvent::MouseMove, CGPointMake(100, 100));
    mouse(QEvent::MouseButtonRelease, CGPointMake(100, 100));
    expectRectNear(view.theCropRect, CGRectMake(1, 31, 320, 240), "a press outside the picture does nothing", 1e-3);
}

TEST_F(CropView, FixedSizeDragsTheWholeCropAndIgnoresPinches)
{
    withPicture();
    view.setAspectWid(320, 240, AspectCode::FixedSize, model->theCropRect);
    // The same point would grab the right edge's handle of a free crop; a fixed size offers no
    // handles, so the 20 points move the whole crop from x = 41 to 21.
    drag(CGPointMake(361, 151), CGPointMake(341, 151));
    expectRectNear(view.theCropRect, CGRectMake(21, 31, 320, 240), "moved, not resized", 1e-3);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Drag Crop"));

    view.magnifyWithEvent(0.1);
    expectRectNear(view.theCropRect, CGRectMake(21, 31, 320, 240), "a pinch changes nothing", 1e-3);
    EXPECT_EQ(stack.count(), 1);
}

TEST_F(CropView, PinchZoomsAboutTheCentreWithItsStep)
{
    withPicture();
    // Each side moves out by the given share of the size: 0.05 * 320 = 16 and 0.05 * 240 = 12, so
    // x goes from 41 to 25 and the width to 352.
    view.magnifyWithEvent(0.05);
    expectRectNear(view.theCropRect, CGRectMake(25, 19, 352, 264), "grown", 1e-3);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Zoom Aspect"));
    // Half the size taken off at each side would leave nothing, so the pinch is refused as a whole
    // and registers no step.
    view.magnifyWithEvent(-0.5);
    expectRectNear(view.theCropRect, CGRectMake(25, 19, 352, 264), "a pinch never collapses the crop", 1e-3);
    EXPECT_EQ(stack.count(), 1);
}

TEST_F(CropView, NudgesMoveByPointsUnlessTheyWouldLeaveThePicture)
{
    withPicture();
    view.nudgeH(-1, 0);
    expectRectNear(view.theCropRect, CGRectMake(40, 31, 320, 240), "left", 1e-3);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Nudge"));

    view.doSelectAll();
    const int steps = stack.count();
    for (const auto& [dh, dv] : {std::pair{-1, 0}, {1, 0}, {0, 1}, {0, -1}})
        view.nudgeH(SInt16(dh), SInt16(dv));
    expectRectNear(view.theCropRect, CGRectMake(1, 1, 400, 300), "the whole picture cannot move", 1e-3);
    EXPECT_EQ(stack.count(), steps) << "a refused nudge registers no step";
}

TEST_F(CropView, SelectAllFreesTheWholePictureAndUndoesToTheRatio)
{
    withPicture();
    ASSERT_EQ(model->aspectIndex, AspectCode::CustomRatio);
    view.doSelectAll();
    expectCrop(model->theCropRect, CORELRECTS_SETRELRECT(0, 1, 1, 0), "the whole picture");
    EXPECT_EQ(model->aspectIndex, AspectCode::Free);
    EXPECT_FALSE(view.useAspectRatio);
    EXPECT_EQ(model->hAspect, 0);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Select All"));

    // The undo has to bring back more than the rectangle: the code, the ratio switch and the pair
    // that Select All set to 0.
    stack.undo();
    EXPECT_EQ(model->aspectIndex, AspectCode::CustomRatio);
    EXPECT_TRUE(view.useAspectRatio);
    EXPECT_NEAR(model->hAspect, 320, 1e-3);
    expectCrop(model->theCropRect, CORELRECTS_SETRELRECT(0.1, 0.1, 0.9, 0.9), "restored");
}

TEST_F(CropView, RotationGestureIsLimitedAndClearsTheUndoStack)
{
    withPicture();
    view.nudgeH(1, 0);
    view.rotateWithEvent(5);
    EXPECT_EQ(model->imgRotVal, 0) << "switched off";
    EXPECT_EQ(stack.count(), 1);

    view.toggleRotation(true);
    for (int i = 0; i < 10; ++i)
        view.rotateWithEvent(4);
    EXPECT_FLOAT_EQ(model->imgRotVal, 22.5f);
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(qAlpha(view.theCGRendered->qimage().pixel(0, 0)), 0) << "the display picture turned";
}

TEST_F(CropView, SwipeClearsTheUndoStackBeforePosting)
{
    withPicture();
    view.nudgeH(1, 0);
    QObject observer;
    // -1 tells a notification that never came from one posted with an empty stack. The callback
    // counts at the moment of posting, so a stack cleared afterwards would give 1.
    int stepsWhenPosted = -1;
    NSNotificationCenter::defaultCenter().addObserver(
        &observer, QStringLiteral("selectNextView"),
        [&](QObject*, const QVariantMap&) { stepsWhenPosted = stack.count(); }, &view);
    view.swipeWithEvent(-1);
    EXPECT_EQ(stepsWhenPosted, 0);
}

TEST_F(CropView, LiveResizeKeepsTheCropOnTheSamePartOfThePicture)
{
    withPicture(800, 600);
    // Takes the crop off centre, left edge at (31 - 1) / 400 = 0.075, so that wrong horizontal
    // scaling shows up: at 800 points wide it must land on 1 + 0.075 * 800 = 61.
    view.nudgeH(-10, 0);
    const relRect before = model->theCropRect;
    view.show();
    // Showing the view may already have started a live resize; ending it gives the next check a
    // known start.
    view.viewDidEndLiveResize();

    view.resize(802, 602);
    EXPECT_TRUE(view.liveResize) << "a resize of the shown view starts a live resize";
    view.scaleCropRect(); // as every redisplay does
    expectRectNear(view.theCropRect, CGRectMake(61, 61, 640, 480), "scaled with the picture", 1e-3);
    expectCrop(model->theCropRect, before, "the same relative crop");

    view.viewDidEndLiveResize();
    EXPECT_FALSE(view.liveResize);
    EXPECT_EQ(view.theCGRendered->qimage().size(), QSize(800, 600)) << "rendered at the new size";
    view.resize(302, 227);
    view.viewDidEndLiveResize();
    EXPECT_EQ(view.theCGRendered->qimage().size(), QSize(300, 225)) << "and smaller again";
    expectCrop(model->theCropRect, before, "still the same relative crop");
}

TEST_F(CropView, CommandsWithoutAPictureDoNothing)
{
    view.setUpShop(nullptr);
    view.nudgeH(1, 0);
    view.doSelectAll();
    view.magnifyWithEvent(0.1);
    view.turnLeft();
    drag(CGPointMake(5, 5), CGPointMake(50, 50));
    EXPECT_EQ(stack.count(), 0);
    expectCrop(model->theCropRect, CORELRECTS_SETRELRECT(0.1, 0.1, 0.9, 0.9), "untouched");
    EXPECT_FALSE(view.theCGRendered);
}

TEST_F(CropView, RotationSliderAndModelFollowEachOther)
{
    withPicture();
    QSlider slider;
    view.bindRotationSlider(&slider);
    // The slider counts tenths of a degree: 225 stands for the limit of 22.5, and -125 for -12.5.
    EXPECT_EQ(slider.minimum(), -225);
    EXPECT_EQ(slider.maximum(), 225);

    EXPECT_FALSE(slider.isEnabled()) << "usable only while the fine rotation is on";
    view.toggleRotation(true);
    EXPECT_TRUE(slider.isEnabled());

    view.nudgeH(1, 0);
    slider.setValue(-125);
    EXPECT_FLOAT_EQ(model->imgRotVal, -12.5f);
    EXPECT_EQ(stack.count(), 0) << "the slider clears the undo stack";
    EXPECT_EQ(qAlpha(view.theCGRendered->qimage().pixel(0, 0)), 0) << "and turns the display picture";

    // -12.5 + 30 = 17.5 degrees, within the limit, so the slider goes to 175.
    view.rotateWithEvent(30);
    EXPECT_EQ(slider.value(), 175) << "a gesture moves the slider";
}

TEST_F(CropView, AnEditDuringADragEndsTheDrag)
{
    withPicture();
    mouse(QEvent::MouseButtonPress, CGPointMake(200, 150));
    mouse(QEvent::MouseMove, CGPointMake(210, 150));
    view.turnRight();
    const relRect turned = model->theCropRect;
    // Both a further move and the release are sent, as either could write the crop remembered at
    // the press over the turned one or register the drag's step.
    mouse(QEvent::MouseMove, CGPointMake(250, 150));
    mouse(QEvent::MouseButtonRelease, CGPointMake(250, 150));
    expectCrop(model->theCropRect, turned, "later moves of the overtaken drag change nothing");
    EXPECT_EQ(stack.count(), 0) << "no late step after the turn's own";
}

namespace {

// One-pixel black and white squares: any resampling turns them grey.
CGImageRef checkerboard(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return CGImageCreateWithQImage(image);
}

} // namespace

// At a scale factor of 2 the display picture holds device pixels and painting
// copies them one to one, turned or not: the picture's own detail stays sharp.
TEST(CropViewScale, DisplayPictureMatchesTheDevicePixels)
{
    const CGImageRef picture = checkerboard(800, 600);
    TDataModelRef model = std::make_shared<TDataModel>();
    model->setImage(picture, nullptr, QUrl());
    CropViewAtScale2 view;
    view.resize(402, 302); // a 400 × 300 point target: 800 × 600 device pixels
    view.theData = model;
    view.setUpShop(nullptr);
    ASSERT_TRUE(view.theCGRendered);
    EXPECT_EQ(view.theCGRendered->qimage().size(), QSize(800, 600));

    QImage frame(804, 604, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    frame.fill(Qt::black);
    // The qualified call is needed because TCropView has a render of its own that hides QWidget's.
    // Without the window background flag only the view's own painting covers the black fill.
    view.QWidget::render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    // A patch inside the crop, clear of the guides; the target starts at device pixel (2, 2).
    for (int y = 250; y < 258; ++y)
        for (int x = 340; x < 348; ++x)
            ASSERT_EQ(frame.pixel(x + 2, y + 2), picture->qimage().pixel(x, y)) << x << "," << y;

    model->imgRotVal = 5;
    view.render();
    EXPECT_EQ(view.theCGRendered->qimage().size(), QSize(800, 600)) << "turned at device pixels too";
}
