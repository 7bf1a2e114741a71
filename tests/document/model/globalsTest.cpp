/*
 * Checks that the init calls fill the shared default texts and images from the program's
 * resources. The tests that read those globals run the init call themselves first, so they do not
 * depend on one another's order. The last test also checks that the effects' own set refers to the
 * same images.
 */
#include "document/model/globals.h"
#include "document/model/globalImages.h"
#include "effects/stack/FxImages.h"
#include "toolkit/COCommonprocs.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

TEST(Globals, DefaultTextsAreReadFromTheResources)
{
    GLOBALS_INITGLOBALS();
    EXPECT_EQ(U_GLOBALS_GDEFAULTUPPER.string(), QStringLiteral("Upper Text"));
    EXPECT_EQ(U_GLOBALS_GDEFAULTMIDDLE.string(), QStringLiteral("Middle Text"));
    EXPECT_EQ(U_GLOBALS_GDEFAULTLOWER.string(), QStringLiteral("Lower Text"));
    // The rich text keeps its attributes.
    QTextDocument document;
    QTextCursor(&document).insertFragment(U_GLOBALS_GDEFAULTUPPER.fragment());
    QTextCursor cursor(&document);
    // charFormat() describes the character before the cursor, so the cursor steps past the first
    // one to read its size and weight.
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 36.0);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST(Globals, TheUpperTextsResourceIsSpelledWithTwoTs)
{
    EXPECT_FALSE(
        COCOMMONPROCS_PATHTOFILEINBUNDLE(QStringLiteral("defaultupperttext"), QStringLiteral("html")).isNull());
    EXPECT_TRUE(COCOMMONPROCS_PATHTOFILEINBUNDLE(QStringLiteral("defaultuppertext"), QStringLiteral("html")).isNull());
}

TEST(GlobalImages, AllFiveImagesAreReadFromTheResources)
{
    GLOBALIMAGES_INITGLOBALIMAGES();
    for (const CGImageRef& image : {U_GLOBALIMAGES_GQORLOGO, U_GLOBALIMAGES_GWARNINGSIGN, U_GLOBALIMAGES_GNODATA,
                                    U_GLOBALIMAGES_GDEFAULTLOGO, U_GLOBALIMAGES_GDEFAULTDISPLACEMAP})
        EXPECT_GT(CGImageGetWidth(image), 0u);
    EXPECT_EQ(CGImageGetBitsPerPixel(U_GLOBALIMAGES_GDEFAULTDISPLACEMAP), 8u);
}

TEST(GlobalImages, TheEffectsGetTheirsHandedDown)
{
    GLOBALIMAGES_INITGLOBALIMAGES();
    // Nothing else in this test fills fxImages(), so the init call above has to have handed the
    // images over.
    EXPECT_EQ(fxImages().displaceMap, U_GLOBALIMAGES_GDEFAULTDISPLACEMAP);
    EXPECT_EQ(fxImages().noData, U_GLOBALIMAGES_GNODATA);
    EXPECT_EQ(fxImages().warningSign, U_GLOBALIMAGES_GWARNINGSIGN);
}
