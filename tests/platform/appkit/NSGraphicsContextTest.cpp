// A view's graphics context, painted through QWidget::render onto images of
// the working layout (drawn into straight) and of another layout (drawn into
// a bitmap of its own and copied): the same picture either way.

#include "platform/appkit/NSGraphicsContext.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Paints, y up in points: an opaque red square at the bottom left and a
// half-transparent white band along the top.
class PaintingView : public QWidget {
public:
    PaintingView() { resize(20, 10); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        NSGraphicsContext graphics(this);
        CGContext* c = graphics.graphicsPort();
        CGContextSetRGBFillColor(c, 1, 0, 0, 1);
        CGContextFillRect(c, CGRectMake(0, 0, 4, 4));
        CGContextSetRGBFillColor(c, 1, 1, 1, 0.5);
        CGContextFillRect(c, CGRectMake(0, 8, 20, 2));
    }
};

const QRgb kBlue = qRgb(0, 0, 255);

QImage painted(QImage::Format format, qreal ratio, const QRegion& region = {})
{
    QImage image(QSize(20, 10) * ratio, format);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(kBlue));
    PaintingView view;
    view.render(&image, QPoint(), region, QWidget::DrawChildren); // over the blue, not the window's background
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(NSGraphicsContext, DrawsYUpOverWhatIsThereInEveryLayout)
{
    for (const QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_RGBA8888}) {
        SCOPED_TRACE(format);
        const QImage image = painted(format, 1);
        EXPECT_EQ(image.pixel(0, 9), qRgb(255, 0, 0)) << "bottom left";
        EXPECT_EQ(image.pixel(3, 6), qRgb(255, 0, 0));
        EXPECT_EQ(image.pixel(4, 9), kBlue);
        const QRgb band = image.pixel(10, 0);
        EXPECT_NEAR(qRed(band), 128, 1) << "half white over blue";
        EXPECT_EQ(qBlue(band), 255);
        EXPECT_EQ(image.pixel(10, 5), kBlue);
    }
}

TEST(NSGraphicsContext, PaintsOnlyTheRegionAskedFor)
{
    const QImage image = painted(QImage::Format_ARGB32_Premultiplied, 1, QRegion(0, 0, 2, 10));
    EXPECT_EQ(image.pixel(1, 9), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(3, 9), kBlue) << "outside the region";
    EXPECT_NE(image.pixel(1, 0), kBlue);
    EXPECT_EQ(image.pixel(10, 0), kBlue) << "outside the region";
}

// At a scale factor of 2 a point is two device pixels a side, drawn sharp.
TEST(NSGraphicsContext, DrawsInDevicePixels)
{
    const QImage image = painted(QImage::Format_ARGB32_Premultiplied, 2);
    EXPECT_EQ(image.pixel(7, 19), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(8, 19), kBlue);
    EXPECT_EQ(image.pixel(7, 12), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(7, 11), kBlue);
}
