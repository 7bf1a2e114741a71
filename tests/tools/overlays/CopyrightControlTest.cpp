#include "tools/overlays/TCopyrightControl.h"
#include "tools/overlays/TCopyrightView.h"

#include "document/model/globals.h"
#include "platform/appkit/NSColorWell.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class CopyrightControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        GLOBALS_INITGLOBALS();
        model = std::make_shared<TDataModel>();
        panel.theData = model;
        panel.setUpShop(nullptr);
    }
    // The lowest alpha of all pixels. It starts at 255, so a result below that proves at least one
    // pixel that is not fully opaque.
    int minimumAlpha(const CGImageRef& image)
    {
        const QImage pixels = image->qimage().convertToFormat(QImage::Format_ARGB32);
        int lowest = 255;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                lowest = std::min(lowest, qAlpha(pixels.pixel(x, y)));
        return lowest;
    }

    TDataModelRef model;
    TCopyrightControl panel;
};

} // namespace

TEST_F(CopyrightControl, IsTheOpaqueCopyrightPanel)
{
    EXPECT_EQ(panel.title(), QStringLiteral("Copyright"));
    EXPECT_TRUE(panel.isOpaque());
    panel.resize(200, 400);
    EXPECT_EQ(panel.grab().toImage().pixel(2, 2), qRgb(0, 0, 0));
}

TEST_F(CopyrightControl, ControlsShowAndChangeTheModelsSettings)
{
    model->logoAlpha = 0.4f;
    model->noticeContrast = true;
    model->theCopyrightNotice = QStringLiteral("© me");
    // The model was changed behind the panel's back, so setUpShop runs again to bring the values
    // into the controls. The sliders count in hundredths: 0.4 becomes 40.
    panel.setUpShop(nullptr);
    EXPECT_EQ(panel.sliders()[0]->value(), 40);
    EXPECT_EQ(panel.sliders()[1]->value(), 10) << "logoSize 0.1";
    EXPECT_EQ(panel.sliders()[2]->value(), 50) << "noticeSize 0.5";
    EXPECT_TRUE(panel.contrastBox()->isChecked());
    EXPECT_EQ(panel.noticeField()->text(), QStringLiteral("© me"));

    // This view is given no data model, so its logoChanged slot also has to cope with being called
    // without one.
    TCopyrightView view;
    QObject::connect(&panel, &TCopyrightControl::logoChanged, &view, &TCopyrightView::logoChanged);
    QSignalSpy changed(&panel, &TCopyrightControl::logoChanged);
    const struct {
        std::size_t slider;
        int value;
        float TDataModel::*field;
    } cases[] = {
        {0, 100, &TDataModel::logoAlpha},
        {1, 25, &TDataModel::logoSize},
        {2, 80, &TDataModel::noticeSize},
        {3, 60, &TDataModel::noticeAlpha},
    };
    // Each value differs from the slider's present one. QSlider reports only real changes, and the
    // count at the end needs one signal from each of the four.
    for (const auto& c : cases) {
        panel.sliders()[c.slider]->setValue(c.value);
        EXPECT_FLOAT_EQ(model.get()->*c.field, float(c.value) / 100) << c.slider;
    }
    panel.noticeField()->clear();
    QTest::keyClicks(panel.noticeField(), QStringLiteral("2026 "));
    // This letter is sent as the text of an event with an unknown key, since keyClicks works from
    // plain key characters.
    QTest::sendKeyEvent(QTest::Click, panel.noticeField(), Qt::Key_unknown, QStringLiteral("Ω"), Qt::NoModifier);
    EXPECT_EQ(model->theCopyrightNotice, QStringLiteral("2026 Ω"));
    panel.contrastBox()->setChecked(false);
    EXPECT_FALSE(model->noticeContrast);
    panel.noticeColorWell()->chooseColor(NSColor::colorWithDeviceRed(1, 0.5, 0, 1));
    EXPECT_DOUBLE_EQ(model->noticeColor.green, 0.5);
    // Four sliders, six typed characters (five in "2026 " and the Ω), the box and the colour.
    // Emptying the field from code adds none.
    EXPECT_EQ(changed.count(), 4 + 6 + 1 + 1);
    EXPECT_EQ(changed.first().first().value<QObject*>(), &panel);
}

TEST_F(CopyrightControl, ALogoFileThatGivesNoPictureKeepsTheOldLogo)
{
    QTemporaryDir folder;
    // Plain text under a picture's name: the content has to decide, not the suffix.
    const QString text = folder.filePath(QStringLiteral("notes.png"));
    ASSERT_TRUE(testsupport::putFileContents(text, "not a picture at all"));
    const CGImageRef before = model->theLogo;
    QSignalSpy changed(&panel, &TCopyrightControl::logoChanged);
    const QString files[] = {testsupport::fixturePath(QStringLiteral("corrupted.jpeg")),
                             testsupport::fixturePath(QStringLiteral("corrupted.pdf")),
                             testsupport::fixturePath(QStringLiteral("claims-100000x100000.png")),
                             text,
                             folder.filePath(QStringLiteral("missing.png")),
                             folder.path()};
    int alerts = 0;
    for (const QString& file : files) {
        EXPECT_FALSE(panel.takeLogoFile(file)) << file.toStdString();
        EXPECT_EQ(model->theLogo, before) << file.toStdString();
        // The counter goes up with each file, so every refusal must show exactly one alert,
        // neither none nor two.
        ASSERT_EQ(testsupport::alerts().shown.size(), ++alerts) << file.toStdString();
        EXPECT_EQ(testsupport::alerts().shown.last().headline, QStringLiteral("The logo stays as it was"));
    }
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(CopyrightControl, ALogoIsReducedToItsLimitAndKeepsItsTransparency)
{
    QSignalSpy changed(&panel, &TCopyrightControl::logoChanged);
    // Scaling the height down to kMaxLogoSide would take the width of 1 below one pixel; it has to
    // stay at 1.
    ASSERT_TRUE(panel.takeLogoFile(testsupport::fixturePath(QStringLiteral("1x10k.png"))));
    EXPECT_EQ(CGImageGetWidth(model->theLogo), 1u);
    EXPECT_EQ(CGImageGetHeight(model->theLogo), std::size_t(TCopyrightControl::kMaxLogoSide));

    ASSERT_TRUE(panel.takeLogoFile(testsupport::fixturePath(QStringLiteral("alpha-half.png"))));
    EXPECT_EQ(CGImageGetWidth(model->theLogo), 10u) << "small logos keep their size";
    EXPECT_LT(minimumAlpha(model->theLogo), 255);

    QTemporaryDir folder;
    const QString tiny = folder.filePath(QStringLiteral("tiny.png"));
    ASSERT_TRUE(testsupport::solidImage(1, 1, qRgb(1, 2, 3)).save(tiny));
    ASSERT_TRUE(panel.takeLogoFile(tiny));
    EXPECT_EQ(CGImageGetWidth(model->theLogo), 1u);

    // A wide JPEG, which decodes at a reduced size.
    const QString wide = folder.filePath(QStringLiteral("wide.jpg"));
    ASSERT_TRUE(testsupport::solidImage(6000, 60, qRgb(200, 10, 10)).save(wide));
    ASSERT_TRUE(panel.takeLogoFile(wide));
    // The upper bound is the limit itself. The lower one catches a decode that shrinks too far,
    // such as to a quarter: 6000 / 4 = 1500.
    EXPECT_LE(CGImageGetWidth(model->theLogo), std::size_t(TCopyrightControl::kMaxLogoSide));
    EXPECT_GE(CGImageGetWidth(model->theLogo), 2000u);

    // A PDF's first page, chosen in the open panel.
    testsupport::filePanels().answers.push_back(
        {QUrl::fromLocalFile(testsupport::fixturePath(QStringLiteral("mediabox-offset.pdf")))});
    // The queued answer stands in for the user's choice, so no real file dialog opens.
    panel.chooseLogo();
    EXPECT_GT(CGImageGetWidth(model->theLogo), 1u);
    // One signal for each accepted logo: four files handed over directly and the PDF from the open
    // panel.
    EXPECT_EQ(changed.count(), 5);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}
