#include "document/model/UDataModel.h"

#include "platform/appkit/NSTextStorage.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

// An effect that leaves two traces: its id in a log, which shows the order of the calls, and one
// blue pixel, which shows that the context it was given is the bitmap's.
class RecordingFx : public TFxGeneric {
public:
    // The log is held by reference, so it has to outlive the effects. The size flag belongs to the
    // base class and can therefore not be set in the initialiser list.
    RecordingFx(std::vector<int>& log, int id, bool sizeDependent) : log_(log), id_(id)
    {
        isSizeDependent = sizeDependent;
    }
    void applyFxToContext(CGContext* context) override
    {
        log_.push_back(id_);
        CGContextSetRGBFillColor(context, 0, 0, 1, 1);
        // The unit square at the origin is the bottom-left pixel, in a bitmap four rows high the
        // QImage pixel (0, 3).
        CGContextFillRect(context, CGRectMake(0, 0, 1, 1));
    }

private:
    std::vector<int>& log_;
    int id_;
};

// Paints the frame's own layer with a half-transparent green border of one pixel.
class BorderFrame : public TFrameGeneric {
public:
    void applyFrameToContext(CGContext* context) override
    {
        CGContextSetRGBFillColor(context, 0, 1, 0, 0.5);
        // The height is read from the context, so the strip of one column at the left edge runs
        // the full height whatever the bitmap's size.
        CGContextFillRect(context, CGRectMake(0, 0, 1, double(CGBitmapContextGetHeight(context))));
    }
};

CGContextRef greyBitmap(int width, int height)
{
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, width, height), true);
    // Fills the pixels behind the context directly, without going through its drawing state.
    CGBitmapContextGetQImage(context)->fill(0xFF808080);
    return context;
}

// The image is returned by value, so a copy taken before a stage runs does not change with later
// drawing.
QImage pixels(CGContext* context) { return *CGBitmapContextGetQImage(context); }

// Rows of the image (top = 0) with some pixel away from the grey background.
std::pair<int, int> markedRows(const QImage& image)
{
    // Both stay at -1 when no row is marked. Rows between the first and the last need not be
    // marked themselves: marks in rows 3 and 7 alone give {3, 7}.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != 0xFF808080) {
                if (first < 0)
                    first = y;
                last = y;
                // One differing pixel is enough for a row, so the rest of it is skipped.
                break;
            }
        }
    }
    return {first, last};
}

// The picture is 400 × 300 and the crop covers it whole, so one crop pixel equals one pixel of a
// 400 × 300 bitmap.
class DataModelRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFF808080);
        model.setImage(CGImageCreateWithQImage(image), nullptr, QUrl());
        model.theCropRect = CORELRECTS_SETRELRECT(0, 1, 1, 0);
    }
    TDataModel model;
};

} // namespace

TEST_F(DataModelRender, EmptyListsChangeNothing)
{
    CGContextRef bitmap = greyBitmap(40, 30);
    const QImage before = pixels(bitmap);
    model.applyAllFxToContext(bitmap);
    model.applyFrameToContext(bitmap);
    model.currentFrame = 3;
    model.theFrames.append(std::make_shared<BorderFrame>());
    model.applyFrameToContext(bitmap); // an index past the list draws nothing
    EXPECT_EQ(pixels(bitmap), before);
    EXPECT_FALSE(model.isFxListSizeDependent());
    // A null context has to be accepted by the four stages; getting to the end of the test is the
    // check.
    model.applyAllFxToContext(nullptr);
    model.applyFrameToContext(nullptr);
    model.applyAllTextToContext(nullptr);
    model.applyCopyright(nullptr);
}

TEST_F(DataModelRender, EffectsApplyInListOrder)
{
    std::vector<int> log;
    model.theFxList = {std::make_shared<RecordingFx>(log, 1, false), std::make_shared<RecordingFx>(log, 2, false)};
    EXPECT_FALSE(model.isFxListSizeDependent());
    CGContextRef bitmap = greyBitmap(4, 4);
    model.applyAllFxToContext(bitmap);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(pixels(bitmap).pixel(0, 3), 0xFF0000FFu);
    // One effect that depends on the size is enough to make the list count as dependent. It is
    // added after the drawing, so its id never reaches the log.
    model.theFxList.append(std::make_shared<RecordingFx>(log, 3, true));
    EXPECT_TRUE(model.isFxListSizeDependent());
}

TEST_F(DataModelRender, CurrentFrameIsLaidOverTheBitmap)
{
    model.theFrames = {std::make_shared<BorderFrame>(), std::make_shared<BorderFrame>()};
    model.currentFrame = 1;
    CGContextRef bitmap = greyBitmap(10, 6);
    model.applyFrameToContext(bitmap);
    const QImage result = pixels(bitmap);
    EXPECT_EQ(qAlpha(result.pixel(0, 2)), 255);
    // Half of 255 plus half of 128 gives 192 for green, and half of 128 gives 64 for red. Had both
    // frames in the list been laid on, green would be about 224.
    EXPECT_NEAR(qGreen(result.pixel(0, 2)), 192, 1);
    EXPECT_NEAR(qRed(result.pixel(0, 2)), 64, 1);
    EXPECT_EQ(result.pixel(5, 2), 0xFF808080u);
}

TEST_F(DataModelRender, TextBoxesFillTheirThirdsFromTheTop)
{
    model.upper = NSAttributedString::fromHtml("<p style='color:#ff0000; font-size:40px'>upper</p>");
    model.middle = NSAttributedString();
    model.lower = NSAttributedString::fromHtml("<p style='color:#0000ff; font-size:40px'>lower</p>");
    model.lowerAlpha = 0.5f;
    CGContextRef bitmap = greyBitmap(400, 300);
    model.applyAllTextToContext(bitmap);
    const QImage result = pixels(bitmap);
    const auto [first, last] = markedRows(result);
    ASSERT_GE(first, 0) << "something was drawn";
    EXPECT_LT(first, 100) << "the upper box starts in the top third";
    EXPECT_GE(last, 200) << "the lower box lies in the bottom third";
    // Looks at rows 150 to 199, the lower half of the middle third, so an upper text reaching a
    // little past row 100 does not count.
    const auto [middleFirst, middleLast] = markedRows(result.copy(0, 150, 400, 50));
    EXPECT_EQ(middleFirst, -1) << "the empty middle box draws nothing there";
    // The lower text at half opacity never reaches full blue.
    int bluest = 0;
    for (int y = 200; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            bluest = std::max(bluest, qBlue(result.pixel(x, y)) - qRed(result.pixel(x, y)));
    // Blue minus red is 0 on the grey and 255 for opaque blue text. At half opacity it is about
    // 192 - 64 = 128, so the lower bound shows that text was drawn and the upper one that its
    // opacity was applied.
    EXPECT_GT(bluest, 40);
    EXPECT_LT(bluest, 160);
}

TEST_F(DataModelRender, TextIsLaidOutInCropPixelsAndScaled)
{
    // The same text over a bitmap twice the crop's size covers twice the rows.
    model.upper = NSAttributedString::fromHtml("<p style='font-size:30px'>Mm</p>");
    model.middle = model.lower = NSAttributedString();
    CGContextRef same = greyBitmap(400, 300), twice = greyBitmap(800, 600);
    model.applyAllTextToContext(same);
    model.applyAllTextToContext(twice);
    const auto [a0, a1] = markedRows(pixels(same));
    const auto [b0, b1] = markedRows(pixels(twice));
    ASSERT_GE(a0, 0);
    // A layout in bitmap pixels would cover the same number of rows in both. The three rows of
    // tolerance allow for smoothed edges at the two scales.
    EXPECT_NEAR(b1 - b0, 2 * (a1 - a0), 3);
}

TEST_F(DataModelRender, TextStageSkipsCropsBelowAPixelAndTinyBitmaps)
{
    model.upper = model.middle = model.lower = NSAttributedString::fromHtml("<p style='font-size:40px'>MMMM</p>");
    struct Case {
        const char* what;
        relRect crop;
        int width, height;
    };
    // The first crop is 0.001 of 400 pixels wide, which is 0.4. In the bitmap two rows high a
    // third is less than one row.
    const Case cases[] = {
        {"crop below a pixel", CORELRECTS_SETRELRECT(0.5, 1, 0.501, 0), 40, 30},
        {"bitmap of 1 × 1", CORELRECTS_SETRELRECT(0, 1, 1, 0), 1, 1},
        {"bitmap two rows high", CORELRECTS_SETRELRECT(0, 1, 1, 0), 50, 2},
    };
    for (const Case& c : cases) {
        model.theCropRect = c.crop;
        CGContextRef bitmap = greyBitmap(c.width, c.height);
        const QImage before = pixels(bitmap);
        model.applyAllTextToContext(bitmap);
        EXPECT_EQ(pixels(bitmap), before) << c.what;
    }
    // A fixed size of 100000 × 10 lays the text out very wide and still draws.
    model.theCropRect = CORELRECTS_SETRELRECT(0, 1, 1, 0);
    // The fixed sides replace the crop's own 400 × 300 for the layout. No pixels are compared
    // afterwards; the call has to come back from such an extreme shape.
    model.fixWid = 100000;
    model.fixHig = 10;
    CGContextRef bitmap = greyBitmap(400, 300);
    model.applyAllTextToContext(bitmap);
}

TEST_F(DataModelRender, TextStageLoadsNoResourcesAndCutsHugeTexts)
{
    // A picture named by the text, local and reachable, is not read.
    QTemporaryDir box;
    const QString red = box.filePath(QStringLiteral("red.png"));
    QImage redImage(60, 60, QImage::Format_RGB32);
    redImage.fill(qRgb(255, 0, 0));
    // Without the file on disk the search for red below would pass for the wrong reason.
    ASSERT_TRUE(redImage.save(red));
    const QString url = QUrl::fromLocalFile(red).toString();
    // The picture is named in two ways, as a file URL in a style and an image tag, and as a bare
    // path in a second tag. Both arguments are filled in by one call, so a percent sign inside the
    // URL is not taken for a placeholder.
    model.lower = NSAttributedString::fromHtml(
        QStringLiteral("<p style='background-image: url(%1)'><img src='%1' width='60' height='60'>"
                       "<img src='%2'></p>")
            .arg(url, red));
    model.upper = model.middle = NSAttributedString();
    CGContextRef bitmap = greyBitmap(400, 300);
    model.applyAllTextToContext(bitmap);
    const QImage result = pixels(bitmap);
    // Strong red with little green can only come from the picture: the grey background has 128 in
    // both channels.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_FALSE(qRed(result.pixel(x, y)) > 200 && qGreen(result.pixel(x, y)) < 60) << x << " " << y;

    // Megabytes of text are cut to a bound before they are laid out.
    model.lower = NSAttributedString::fromHtml(QString(4'000'000, QLatin1Char('W')));
    model.applyAllTextToContext(bitmap);
    NSTextStorage storage;
    storage.setAttributedString(model.lower);
    // The count includes one character beyond the text, hence the minus one. The bound is checked
    // on the storage, which cuts the text as it is set.
    EXPECT_EQ(storage.characterCount() - 1, NSTextStorage::kMaxCharacters);
}

TEST_F(DataModelRender, LogoSitsByItsPositionFractions)
{
    QImage white(20, 10, QImage::Format_ARGB32_Premultiplied);
    white.fill(0xFFFFFFFF);
    model.theLogo = CGImageCreateWithQImage(white);
    model.logoAlpha = 1;
    model.logoSize = 0.2f; // diagonal 50 → longer side 5
    model.logoX = 0;       // counts from the right edge
    model.logoY = 0;       // and from the bottom
    model.theCopyrightNotice = QString();
    CGContextRef bitmap = greyBitmap(40, 30);
    model.applyCopyright(bitmap);
    const QImage result = pixels(bitmap);
    // The logo takes columns 35 to 39 and the lowest two and a half rows, so column 34 and row 26
    // lie just outside it.
    EXPECT_EQ(result.pixel(37, 29), 0xFFFFFFFFu) << "bottom-right corner";
    EXPECT_EQ(result.pixel(34, 29), 0xFF808080u);
    EXPECT_EQ(result.pixel(37, 26), 0xFF808080u) << "half as high as wide";
}

TEST_F(DataModelRender, NoticeIsDrawnAcrossItsWidth)
{
    model.theLogo = nullptr;
    model.theCopyrightNotice = QStringLiteral("Copyright 2011 by someone");
    model.noticeAlpha = 1;
    model.noticeSize = 1;
    model.noticeX = 0.5f;
    model.noticeY = 0.5f;
    CGContextRef bitmap = greyBitmap(400, 100);
    model.applyCopyright(bitmap);
    const QImage result = pixels(bitmap);
    // Both start beyond the opposite end, so the first marked pixel sets them and right stays
    // negative if nothing was drawn.
    int left = 400, right = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            if (result.pixel(x, y) != 0xFF808080) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    // 90 % of 400 is 360, centred from 20 to 380. The bounds leave five pixels on both sides, and
    // the span checked below is shorter because glyphs need not fill their box.
    EXPECT_GE(left, 15);
    EXPECT_LE(right, 385);
    EXPECT_GT(right - left, 300) << "fitted to 90 % of the width";
}

TEST_F(DataModelRender, DraggedRectsBecomeFractionsOfTheFreeSpace)
{
    const CGRect frame = CGRectMake(10, 20, 110, 70);
    // The free space is the frame less the rectangle: 110 - 10 = 100 across and 70 - 20 = 50 up.
    // The logo lies 25 from the left, and as its x counts from the right that is 1 - 0.25 = 0.75;
    // its y is 20 / 50 = 0.4. The notice counts its x from the left.
    model.setLogoRect(CGRectMake(35, 40, 10, 20), frame);
    EXPECT_FLOAT_EQ(model.logoX, 0.75f);
    EXPECT_FLOAT_EQ(model.logoY, 0.4f);
    model.setNoticeRect(CGRectMake(5, 40, 10, 20), frame);
    EXPECT_FLOAT_EQ(model.noticeX, 0) << "left of the frame counts as its edge";
    EXPECT_FLOAT_EQ(model.noticeY, 0.4f);

    // As wide or as high as the frame: that position stays as it was.
    model.setLogoRect(CGRectMake(10, 30, 110, 20), frame);
    EXPECT_FLOAT_EQ(model.logoX, 0.75f);
    EXPECT_FLOAT_EQ(model.logoY, 0.2f);
    // At 80 the notice is even higher than the frame's 70. Its y keeps its value, and x becomes 20
    // / 100.
    model.setNoticeRect(CGRectMake(30, 20, 10, 80), frame);
    EXPECT_FLOAT_EQ(model.noticeX, 0.2f);
    EXPECT_FLOAT_EQ(model.noticeY, 0.4f);
}
