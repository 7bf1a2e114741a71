/*
 * Runs the image chooser against a fake file panel that records each request and plays back queued
 * answers. choose() must be called before the function under test; with nothing queued the panel
 * counts as cancelled. The tests then look at the three outputs, image, file and properties, and
 * at the recorded alerts, which tell a cancelled choice, a missing file and an unreadable file
 * apart.
 */
#include "toolkit/CGCocoaGlueOpenPanel.h"

#include "platform/imageio/CGImageProperties.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QWidget>

#include <gtest/gtest.h>

class OpenPanelTest : public ::testing::Test {
protected:
    // The recorded panels, queued answers and alerts outlive a single test, so they are cleared
    // before each one.
    void SetUp() override { testsupport::resetFakes(); }
    void choose(const QString& path) { testsupport::filePanels().answers.push_back({QUrl::fromLocalFile(path)}); }

    QWidget window;
    // Starts out non-null so that a test can see it being cleared on failure.
    CGImageRef image = CGImageCreateWithQImage(testsupport::gradientImage());
    // This path and the "kept" entry below are markers: if they are still there after a call, the
    // function did not touch those outputs.
    FSRef file{QStringLiteral("/kept")};
    std::optional<QVariantMap> properties = QVariantMap{{QStringLiteral("kept"), 1}};
};

TEST_F(OpenPanelTest, CancellingChangesNothingButTheImage)
{
    // Nothing was queued, so this is a cancelled panel. The image is cleared all the same, while
    // file and properties stay.
    EXPECT_FALSE(CGCOCOAGLUE_COGETIMAGE(&window, image, true, file, properties));
    EXPECT_FALSE(image);
    EXPECT_EQ(file.path, QStringLiteral("/kept"));
    ASSERT_TRUE(properties);
    EXPECT_TRUE(properties->contains(QStringLiteral("kept")));

    ASSERT_EQ(testsupport::filePanels().shown.size(), 1);
    const OpenPanelRequest& request = testsupport::filePanels().shown.front();
    EXPECT_EQ(request.title, QStringLiteral("Choose Image:"));
    // Joined into one string, so both the set of file types and their order are fixed.
    EXPECT_EQ(request.fileTypes.join(QLatin1Char(' ')),
              QStringLiteral("bmp psd giff gif tiff tif png pdf nef crw cr2 jp2k j2k jp2 jpeg jpg"));
    EXPECT_FALSE(request.allowsMultipleSelection);
    EXPECT_EQ(request.window, &window);

    // A file that does not exist fails quietly: file keeps its old value and no alert appears,
    // unlike the unreadable file in the last test.
    choose(testsupport::fixturePath(QStringLiteral("no-such-file.jpg")));
    EXPECT_FALSE(CGCOCOAGLUE_COGETIMAGE(&window, image, true, file, properties));
    EXPECT_EQ(file.path, QStringLiteral("/kept"));
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(OpenPanelTest, TheChosenPictureComesOutUprightOnce)
{
    QImage pixels[2];
    // Both settings must give the same upright picture. The flag serves as an index, so false
    // fills pixels[0] and true pixels[1].
    for (const bool applyOrientation : {true, false}) {
        choose(testsupport::fixturePath(QStringLiteral("orient6.jpg")));
        ASSERT_TRUE(CGCOCOAGLUE_COGETIMAGE(&window, image, applyOrientation, file, properties));
        EXPECT_EQ(image->qimage().size(), QSize(8, 16)); // stored 16 x 8, a quarter turn clockwise
        EXPECT_EQ(file.path, testsupport::fixturePath(QStringLiteral("orient6.jpg")));
        ASSERT_TRUE(properties);
        // The orientation is reported as 1, meaning upright, so code that reads it later does not
        // turn the picture a second time.
        EXPECT_EQ(properties->value(kCGImagePropertyOrientation).toInt(), 1);
        pixels[applyOrientation] = image->qimage();
    }
    EXPECT_EQ(testsupport::maxChannelDifference(pixels[0], pixels[1]), 0);
}

TEST_F(OpenPanelTest, AnUnreadableFileShowsTheSheet)
{
    // This file is found but cannot be decoded, which is the case that earns an alert.
    choose(testsupport::fixturePath(QStringLiteral("corrupted.jpeg")));
    EXPECT_FALSE(CGCOCOAGLUE_COGETIMAGE(&window, image, true, file, properties));
    EXPECT_FALSE(image);
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    const AlertRequest& sheet = testsupport::alerts().shown.front();
    EXPECT_EQ(sheet.headline, QStringLiteral("Unable to read dara"));
    EXPECT_EQ(sheet.message,
              QStringLiteral("The file you want to read appears to be mangled, clobbered, schrammdudelt, "
                             "or otherwise unreadable. I prefer not to read it. Sorry."));
    // The alert must belong to the window passed in, so that it appears as that window's sheet.
    EXPECT_EQ(sheet.sheetWindow, &window);
}
