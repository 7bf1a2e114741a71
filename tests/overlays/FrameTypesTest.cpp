#include "overlays/UFrameObjects.h"

#include "support/fakes.h"
#include "support/overlaytestutils.h"
#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr QRgb kClear = 0, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

template <class T>
std::shared_ptr<T> newFrame()
{
    auto frame = std::make_shared<T>();
    frame->initWithNibName(frame->myNibName());
    UFRAMEOBJECTS_LOADFRAME(frame.get());
    return frame;
}

// A cleared layer, as the frame stage hands it over.
CGContextRef clearLayer(int width, int height)
{
    return CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, width, height), true);
}

QImage drawn(TFrameGeneric& frame, int width = 1000, int height = 750)
{
    CGContextRef layer = clearLayer(width, height);
    frame.applyFrameToContext(layer);
    return *CGBitmapContextGetQImage(layer);
}

// The pixels at these distances from each of the four edges, along the middle lines.
void expectRingsAt(const QImage& layer, const std::vector<std::pair<int, QRgb>>& depths)
{
    const int w = layer.width(), h = layer.height();
    for (const auto& [d, colour] : depths) {
        SCOPED_TRACE(::testing::Message() << "depth " << d);
        EXPECT_EQ(layer.pixel(d, h / 2), colour);
        EXPECT_EQ(layer.pixel(w - 1 - d, h / 2), colour);
        EXPECT_EQ(layer.pixel(w / 2, d), colour);
        EXPECT_EQ(layer.pixel(w / 2, h - 1 - d), colour);
    }
}

class FrameTypes : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

} // namespace

// On a 1000 × 750 layer D = 1250; ring edges fall between pixels, so the
// pixels checked keep a pixel's distance from them.
TEST_F(FrameTypes, DefaultRingsHaveTheirWidthsAndAClearInside)
{
    // u = 125: one white ring of 12.5.
    expectRingsAt(drawn(*newFrame<TFrameSimpleOneColor>()), {{0, kWhite}, {11, kWhite}, {13, kClear}, {300, kClear}});
    // u = 41.67: white to 8.33, clear to 12.5, white to 14.58.
    expectRingsAt(drawn(*newFrame<TFrameStylishOneColor>()),
                  {{0, kWhite}, {7, kWhite}, {9, kClear}, {11, kClear}, {13, kWhite}, {15, kClear}});
    // u = 62.5: white to 12.5, black to 25.
    expectRingsAt(drawn(*newFrame<TFrameSimpleTwoColor>()),
                  {{0, kWhite}, {11, kWhite}, {13, kBlack}, {24, kBlack}, {26, kClear}});
    // u = 41.67: white to 8.33, black to 12.5, white to 14.58.
    expectRingsAt(drawn(*newFrame<TFrameStylishTwoColor>()),
                  {{0, kWhite}, {7, kWhite}, {9, kBlack}, {11, kBlack}, {13, kWhite}, {15, kClear}, {300, kClear}});
}

TEST_F(FrameTypes, SimpleTwoColorFrameIgnoresS3)
{
    auto frame = newFrame<TFrameSimpleTwoColor>();
    const QImage atDefault = drawn(*frame);
    frame->s3 = 90;
    EXPECT_EQ(drawn(*frame), atDefault);
}

TEST_F(FrameTypes, ANarrowestRingClearsTheWholeLayerAgain)
{
    auto frame = newFrame<TFrameSimpleOneColor>();
    frame->s1 = 0;
    CGContextRef layer = clearLayer(40, 30);
    CGBitmapContextGetQImage(layer)->fill(0xFF336699);
    frame->applyFrameToContext(layer);
    QImage clear(40, 30, QImage::Format_ARGB32_Premultiplied);
    clear.fill(kClear);
    EXPECT_EQ(*CGBitmapContextGetQImage(layer), clear);
}

TEST_F(FrameTypes, ColoursAreDrawnOpaqueWhateverTheirAlpha)
{
    auto frame = newFrame<TFrameStylishTwoColor>();
    frame->color1 = NSColor::colorWithDeviceRed(1, 0, 0, 0.5);
    frame->color2 = NSColor::colorWithDeviceRed(0, 0, 1, 0);
    expectRingsAt(drawn(*frame), {{0, 0xFFFF0000}, {10, 0xFF0000FF}, {13, 0xFFFF0000}});
}

TEST_F(FrameTypes, NoFrameLeavesTheLayerAsItWas)
{
    auto frame = newFrame<TFrameNone>();
    CGContextRef layer = clearLayer(9, 7);
    CGBitmapContextGetQImage(layer)->fill(0x80402010);
    const QImage before = *CGBitmapContextGetQImage(layer);
    frame->applyFrameToContext(layer);
    EXPECT_EQ(*CGBitmapContextGetQImage(layer), before);
    frame->applyFrameToContext(nullptr);
}

// Wide sliders on a very flat picture make the insets cross; tiny layers have
// no inside at all. The rectangles are normalised and the pixels stay well formed.
TEST_F(FrameTypes, CrossingInsetsAndTinyLayersDrawWellFormedPixels)
{
    const std::vector<std::shared_ptr<TFrameGeneric>> frames{
        newFrame<TFrameSimpleOneColor>(), newFrame<TFrameStylishOneColor>(), newFrame<TFrameSimpleTwoColor>(),
        newFrame<TFrameStylishTwoColor>()};
    const QSize sizes[] = {{10000, 20}, {20, 10000}, {1, 1}, {2, 1}};
    for (const auto& frame : frames) {
        testsupport::setParameters(*frame, {100, 100, 100, 100, 100, 100, 100, 100});
        for (const QSize& size : sizes) {
            SCOPED_TRACE(::testing::Message()
                         << frame->archiveClassName().toStdString() << " " << size.width() << " × " << size.height());
            const QImage layer = drawn(*frame, size.width(), size.height());
            ASSERT_EQ(layer.size(), size);
            EXPECT_TRUE(testsupport::colourWithinAlpha(layer));
        }
        frame->applyFrameToContext(nullptr);
    }
    // At 10000 × 20 the outer ring alone (1000 pixels for the simple frame) is deeper than half the height.
    auto simple = newFrame<TFrameSimpleOneColor>();
    simple->s1 = 100;
    const QImage flat = drawn(*simple, 10000, 20);
    EXPECT_EQ(flat.pixel(500, 10), kWhite);
}
