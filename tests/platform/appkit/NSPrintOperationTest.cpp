#include "platform/appkit/NSPrintOperation.h"

#include "platform/imageio/CGPDFDocument.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QFile>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Paints itself red all over.
class RedView : public QWidget {
public:
    explicit RedView(QSize size) { resize(size); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// Where the page is red, in points from its top-left corner, and the page's size.
struct PrintedPage {
    QRectF red;
    QSizeF page;
};

// Renders page 1 at one pixel per point and returns the bounds of its red pixels with the page
// size. If there is no page, both come back empty.
PrintedPage readBack(const QString& pdf)
{
    const CGPDFPageRef page = CGPDFDocumentGetPage(CGPDFDocumentCreateWithURL(QUrl::fromLocalFile(pdf)), 1);
    if (!page)
        return {};
    const CGRect box = CGPDFPageGetBoxRect(page, kCGPDFMediaBox);
    const QImage image = CGPDFPageRenderLowerLeft(page, QSize(int(box.size.width), int(box.size.height)));
    QRect red;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The limits leave room for blended edges, while white is ruled out by its green of
            // 255. Uniting 1 by 1 squares grows the bounding box pixel by pixel.
            if (qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) < 60)
                red |= QRect(x, y, 1, 1);
        }
    return {QRectF(red), QSizeF(box.size.width, box.size.height)};
}

class PrintOperation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the output path is set, so that the path is in place when the
        // test body starts.
        resetFakes();
        printPanel().outputFile = pdf;
    }
    Sandbox box;
    // Built from the sandbox, which must therefore be declared first: members are initialised in
    // order of declaration.
    QString pdf = box.file(QStringLiteral("page.pdf"));
    NSPrintInfo fit{NSLandscapeOrientation, NSFitPagination, NSFitPagination};
};

} // namespace

TEST_F(PrintOperation, FittingScalesALargeViewDownIntoThePageCentred)
{
    RedView view(QSize(3000, 2000));
    NSPrintOperation operation(view, fit);
    bool reported = false;
    EXPECT_TRUE(operation.runOperationModalForWindow(nullptr, [&](bool success) { reported = success; }));
    EXPECT_TRUE(reported);
    EXPECT_EQ(printPanel().orientations, QList<NSPrintingOrientation>{NSLandscapeOrientation});

    const PrintedPage printed = readBack(pdf);
    ASSERT_GT(printed.page.width(), printed.page.height()) << "landscape page";
    ASSERT_FALSE(printed.red.isEmpty());
    // The view's own proportion, 3000 / 2000 = 1.5, has to survive the scaling.
    EXPECT_NEAR(printed.red.width() / printed.red.height(), 1.5, 0.02);
    EXPECT_LT(printed.red.width(), printed.page.width());
    EXPECT_NEAR(printed.red.center().x(), printed.page.width() / 2, 2);
    EXPECT_NEAR(printed.red.center().y(), printed.page.height() / 2, 2);
}

TEST_F(PrintOperation, ASmallViewIsNeverEnlarged)
{
    RedView view(QSize(100, 50));
    fit.orientation = NSPortraitOrientation;
    NSPrintOperation operation(view, fit);
    ASSERT_TRUE(operation.runOperationModalForWindow(nullptr, nullptr));
    EXPECT_EQ(printPanel().orientations, QList<NSPrintingOrientation>{NSPortraitOrientation});
    const PrintedPage printed = readBack(pdf);
    EXPECT_LT(printed.page.width(), printed.page.height());
    // Unscaled, one view pixel is one point, so 100 by 50 comes back within two points for the
    // edges.
    EXPECT_NEAR(printed.red.width(), 100, 2);
    EXPECT_NEAR(printed.red.height(), 50, 2);
}

TEST_F(PrintOperation, CancellingThePanelPrintsNothingAndSaysSo)
{
    RedView view(QSize(100, 50));
    // The queued answer makes the panel report a cancel.
    printPanel().answers = {false};
    NSPrintOperation operation(view, fit);
    bool called = false;
    // Starts as true, so a false can only have come from the callback.
    bool reported = true;
    EXPECT_FALSE(operation.runOperationModalForWindow(nullptr, [&](bool success) {
        called = true;
        reported = success;
    }));
    EXPECT_TRUE(called);
    EXPECT_FALSE(reported);
    EXPECT_FALSE(QFile::exists(pdf));
}
