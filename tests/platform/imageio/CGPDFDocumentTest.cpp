#include "platform/imageio/CGPDFDocument.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

// A page drawn small for showing shows the same area as the page drawn at one
// pixel per point; a drawing told to stop gives nothing.
TEST(CGPDFDocument, DrawsAPageAtAScaleOrNotAtAllOnceStopped)
{
    const CGPDFPageRef page = CGPDFDocumentGetPage(
        CGPDFDocumentCreateWithURL(QUrl::fromLocalFile(testsupport::fixturePath(QStringLiteral("page-842x595.pdf")))),
        1);
    ASSERT_TRUE(page);
    const QImage whole = CGPDFPageRenderLowerLeft(page, QSize(842, 595));
    const QImage quarter = CGPDFPageRenderLowerLeft(page, QSize(842, 595), 0.25);
    ASSERT_FALSE(whole.isNull());
    EXPECT_EQ(quarter.size(), QSize(211, 149));
    const QImage shrunk = whole.scaled(quarter.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 difference = 0;
    for (int y = 0; y < quarter.height(); ++y)
        for (int x = 0; x < quarter.width(); ++x)
            difference += std::abs(qGray(quarter.pixel(x, y)) - qGray(shrunk.pixel(x, y)))
                          + std::abs(qAlpha(quarter.pixel(x, y)) - qAlpha(shrunk.pixel(x, y)));
    EXPECT_LT(difference / (quarter.width() * quarter.height()), 8);

    const std::atomic<bool> stop = true;
    EXPECT_TRUE(CGPDFPageRenderLowerLeft(page, QSize(842, 595), 1, &stop).isNull());
}
