/*
 * Runs tables of file names through the functions that remove an image extension and the one that
 * names an image's type. Removal ignores case and tries each extension of a fixed list once
 * against the end of the name, so two go in one pass only if they stand in list order from the
 * end.
 */
#include "export/COwriteGraphics.h"

#include <gtest/gtest.h>

TEST(ImageFileExtensions, RemovalWalksTheListOnceInOrder)
{
    // For "a.jpg.png" the ".png" goes first and ".jpg" is then at the end, leaving "a". The two
    // functions differ for a bare extension: ".png" stays as a name but becomes empty as a path.
    struct Case {
        const char* name;
        const char* asName;
        const char* asPath;
    } cases[] = {
        {"a.png.jpg", "a.png", "a.png"}, // ".png" had its turn before ".jpg" was removed
        {"a.jpg.png", "a", "a"},
        {"A.JPG", "A", "A"},
        {"IMG_1.JPG", "IMG_1", "IMG_1"},
        {"x.JPEG.PNG", "x", "x"},
        {".png", ".png", ""},
        {".jpg.png", ".jpg", ""},
        {"archive.tar.gz", "archive.tar.gz", "archive.tar.gz"},
        {"/photos/shot.NEF", "/photos/shot", "/photos/shot"},
        {"photo.nef.x3f", "photo.nef", "photo.nef"}, // ".nef" comes before ".x3f"
        {"png", "png", "png"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMSTR255(QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.asName));
        EXPECT_EQ(WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMCFPATH(QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.asPath));
    }
    // A null path comes back null, not merely empty.
    EXPECT_TRUE(WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMCFPATH(QString()).isNull());
}

TEST(ImageFileExtensions, LongAndNonLatinNamesKeepAllOfThemselves)
{
    // 304 characters, more than the 255 in the function's name, so any cut or loss in an 8-bit
    // encoding would show.
    const QString base = QString(300, QChar(0x5199)) + QStringLiteral(" \u00e9t\u00e9");
    EXPECT_EQ(WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMSTR255(base + QStringLiteral(".tiff")), base);
}

TEST(ImageFileExtensions, IdentifyNamesTheType)
{
    struct Case {
        const char* name;
        const char* type;
    } cases[] = {
        {"a.jpg", "jpg"},  {"a.JPEG", "jpg"}, {"a.png", "png"}, {"a.tiff", "tif"}, {"a.TIF", "tif"}, {"a.bmp", "bmp"},
        {"a.pict", "pct"}, {"a.pct", "???"},  {"a.psd", "psd"}, {"a.jp2k", "jp2"}, {"a.j2k", "jp2"}, {"a.jp2", "jp2"},
        {"a.pdf", "pdf"},  {"a.giff", "gif"}, {"a.gif", "gif"}, {"a.sgi", "sgi"},  {"a.cr2", "cr2"}, {"a.crw", "crw"},
        {"a.cap", "cap"},  {"a.3FR", "3fr"},  {"a.nef", "nef"}, {"a.r3d", "R3D"},  {"a.R3D", "R3D"}, {"a.x3f", "x3f"},
        {"a.webp", "???"}, {".png", "???"},   {"", "???"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WRITEGRAPHICS_IDENTIFYGRAHICEXTENSION(QString::fromUtf8(c.name)), QString::fromUtf8(c.type))
            << c.name;
}
