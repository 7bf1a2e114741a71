/*
 * Checks reading image files and PDF pages into CG images, and matching files against type
 * identifiers and extensions. Fixtures and sandbox files go in as references or URLs, and the
 * tests look at size, single pixels, alpha, orientation and the alerts that the fakes recorded.
 * Output variables are first given values that a correct call would replace, so a value left alone
 * can be told from one written.
 */
#include "toolkit/EasyFile.h"

#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/UTType.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <QFile>

#include <gtest/gtest.h>

using testsupport::fixturePath;

namespace {

FSRef refTo(const QString& path)
{
    FSRef ref;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so only compiles in a
    // void function. A bad path therefore marks the test as failed but still hands back the
    // reference.
    EXPECT_EQ(FSPathMakeRef(path, &ref), noErr) << path.toStdString();
    return ref;
}

FSRef fixture(const char* name) { return refTo(fixturePath(QString::fromLatin1(name))); }

void writeFile(const QString& path, const QByteArray& contents)
{
    // The file closes when this function returns, so the bytes are on disk before a test reads
    // them.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

class EasyFile : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

TEST_F(EasyFile, ReadsImagesUprightWithOrientationOne)
{
    // An image orientation runs from 1 to 8, so -7 cannot be mistaken for a result.
    SInt32 orientation = -7;
    const CGImageRef image = EASYFILE_GETCGIMAGEFROMFSREFUSINGCG(fixture("orient6.jpg"), orientation);
    ASSERT_TRUE(image);
    EXPECT_EQ(orientation, 1);
    EXPECT_EQ(image->qimage().size(), QSize(8, 16));

    std::optional<QVariantMap> properties;
    ASSERT_TRUE(EASYFILE_GETCGIMAGEWITHPROPERTIESFROMFSREFUSINGCG(fixture("metadata.jpg"), properties));
    ASSERT_TRUE(properties);
    // The pixels are already upright, so the properties must say 1 as well; otherwise a user of
    // both would turn the image again.
    EXPECT_EQ(properties->value(kCGImagePropertyOrientation).toInt(), 1);
    EXPECT_TRUE(properties->contains(kCGImagePropertyExifDictionary));

    orientation = -7;
    EXPECT_TRUE(EASYFILE_GETCGIMAGEFROMFSREFUSINGCG(fixture("alpha-half.png"), orientation));
    EXPECT_EQ(orientation, 1);
}

TEST_F(EasyFile, ReadsTheFirstPdfPageWithoutProperties)
{
    SInt32 orientation = -7;
    const CGImageRef page = EASYFILE_GETCGIMAGEFROMFSREFUSINGCG(fixture("page-842x595.pdf"), orientation);
    ASSERT_TRUE(page);
    EXPECT_EQ(orientation, 1);
    EXPECT_EQ(page->qimage().size(), QSize(842, 595)); // the second page is 200 x 200
    // Starts filled so that the test can see the call empty it: a PDF page succeeds but has no
    // properties.
    std::optional<QVariantMap> properties = QVariantMap{{"x", 1}};
    EXPECT_TRUE(EASYFILE_GETCGIMAGEWITHPROPERTIESFROMFSREFUSINGCG(fixture("page-842x595.pdf"), properties));
    EXPECT_FALSE(properties);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

// A red square of 100 points at the page's lower-left corner; nothing else painted.
TEST_F(EasyFile, KeepsUnpaintedPdfAreasTransparent)
{
    for (const char* file : {"page-842x595.pdf", "mediabox-offset.pdf"}) {
        SCOPED_TRACE(file);
        const CGImageRef page = EASYFILE_GETSINGLECGIMAGEFROMPDFVIAURLUSINGCG(QUrl::fromLocalFile(fixturePath(file)));
        ASSERT_TRUE(page);
        const QImage& q = page->qimage();
        ASSERT_EQ(q.size(), QSize(842, 595));
        // PDF points count up from the bottom and QImage rows count down from the top. A height of
        // 50 on a 595-row page is row 594 - 50 = 544, inside the red square.
        EXPECT_EQ(q.pixel(50, 594 - 50), 0xFFFF0000u);
        EXPECT_EQ(qAlpha(q.pixel(400, 300)), 0);
        // Same column as the square but 594 - 400 = 194 points up, so above its 100 points.
        EXPECT_EQ(qAlpha(q.pixel(50, 400)), 0);
        EXPECT_EQ(CGImageGetAlphaInfo(page), kCGImageAlphaPremultipliedFirst);
    }
}

TEST_F(EasyFile, CutsLargePagesToTheirLowerLeft12000)
{
    const CGImageRef page =
        EASYFILE_GETSINGLECGIMAGEFROMPDFVIAURLUSINGCG(QUrl::fromLocalFile(fixturePath("page-30000x20000.pdf")));
    ASSERT_TRUE(page);
    const QImage& q = page->qimage();
    // The size keeps the page's proportions: 12000 / 30000 is 0.4, and 20000 * 0.4 is 8000.
    ASSERT_EQ(q.size(), QSize(12000, 8000));
    // Tells cutting from shrinking. At a scale of 0.4 the 100-point square would be only 40 pixels
    // wide, and the pixel at 50 would be empty.
    EXPECT_EQ(q.pixel(50, 7999 - 50), 0xFFFF0000u) << "the lower-left square at full scale";
    EXPECT_EQ(qAlpha(q.pixel(150, 7999 - 50)), 0);
    EXPECT_EQ(qAlpha(q.pixel(11999, 0)), 0) << "the top-right square lies outside";
    // The cut is reported once, with both the page's size and the size actually used.
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown[0].headline, QStringLiteral("Dangerous Image Size"));
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(QStringLiteral("30000x20000")));
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(QStringLiteral("12000x8000")));
}

TEST_F(EasyFile, GivesNilForBadFiles)
{
    testsupport::Sandbox sandbox;
    writeFile(sandbox.file("text.jpg"), "no picture here\n");
    writeFile(sandbox.file("empty.png"), "");
    writeFile(sandbox.file("noise.pdf"), "%PDF-1.4 nothing else");
    for (const QString& path :
         {sandbox.file("text.jpg"), sandbox.file("empty.png"), sandbox.file("noise.pdf"), fixturePath("corrupted.pdf"),
          fixturePath("corrupted.jpeg"), fixturePath("claims-100000x100000.png")}) {
        SCOPED_TRACE(path.toStdString());
        SInt32 orientation = -7;
        EXPECT_FALSE(EASYFILE_GETCGIMAGEFROMFSREFUSINGCG(refTo(path), orientation));
    }
    // Without a file the orientation is 0; without an image source the caller's value stays.
    SInt32 orientation = -7;
    // Built directly, because refTo expects its path to resolve and would mark the test as failed.
    EXPECT_FALSE(EASYFILE_GETCGIMAGEFROMFSREFUSINGCG(FSRef{sandbox.file("gone.jpg")}, orientation));
    EXPECT_EQ(orientation, 0);
    orientation = -7;
    EXPECT_FALSE(EASYFILE_GETCGIMAGEFROMURLUSINGCG(QUrl::fromLocalFile(sandbox.file("gone.jpg")), orientation));
    EXPECT_EQ(orientation, -7);
    // Covers the whole test: a file that cannot be read is reported by the empty result alone.
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(EasyFile, TestsTypesByNameAlone)
{
    testsupport::Sandbox sandbox;
    // The content is plain text, so the matches below can only come from the name.
    writeFile(sandbox.file("text.jpg"), "no picture here\n");
    writeFile(sandbox.file("PHOTO.JPG"), "");
    writeFile(sandbox.file("noextension"), "");
    // A name that starts with its only dot counts as having no extension.
    writeFile(sandbox.file(".png"), "");
    const FSRef text = refTo(sandbox.file("text.jpg"));
    EXPECT_TRUE(EASYFILE_FILECONFORMSTO(text, "public.image"));
    // One file matches both its own type and the wider image type above it.
    EXPECT_TRUE(EASYFILE_FILECONFORMSTO(text, "public.jpeg"));
    EXPECT_FALSE(EASYFILE_FILECONFORMSTO(text, "com.adobe.pdf"));
    EXPECT_FALSE(EASYFILE_FILECONFORMSTO(refTo(sandbox.file("noextension")), "public.image"));
    EXPECT_FALSE(EASYFILE_FILECONFORMSTO(refTo(sandbox.file(".png")), "public.image"));
    EXPECT_TRUE(EASYFILE_FILECONFORMSTO(fixture("page-842x595.pdf"), "com.adobe.pdf"));
    EXPECT_FALSE(EASYFILE_FILECONFORMSTO(fixture("page-842x595.pdf"), "public.image"));
    EXPECT_TRUE(EASYFILE_FILECONFORMSTO(fixture("format.psd"), "com.adobe.photoshop-image"));
    // An empty type matches nothing.
    EXPECT_FALSE(EASYFILE_FILECONFORMSTOCFSTRING(text, QString()));

    const FSRef photo = refTo(sandbox.file("PHOTO.JPG"));
    EXPECT_TRUE(EASYFILE_EXTENSIONCONFORMSTO(photo, "jpg"));
    // Case is ignored, but the letters must agree: "jpeg" names the same format as "jpg" and is
    // still refused.
    EXPECT_FALSE(EASYFILE_EXTENSIONCONFORMSTO(photo, "jpeg"));
    // A missing extension does not match an empty one.
    EXPECT_FALSE(EASYFILE_EXTENSIONCONFORMSTO(refTo(sandbox.file("noextension")), ""));
}
