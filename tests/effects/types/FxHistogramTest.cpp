/*
 * Checks the histogram effect, which reads a bitmap and shows its level counts as curves in the
 * panel's image view while leaving the bitmap alone. The fixture gives each test a fresh effect
 * with its panel and default values; the drawing test then ticks check boxes, applies the effect
 * and probes single pixels of the shown image. The bitmap has one flat colour, so the counts of a
 * channel all fall on one level and two probe columns are enough. Further tests cover the change
 * notification and the way through the archive.
 */
#include "effects/types/UOtherFx.h"

#include "effects/stack/FxArchiveClasses.h"
#include "platform/appkit/IKImageView.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

class FxHistogram : public ::testing::Test {
protected:
    // The fakes are reset before anything else, so alerts or observers of an earlier test cannot
    // leak in. The images are handed down before the effect exists, because the first test expects
    // it to show the shared noData image without being applied.
    void SetUp() override
    {
        testsupport::resetFakes();
        testsupport::handDownFxImages();
        fx = std::make_shared<TFxHistogram>();
        fx->initWithNibName(fx->myNibName());
        fx->setDefaultValues();
    }

    void show(bool red, bool green, bool blue, bool brt)
    {
        fx->red->setChecked(red);
        fx->green->setChecked(green);
        fx->blue->setChecked(blue);
        fx->brt->setChecked(brt);
    }

    // The pixel of the shown histogram whose square spans [yUp, yUp + 1] in y-up coordinates.
    QRgb shownUp(int x, int yUp) const
    {
        // QImage counts rows from the top, so the row is flipped: in an image 220 high, yUp = 1
        // reads row 218, the second from the bottom.
        const QImage& image = fx->theImageView->image()->qimage();
        return image.pixel(x, image.height() - 1 - yUp);
    }

    std::shared_ptr<TFxHistogram> fx;
};

// 32 × 16 opaque red: 512 pixels, so the curves are scaled to a mean of 2;
// red counts at level 255 (the right edge), green and blue at level 0 (the left edge).
CGContextRef redBitmap()
{
    CGContextRef c = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 32, 16), true);
    CGBitmapContextGetQImage(c)->fill(qRgb(255, 0, 0));
    return c;
}

} // namespace

TEST_F(FxHistogram, ShowsNoDataUntilAppliedAndIsNotSizeDependent)
{
    EXPECT_EQ(fx->myProductname, QStringLiteral("histogram"));
    EXPECT_FALSE(fx->isSizeDependent);
    ASSERT_NE(fx->theImageView, nullptr);
    ASSERT_NE(fxImages().noData, nullptr);
    EXPECT_EQ(fx->theImageView->image(), fxImages().noData);
    EXPECT_TRUE(fx->theImageView->imageProperties().isEmpty());
    // The other tests dereference these boxes through show(), so a box missing from the panel is
    // reported here first.
    for (const QCheckBox* box : {fx->red.data(), fx->green.data(), fx->blue.data(), fx->brt.data()})
        EXPECT_NE(box, nullptr);
}

TEST_F(FxHistogram, DrawsTheCheckedCurvesAndLeavesThePixels)
{
    CGContextRef bitmap = redBitmap();
    // All four runs below use the same bitmap, so the comparison at the end also covers the runs
    // that have no check of their own.
    const QImage before = *CGBitmapContextGetQImage(bitmap);

    show(false, true, false, false);
    fx->applyFxToContext(bitmap);
    EXPECT_EQ(*CGBitmapContextGetQImage(bitmap), before);
    ASSERT_NE(fx->theImageView->image(), nullptr);
    EXPECT_EQ(fx->theImageView->image()->qimage().size(), QSize(220, 220));
    EXPECT_TRUE(fx->theImageView->imageProperties().isEmpty());
    // The picture holds no green, so all 512 green counts lie at level 0. Column 2 is therefore
    // painted and column 219, the last one, stays clear.
    EXPECT_EQ(shownUp(2, 1), qRgba(0, 128, 0, 128)) << "green at level 0";
    EXPECT_EQ(qAlpha(shownUp(219, 1)), 0);

    show(true, false, false, false);
    fx->applyFxToContext(bitmap);
    // With red alone the two columns swap roles: the counts now lie at level 255, and the green
    // curve of the previous run must be gone.
    EXPECT_EQ(qAlpha(shownUp(2, 1)), 0);
    EXPECT_GT(qRed(shownUp(219, 1)), 0) << "red at level 255";
    EXPECT_EQ(qGreen(shownUp(219, 1)), 0);

    // A state other than unchecked counts as on.
    show(false, false, false, false);
    fx->blue->setCheckState(Qt::PartiallyChecked);
    fx->applyFxToContext(bitmap);
    EXPECT_EQ(shownUp(2, 1), qRgba(0, 0, 128, 128)) << "blue at level 0";

    // With no box ticked the view must show an empty drawing, not keep the blue curve of the run
    // before.
    show(false, false, false, false);
    fx->applyFxToContext(bitmap);
    EXPECT_EQ(qAlpha(shownUp(2, 1)), 0);
    EXPECT_EQ(qAlpha(shownUp(219, 1)), 0);
    EXPECT_EQ(*CGBitmapContextGetQImage(bitmap), before);
}

TEST_F(FxHistogram, CheckBoxesAnnounceTheChange)
{
    int posted = 0;
    QObject observer;
    NSNotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("fxHasChanged"),
                                                      [&](QObject* object, const QVariantMap&) {
                                                          EXPECT_EQ(object, fx.get());
                                                          ++posted;
                                                      });
    // The boxes are toggled instead of set to a fixed state, because setChecked emits nothing when
    // the state stays the same, and the count would then depend on the defaults.
    fx->brt->setChecked(!fx->brt->isChecked());
    fx->red->setChecked(!fx->red->isChecked());
    EXPECT_EQ(posted, 2);
}

TEST_F(FxHistogram, DecodesAsItsOwnTypeWithItsPanel)
{
    const ArchiveResult archive = NSKeyedArchiver::archivedDataWithRootObject(QVariant::fromValue(NSCodingRef(fx)));
    ASSERT_EQ(archive.error, QString());
    const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(archive.data, fxArchiveClasses());
    ASSERT_EQ(result.error, QString());
    // The cast gives null if the archive yields another effect type, and the assertion then stops
    // the test before the fields are read.
    auto decoded = std::dynamic_pointer_cast<TFxHistogram>(result.object.value<NSCodingRef>());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->nibName(), QStringLiteral("fxHistogram"));
    EXPECT_NE(decoded->theImageView, nullptr);
    EXPECT_NE(decoded->brt, nullptr);
    EXPECT_FALSE(decoded->isSizeDependent);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty()) << "the type names its interface file";
}
