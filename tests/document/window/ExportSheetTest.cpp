#include "document/window/ExportSheet.h"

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
    EXPECT_TRUE(sheets.front()->theDescription->text().endsWith(
        QStringLiteral("\nAspect Ratio: ")
        + ASPECTRATIO_ASPECT2TEXT(float(CGImageGetWidth(exported)), float(CGImageGetHeight(exported))).toQString()));
    sheets.front()->cancelClicked();
}
