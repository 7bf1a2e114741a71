#include "document/crop/COFibonacci.h"
#include "document/crop/TCropView.h"

#include "document/crop/cropviewtestutils.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr QRgb kPicture = qRgb(40, 90, 160);

// Opaque and smooth: red rising across, green down.
QImage rampPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), 128));
    return picture;
}

bool near(QRgb actual, QRgb expected, int tolerance = 2)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance
           && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
           && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// A 402 x 302 view, so that W is (1, 1, 400, 300); the picture's size sets T.
class CropViewDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        view.resize(402, 302);
        model->qorLogo = nullptr;
        view.theData = model;
        view.setUndoManager(&stack);
    }
    // The picture with the crop as fractions of it (left, bottom, right, top).
    void withPicture(int width, int height, relRect crop)
    {
        model->setImage(testsupport::solidPicture(width, height, kPicture), nullptr, QUrl());
        model->theCropRect = crop;
        view.setUpShop(nullptr);
    }
    // A 400 x 300 picture, opaque with a colour per pixel or a gradient with
    // alpha, turned and cropped, in a colour scheme, with or without the grid.
    void showScene(TCropView& shown, bool alpha, relRect crop, float rotation, int scheme, bool grid)
    {
        const QImage picture = alpha ? testsupport::gradientImage(400, 300) : testsupport::distinctPicture(400, 300);
        model->setImage(CGImageCreateWithQImage(picture), nullptr, QUrl());
        model->theCropRect = crop;
        model->imgRotVal = rotation;
        shown.setUpShop(nullptr);
        shown.colorScheme = scheme;
        shown.setRotEnable(grid);
        shown.render();
    }
    void shoot() { shot = view.grab().toImage(); }
    // The pixel at (x, y) in view points, y up.
    QRgb at(double x, double y) const { return shot.pixel(int(x), shot.height() - 1 - int(y)); }
    // A line of red at half alpha crosses the pixel at (x, y) or its left or lower neighbour.
    bool reddened(double x, double y) const
    {
        for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{-1, 0}, std::pair{0, -1}})
            if (qRed(at(x + dx, y + dy)) > qRed(kPicture) + 20)
                return true;
        return false;
    }

    TDataModelRef model = std::make_shared<TDataModel>();
    QUndoStack stack;
    TCropView view;
    QImage shot;
};

} // namespace

TEST_F(CropViewDrawing, ColourSchemesShadeAroundTheCrop)
{
    struct Case {
        int scheme;
        QRgb outsidePicture, pictureOutsideCrop;
    };
    const Case cases[] = {
        {0, qRgb(128, 128, 128), qRgb(20, 45, 80)},
        {1, qRgb(128, 128, 128), qRgb(148, 173, 208)},
        {2, qRgb(169, 41, 41), qRgb(148, 45, 80)}, // grey 83 and the picture under red at 0.5
    };
    // A 200 x 100 picture sits at (101, 101) in W; the crop is its middle half.
    withPicture(200, 100, CORELRECTS_SETRELRECT(0.25, 0.75, 0.75, 0.25));
    view.guideType = 0;
    for (const Case& c : cases) {
        view.colorScheme = c.scheme;
        shoot();
        EXPECT_TRUE(near(at(20, 20), c.outsidePicture)) << c.scheme << " " << std::hex << at(20, 20);
        EXPECT_TRUE(near(at(110, 150), c.pictureOutsideCrop)) << c.scheme << " " << std::hex << at(110, 150);
        EXPECT_TRUE(near(at(200, 150), kPicture)) << c.scheme << " " << std::hex << at(200, 150);
    }
}

TEST_F(CropViewDrawing, ThirdsAndCrossHairsLieOverTheInnerPassePartout)
{
    // The crop (101, 51, 200, 200); a margin of 0.5 leaves 60 %: G = (141, 91, 120, 120).
    withPicture(400, 300, CORELRECTS_SETRELRECT(0.25, 250.0 / 300, 0.75, 50.0 / 300));
    model->passePartoutActive = true;
    model->pptWid = 1;
    model->pptHig = 1;
    model->pptSize = 0.5f;
    view.guideType = 2;
    shoot();
    EXPECT_TRUE(reddened(181, 110)) << "thirds of G, not of the crop";
    EXPECT_TRUE(reddened(221, 110));
    EXPECT_TRUE(reddened(150, 131));
    EXPECT_FALSE(reddened(168, 110)) << "where the crop's thirds would be";
    EXPECT_TRUE(reddened(201, 145)) << "cross-hairs at G's centre";
    const QRgb margin = at(141, 60); // the passe-partout's edge runs across the whole crop in yellow
    EXPECT_GT(qGreen(margin), qGreen(kPicture) + 40);
    EXPECT_LT(qBlue(margin), qBlue(kPicture));
}

TEST_F(CropViewDrawing, HandlesOnlyWithoutAFixedSize)
{
    withPicture(400, 300, CORELRECTS_SETRELRECT(0.25, 0.75, 0.75, 0.25));
    view.guideType = 0;
    const CGPoint inHandle = CGPointMake(view.theCropRect.origin.x + 3, view.theCropRect.origin.y + 3);
    shoot();
    EXPECT_FALSE(near(at(inHandle.x, inHandle.y), kPicture, 10)) << "code 26 offers handles";
    model->aspectIndex = AspectCode::FixedSize;
    shoot();
    EXPECT_TRUE(near(at(inHandle.x, inHandle.y), kPicture)) << "a fixed size has none";
}

TEST_F(CropViewDrawing, EmptyViewShowsGreyAndTheHint)
{
    shoot();
    QRect ink;
    for (int y = 1; y < 301; ++y)
        for (int x = 1; x < 401; ++x)
            if (!near(shot.pixel(x, y), qRgb(83, 83, 83), 0))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.right(), 391);
    // Rows from the top: the baseline is row 150, only descenders go below it.
    EXPECT_LT(ink.bottom(), 150 + 15) << "the hint stands on the middle line";
    EXPECT_GT(ink.top(), 150 - 60) << "one line of text, nothing else";

    model->qorLogo = testsupport::solidPicture(10, 10, kPicture);
    shoot();
    // d = 0.2 x 500: the logo's square is (100, 50, 200, 200), outlined in white at 0.1.
    EXPECT_GT(qRed(at(100, 200)), 83);
    EXPECT_TRUE(near(at(80, 200), qRgb(83, 83, 83), 0));
}

// The screenshot: a picture with the thirds, then the golden spiral, over the crop.
TEST_F(CropViewDrawing, ScreenshotShowsThirdsAndSpiralWhereTheyBelong)
{
    // The crop (101, 51, 200, 200) on a 400 x 300 picture.
    withPicture(400, 300, CORELRECTS_SETRELRECT(0.25, 250.0 / 300, 0.75, 50.0 / 300));
    view.setGuideType(2);
    shoot();
    for (double third : {101 + 200 / 3.0, 101 + 400 / 3.0}) {
        EXPECT_TRUE(reddened(third, 80)) << third;
        EXPECT_TRUE(reddened(120, third - 50)) << third;
    }
    EXPECT_FALSE(reddened(150, 80));

    view.setGuideType(4);
    EXPECT_TRUE(view.showFibo);
    shoot();
    // Orientation 1: the first section is the crop's left 123.6 points, its arc
    // centred on that section's bottom-right corner.
    const double split = 101 + 200 / kCOFibonacciPhi;
    EXPECT_TRUE(reddened(split, 100));
    EXPECT_TRUE(reddened(split - 0.70710678 * 200 / kCOFibonacciPhi, 51 + 0.70710678 * 200));
    EXPECT_FALSE(reddened(101 + 200 / 3.0, 80)) << "no thirds with the spiral";
}

// A drag paints from the backdrop kept between paints; every pixel it paints
// must be what the full drawing gives, in every scheme, turned or not, for a
// picture with alpha, with the crop's edges between pixels, and only within
// the region asked for.
TEST_F(CropViewDrawing, DragPaintsWhatTheFullDrawingPaints)
{
    struct Case {
        int scheme;
        float rotation;
        bool alpha;
        CGPoint firstStep, step;
    };
    const Case cases[] = {
        {0, 0, false, {-7, 5}, {-23.37, 11.61}},
        {1, 0, true, {3.5, -2.25}, {-41.5, 30.5}},
        {2, 7.3f, false, {-12.2, 8.9}, {-12.8, 9.4}},
        {3, -11.1f, true, {-1, 1}, {-60.71, 42.13}},
    };
    const QRect work(1, 1, 400, 300);
    for (const Case& c : cases) {
        showScene(view, c.alpha, CORELRECTS_SETRELRECT(0.2, 0.85, 0.7, 0.1), c.rotation, c.scheme, c.rotation != 0);
        const CGRect crop = view.theCropRect;
        const CGPoint corner = CGPointMake(crop.origin.x + crop.size.width, crop.origin.y);
        view.mouseDown(corner);
        QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
        for (const CGPoint& step : {c.firstStep, c.step}) {
            view.mouseDragged(CGPointMake(corner.x + step.x, corner.y + step.y));
            frame.fill(Qt::magenta);
            view.QWidget::render(&frame);
        }
        CGContextRef reference = testsupport::whiteContext(view.width(), view.height());
        view.drawRect(reference);
        const QImage expected = CGBitmapContextGetQImage(reference)->copy(work);
        EXPECT_EQ(testsupport::maxChannelDifference(frame.copy(work), expected), 0) << "scheme " << c.scheme;

        // A region across the crop's corner: inside it the same pixels, outside nothing painted.
        const QRect part(QPointF(view.theCropRect.origin.x + view.theCropRect.size.width - 30,
                                 view.height() - view.theCropRect.origin.y - 20)
                             .toPoint(),
                         QSize(61, 43));
        frame.fill(Qt::magenta);
        view.QWidget::render(&frame, part.topLeft(), QRegion(part));
        view.mouseUp();
        for (int y = 0; y < frame.height(); y += 3)
            for (int x = 0; x < frame.width(); x += 3) {
                const QRgb expect = part.contains(x, y) ? expected.pixel(x - 1, y - 1) : qRgb(255, 0, 255);
                ASSERT_EQ(frame.pixel(x, y), expect) << "scheme " << c.scheme << " at " << x << ", " << y;
            }
    }
}

// Every paint draws in bands of rows on the pixel pool, from a kept backdrop
// once the display picture has been painted before, the rotation grid from a
// layer; each must give the pixels drawRect gives on one thread: at either
// scale, in each scheme, with the grid, for a picture with alpha, and after a
// step of the rotation slider.
TEST_F(CropViewDrawing, PaintsWhatTheFullDrawingPaints)
{
    struct Case {
        int scheme;
        float rotation;
        bool grid;
        bool alpha;
        int scale;
    };
    const Case cases[] = {
        {0, 0, false, false, 1},
        {1, 6.2f, true, true, 1},
        {3, -9.7f, true, false, 2},
        {2, 0, true, true, 2},
    };
    for (const Case& c : cases) {
        CropViewAtScale2 atScale2;
        TCropView& shown = c.scale == 2 ? atScale2 : view;
        shown.resize(402, 302);
        shown.theData = model;
        shown.setUndoManager(&stack);
        showScene(shown, c.alpha, CORELRECTS_SETRELRECT(0.13, 0.81, 0.77, 0.22), c.rotation, c.scheme, c.grid);
        const QRect work(c.scale, c.scale, 400 * c.scale, 300 * c.scale);
        const auto expectAsDrawn = [&](const char* paint) {
            QImage frame(shown.size() * c.scale, QImage::Format_ARGB32_Premultiplied);
            frame.setDevicePixelRatio(c.scale);
            frame.fill(Qt::magenta);
            shown.QWidget::render(&frame);
            CGContextRef reference = testsupport::whiteContext(frame.width(), frame.height());
            CGContextScaleCTM(reference, c.scale, c.scale);
            shown.drawRect(reference);
            EXPECT_EQ(
                testsupport::maxChannelDifference(frame.copy(work), CGBitmapContextGetQImage(reference)->copy(work)), 0)
                << paint << ", scheme " << c.scheme << ", scale " << c.scale;
        };
        expectAsDrawn("first paint");
        expectAsDrawn("second paint");
        if (c.grid) {
            model->setProperty("imgRotVal", c.rotation + 3.3f);
            shown.rotSliderMoved();
            expectAsDrawn("slider step");
        }
    }
}

// A step of the rotation slider shows the picture turned from its nearest
// pixels at once; the smooth turn replaces it once the turning pauses.
TEST_F(CropViewDrawing, TurnStepsAreRoughUntilTheTurnPauses)
{
    model->setImage(CGImageCreateWithQImage(rampPicture(400, 300)), nullptr, QUrl());
    view.setUpShop(nullptr);
    view.setRotEnable(true);
    model->setProperty("imgRotVal", 7.5f);
    view.render();
    const QImage smooth = view.theCGRendered->qimage().copy();

    model->setProperty("imgRotVal", 3.0f);
    view.rotSliderMoved();
    model->setProperty("imgRotVal", 7.5f);
    view.rotSliderMoved();
    const QImage rough = view.theCGRendered->qimage().copy();
    EXPECT_NE(rough, smooth);
    EXPECT_LT(testsupport::meanChannelDifference(rough, smooth), 1.5) << "turned the same way about the same centre";
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.theCGRendered->qimage() == smooth; }, 10000));
}

// While a live resize runs, paints stretch the display picture they have to
// the view's present size, in bands as drawRect draws it, and make no new one;
// once the size rests, the filtered picture is the one a view of that size makes.
TEST_F(CropViewDrawing, ALiveResizeStretchesThePictureUntilTheSizeRests)
{
    model->setImage(CGImageCreateWithQImage(rampPicture(1600, 1200)), nullptr, QUrl());
    model->theCropRect = CORELRECTS_SETRELRECT(0.13, 0.81, 0.77, 0.22);
    view.setUpShop(nullptr);
    view.show();
    view.viewDidEndLiveResize(); // showing it is no resize
    const CGImageRef made = view.theCGRendered;

    view.resize(302, 227);
    ASSERT_TRUE(view.liveResize);
    QImage during(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.QWidget::render(&during);
    EXPECT_EQ(view.theCGRendered, made) << "no display picture made while the size moves";
    const QRect work(1, 1, 300, 225);
    CGContextRef drawn = testsupport::whiteContext(view.width(), view.height());
    view.drawRect(drawn);
    EXPECT_EQ(testsupport::maxChannelDifference(during.copy(work), CGBitmapContextGetQImage(drawn)->copy(work)), 0)
        << "the bands paint what drawRect draws";

    view.finishLiveResize(); // as the quiet time after the last resize does
    TCropView fresh;
    fresh.resize(view.size());
    fresh.theData = model;
    fresh.setUpShop(nullptr);
    ASSERT_TRUE(fresh.theCGRendered);
    EXPECT_EQ(view.theCGRendered->qimage(), fresh.theCGRendered->qimage()) << "filtered as a view of that size";
    QImage rested(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.QWidget::render(&rested);
    EXPECT_LE(testsupport::maxChannelDifference(during.copy(work), rested.copy(work)), 3)
        << "the stretched picture where the rested one is";
}
