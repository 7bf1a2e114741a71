/*
 * Checks an image view by grabbing its pixels, first without an image, then with one that must be
 * scaled up, then with the image taken away again.
 */
#include "platform/appkit/IKImageView.h"

#include <gtest/gtest.h>

TEST(IKImageView, DrawsTheImageFittedAndCentred)
{
    IKImageView view;
    view.resize(40, 40);
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    // A known background tells the bare view from the red image at each sampled pixel.
    palette.setColor(QPalette::Window, Qt::white);
    view.setPalette(palette);
    EXPECT_EQ(view.grab().toImage().pixel(20, 20), qRgb(255, 255, 255)) << "empty without an image";

    QImage wide(20, 10, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::red);
    const CGImageRef image = CGImageCreateWithQImage(wide);
    view.setImage(image, {{QStringLiteral("Orientation"), 1}});
    EXPECT_EQ(view.image(), image);
    EXPECT_EQ(view.imageProperties().value(QStringLiteral("Orientation")), 1);

    // 20 × 10 fitted into 40 × 40: 40 × 20, rows 10 to 29.
    const QImage shown = view.grab().toImage();
    // The scale is the smaller of 40 / 20 and 40 / 10, so 2, which leaves (40 - 20) / 2 = 10 free
    // rows above and below. The first two samples lie inside the image near its edges, the other
    // two in the free rows.
    EXPECT_EQ(shown.pixel(1, 20), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(38, 11), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(20, 5), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(20, 34), qRgb(255, 255, 255));

    view.setImage(nullptr, {});
    EXPECT_EQ(view.grab().toImage().pixel(20, 20), qRgb(255, 255, 255));
}
