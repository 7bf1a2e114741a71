/*
 * Checks which image a view takes from dropped data and when it accepts drops. The first test
 * hands image data, files, text and null to the static conversion and compares the sizes that come
 * back; the second switches editability on and off and watches acceptDrops follow it.
 */
#include "platform/appkit/NSImageView.h"

#include "support/testutils.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace testsupport;

TEST(NSImageView, TakesTheDroppedImageOrTheFirstReadableFile)
{
    Sandbox sandbox;
    const QString picture = sandbox.file(QStringLiteral("map.png"));
    ASSERT_TRUE(gradientImage(5, 3).save(picture));
    // The text file heads the dropped list, so a 5 by 3 result shows that an unreadable file is
    // passed over and the search goes on.
    ASSERT_TRUE(putFileContents(sandbox.file(QStringLiteral("notes.txt")), "not a picture"));

    QMimeData withImage;
    withImage.setImageData(gradientImage(4, 2));
    QMimeData withFiles;
    withFiles.setUrls({QUrl::fromLocalFile(sandbox.file(QStringLiteral("notes.txt"))), QUrl::fromLocalFile(picture)});
    QMimeData withText;
    withText.setText(QStringLiteral("map.png"));

    // The sizes differ from source to source, so the size alone tells which one was used; an empty
    // QSize stands for no image.
    const struct {
        const char* what;
        const QMimeData* data;
        QSize size;
    } cases[] = {{"image data", &withImage, {4, 2}},
                 {"files", &withFiles, {5, 3}},
                 {"text", &withText, {}},
                 {"nil", nullptr, {}}};
    for (const auto& c : cases) {
        const CGImageRef image = NSImageView::imageFromMimeData(c.data);
        EXPECT_EQ(image ? image->qimage().size() : QSize(), c.size) << c.what;
        if (image) {
            EXPECT_EQ(image->qimage().format(), QImage::Format_ARGB32_Premultiplied) << c.what;
        }
    }
}

TEST(NSImageView, AcceptsDropsOnlyWhenEditable)
{
    NSImageView well;
    EXPECT_FALSE(well.acceptDrops());
    well.setEditable(true);
    EXPECT_TRUE(well.acceptDrops());
    well.setEditable(false);
    EXPECT_FALSE(well.isEditable());
    EXPECT_FALSE(well.acceptDrops());
}
