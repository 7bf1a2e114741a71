/*
 * Checks how image files become scaled offscreen worlds, pictures and CG images, whether they are
 * named by reference, URL, specification or bundle name. Inputs are drawn or written into a
 * sandbox, or come from fixtures, and results are compared by frame and by pixels. Input that
 * cannot be read must give an empty result without side effects such as an alert, a fatal stop or
 * a changed current port.
 */
#include "toolkit/EasyFile_pictures.h"

#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/commonprocs_gworlds.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// 640 × 480 in four quadrants: red, green / blue, yellow.
QImage quadrants()
{
    // A new QImage has undefined pixels; the four fills below cover all of it, so none of them
    // reaches the saved file.
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 320, 240, Qt::red);
    painter.fillRect(320, 0, 320, 240, Qt::green);
    painter.fillRect(0, 240, 320, 240, Qt::blue);
    painter.fillRect(320, 240, 320, 240, Qt::yellow);
    return image;
}

// Sets the alpha byte to 255, because qRgb() builds opaque values and the comparison covers all
// four bytes.
QRgb at(CGrafPtr world, int x, int y) { return world->pixels.pixel(x, y) | 0xFF000000; }

} // namespace

class EasyFilePicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        // The current port is shared state that outlasts a test, so each test starts from the same
        // one.
        SetGWorld(nullptr, nullptr);
        ASSERT_TRUE(quadrants().save(box.file(QStringLiteral("quadrants.png"))));
        // A file that exists but holds no image tests a different failure from a missing file. It
        // is closed when SetUp returns, so its text is on disk before the test body runs.
        QFile text(box.file(QStringLiteral("notes.txt")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
    }
    FSRef ref(const char* name) { return FSRef{box.file(QString::fromLatin1(name))}; }

    testsupport::Sandbox box;
};

TEST_F(EasyFilePicturesTest, TheScaledWorldHoldsTheWholePicture)
{
    // The two numbers are divisors: 640 / 2 by 480 / 2 gives 320 by 240. Each quadrant is then 160
    // by 120, and the sampled points are the quadrant centres, away from edges where scaling may
    // mix colours.
    const GWorldPtr world = EASYFILE_GETSCALEDGWIMAGEFROMFSREF(ref("quadrants.png"), 2, 2);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->portRect, testsupport::qdRect(0, 0, 320, 240));
    EXPECT_EQ(at(world.get(), 80, 60), qRgb(255, 0, 0));
    EXPECT_EQ(at(world.get(), 240, 60), qRgb(0, 255, 0));
    EXPECT_EQ(at(world.get(), 80, 180), qRgb(0, 0, 255));
    EXPECT_EQ(at(world.get(), 240, 180), qRgb(255, 255, 0));

    // Uneven divisions round down: 640 / 3 is 213.3 and becomes 213, 480 / 7 is 68.6 and becomes
    // 68.
    const GWorldPtr uneven = EASYFILE_GETSCALEDGWIMAGEFROMFSREF(ref("quadrants.png"), 3, 7);
    ASSERT_TRUE(uneven);
    EXPECT_EQ(uneven->portRect, testsupport::qdRect(0, 0, 213, 68));
}

TEST_F(EasyFilePicturesTest, NothingToScaleGivesNil)
{
    struct Case {
        const char* file;
        // Zero and negative divisors are refused, and 640 / 641 rounds down to a width of 0. The
        // unreadable files use 1 and 1, so that only the file can be the cause.
        SInt16 h, v;
    } cases[] = {
        {"quadrants.png", 0, 2},  {"quadrants.png", 2, 0},
        {"quadrants.png", -1, 1}, {"quadrants.png", 641, 1}, // smaller than its divisor: no world, no fatal stop
        {"notes.txt", 1, 1},      {"missing.png", 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(EASYFILE_GETSCALEDGWIMAGEFROMFSREF(ref(c.file), c.h, c.v)) << c.file << " " << c.h << " " << c.v;
    EXPECT_TRUE(testsupport::terminator().statuses.isEmpty());
}

// The draw clears its rectangle first, so the white under the image is gone
// and partial alpha ends over black, as in the opaque port.
TEST_F(EasyFilePicturesTest, APictureOfAnImageIsTheImageFlattened)
{
    const QString path = box.file(QStringLiteral("gradient.png"));
    ASSERT_TRUE(testsupport::gradientImage().save(path));
    // Starts at 0 so that the 1 expected below must come from the call.
    SInt32 orientation = 0;
    const PicHandle picture = EASYFILE_GETPICTFROMURLUSINGCG(QUrl::fromLocalFile(path), orientation);
    ASSERT_TRUE(picture);
    EXPECT_EQ(orientation, 1);
    EXPECT_EQ(COMMONPROCS_GETPICTUREFRAME(picture), testsupport::qdRect(0, 0, 47, 33));

    QImage flattened(47, 33, QImage::Format_ARGB32_Premultiplied);
    flattened.fill(Qt::black);
    // The temporary painter is destroyed at the end of this statement, so the drawing is finished
    // before the comparison.
    QPainter(&flattened).drawImage(0, 0, testsupport::gradientImage());
    // One step per channel is allowed for rounding in the alpha blending.
    EXPECT_LE(testsupport::maxChannelDifference(picture->image, flattened), 1);
}

TEST_F(EasyFilePicturesTest, AFileWithoutAnImageGivesNoPicture)
{
    // Remembers the port, because a failed read must leave the same one current.
    GrafPort* before = nullptr;
    GetPort(&before);
    SInt32 orientation = 5;
    EXPECT_FALSE(
        EASYFILE_GETPICTFROMURLUSINGCG(QUrl::fromLocalFile(box.file(QStringLiteral("notes.txt"))), orientation));
    QString name;
    EXPECT_FALSE(EASYFILE_READPICTUREFROMFSREF(ref("notes.txt"), name));
    // The name is filled in even though no picture could be made.
    EXPECT_EQ(name, QStringLiteral("notes.txt"));
    EXPECT_FALSE(EASYFILE_GETCGIMAGEFROMFSS(FSSpec{box.path(), QStringLiteral("notes.txt")}));
    GrafPort* after = nullptr;
    GetPort(&after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(EasyFilePicturesTest, SpecificationsReadUprightImages)
{
    // A specification holds the directory and the file name separately, so the fixture's path is
    // split here.
    const FSSpec spec{QFileInfo(testsupport::fixturePath(QStringLiteral("orient6.jpg"))).absolutePath(),
                      QStringLiteral("orient6.jpg")};
    SInt32 orientation = 0;
    const CGImageRef viaReference = EASYFILE_GETCGIMAGEFROMFSSUSINGCG(spec, orientation);
    const CGImageRef viaImporter = EASYFILE_GETCGIMAGEFROMFSS(spec);
    ASSERT_TRUE(viaReference && viaImporter);
    EXPECT_EQ(orientation, 1);
    EXPECT_EQ(viaImporter->qimage().size(), QSize(8, 16));
    // Both routes must decode the same file to identical pixels, so no tolerance is given.
    EXPECT_EQ(testsupport::maxChannelDifference(viaReference->qimage(), viaImporter->qimage()), 0);

    QString name;
    const PicHandle picture = EASYFILE_READPICTUREFROMFSS(spec, name);
    ASSERT_TRUE(picture);
    EXPECT_EQ(name, QStringLiteral("orient6.jpg"));
    EXPECT_EQ(COMMONPROCS_GETPICTUREFRAME(picture), testsupport::qdRect(0, 0, 8, 16));
}

TEST_F(EasyFilePicturesTest, BundlePicturesByNameAndExtension)
{
    // The name and the extension are passed separately, and only whether a picture is found is
    // checked.
    EXPECT_TRUE(EASYFILE_LOADPICTUREFROMBUNDLE(QStringLiteral("nodata"), QStringLiteral("png")));
    EXPECT_FALSE(EASYFILE_LOADPICTUREFROMBUNDLE(QStringLiteral("no such picture"), QStringLiteral("png")));
}
