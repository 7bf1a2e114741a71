/*
 * Opens export sheets on a plain parent window and compares what they show with the model they
 * came from. A model goes in with its image and, where needed, an aspect setting; the sheet is
 * then found among the window's children, read and cancelled. The last test also reads the crop
 * panel's text, so that the panel, the sheet and the image to be written have to give one size.
 */
#include "document/window/ExportSheet.h"

#include "document/crop/TCropViewInfo.h"
#include "document/model/UDataModel.h"
#include "document/model/aspectratio.h"
#include "export/UExportDialog.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QCoreApplication>
#include <QLabel>
#include <QUrl>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class ExportSheet : public ::testing::Test {
protected:
    void SetUp() override { resetFakes(); }
    // An ended sheet waits for a deferred delete, and no event loop runs here to carry it out.
    // Until these events are sent, the sheet would still be found among the window's children.
    static void deleteEndedSheets() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget window;
    CGImageRef image = CGImageCreateWithQImage(gradientImage());
};

} // namespace

TEST_F(ExportSheet, ExportSheetForModelNeedsAnExportImage)
{
    TDataModel model;
    EXPECT_FALSE(exportSheetForModel(model, &window));
    EXPECT_TRUE(window.findChildren<TExportDialog*>().isEmpty());

    model.setImage(image, {}, QUrl());
    model.theName = QStringLiteral("IMG_0042.JPG");
    ASSERT_TRUE(exportSheetForModel(model, &window));
    const QList<TExportDialog*> sheets = window.findChildren<TExportDialog*>();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets.front()->isVisible());
    EXPECT_EQ(sheets.front()->theImageName, "IMG_0042.JPG");
    sheets.front()->cancelClicked();
    deleteEndedSheets();
    EXPECT_TRUE(window.findChildren<TExportDialog*>().isEmpty());
}

TEST_F(ExportSheet, TheInfoNamesTheAspectRatioOfTheExportImage)
{
    TDataModel model;
    model.setImage(CGImageCreateWithQImage(gradientImage(1000, 500)), {}, QUrl());
    ASSERT_TRUE(exportSheetForModel(model, &window));
    const QList<TExportDialog*> sheets = window.findChildren<TExportDialog*>();
    ASSERT_EQ(sheets.size(), 1);
    const CGImageRef& exported = sheets.front()->theImage;
    // The ratio is worked out from the exported image's own sides, because a crop can make it
    // differ from the 1000 x 500 that went in.
    EXPECT_TRUE(sheets.front()->theDescription->text().endsWith(
        QStringLiteral("\nAspect Ratio: ")
        + ASPECTRATIO_ASPECT2TEXT(float(CGImageGetWidth(exported)), float(CGImageGetHeight(exported))).toQString()));
    sheets.front()->cancelClicked();
}

// The crop's size as the panel's "Crop:" line, the export sheet and the
// exported image give it, on a 6000 × 4000 picture with the default crop.
TEST_F(ExportSheet, ThePanelTheSheetAndTheFileAgreeOnTheCropsSize)
{
    // These two codes are one below the types that give the same sides in
    // ASPECTRATIO_CROPTYPE2ASPECT, 3 and 13.
    constexpr AspectCode kPortraitPreset = AspectCode(2); // 7 × 10.2
    constexpr AspectCode kLetterAcross = AspectCode(12);  // 8.5 × 5.5
    struct Case {
        const char* what;
        AspectChoice choice;
        QSize size;
    };
    // Sizes are rounded to the nearest pixel: 4000 * 7 / 10.2 = 2745.1 gives 2745, 4800 * 5.5 /
    // 8.5 = 3105.9 gives 3106, and 4800 * 5 / 7 = 3428.6 gives 3429. The 4800 is four fifths of
    // the picture's width.
    const Case cases[] = {
        {"a preset that fills the height", AspectChoice::menuItem(kPortraitPreset, {}), {2745, 4000}},
        {"a preset that keeps the width", AspectChoice::menuItem(kLetterAcross, {}), {4800, 3106}},
        {"a fixed size too large, kept as its ratio",
         AspectChoice::menuItem(AspectCode::FixedSize, {7000, 5000}),
         {4800, 3429}},
    };
    const CGImageRef picture = solidPicture(6000, 4000, qRgb(51, 102, 153));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDataModel model;
        model.setImage(picture, nullptr, QUrl());
        const AspectDecision decision = decideAspect(c.choice, model.aspectSetting(), model.imageBounds().size);
        ASSERT_TRUE(decision.setting);
        model.setAspect(*decision.setting);

        const QString shown = QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height());
        const QString panel = cropInfoText(&model);
        EXPECT_TRUE(panel.contains(QStringLiteral("\nCrop: ") + shown + QStringLiteral("\n"))) << panel.toStdString();
        ASSERT_TRUE(exportSheetForModel(model, &window));
        TExportDialog* sheet = window.findChild<TExportDialog*>();
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->theDescription->text().contains(
            QStringLiteral("Croped Size: %1 x%2").arg(c.size.width()).arg(c.size.height())))
            << sheet->theDescription->text().toStdString();
        EXPECT_EQ(sheet->theImage->size(), c.size) << "the image the sheet writes";
        sheet->cancelClicked();
        // Without this, findChild() could return the cancelled sheet on the next round.
        deleteEndedSheets();
    }
}
