/*
 * Checks the string helpers that test for a suffix, cut a suffix and join two names. The cases
 * turn on three distinctions: matching with or without case, null as opposed to empty strings, and
 * results that must leave the input untouched.
 */
#include "toolkit/CFStringUtils.h"

#include <gtest/gtest.h>

TEST(CFStringUtils, SuffixTestHonoursTheCaseFlag)
{
    struct Case {
        const char* string;
        const char* suffix;
        bool ignoreCase;
        bool expected;
    };
    // A suffix longer than the string does not match, and an empty suffix matches an empty string.
    const Case cases[] = {
        {"picture.JPG", ".jpg", false, false},
        {"picture.JPG", ".jpg", true, true},
        {"picture.jpg", ".jpg", false, true},
        {"jpg", "picture.jpg", true, false},
        {"", "", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFSTRINGUTILS_CFSTRINGENDSON(QString::fromUtf8(c.string), QString::fromUtf8(c.suffix), c.ignoreCase),
                  c.expected)
            << c.string << " / " << c.suffix;
    // Null is not treated as empty: a null on either side gives false, although two empty strings
    // match.
    EXPECT_FALSE(CFSTRINGUTILS_CFSTRINGENDSON(QString(), QStringLiteral(""), true));
    EXPECT_FALSE(CFSTRINGUTILS_CFSTRINGENDSON(QStringLiteral("a"), QString(), true));
}

TEST(CFStringUtils, DropEndingCutsOnlyAMatchingSuffix)
{
    QString s = QStringLiteral("Image.PNG");
    // Cutting ignores case, so ".png" removes the last 4 of 9 characters and leaves 5.
    CFSTRINGUTILS_CFDROPENDING(s, QStringLiteral(".png"));
    EXPECT_EQ(s, QStringLiteral("Image"));

    QString kept = QStringLiteral("Image.PNG");
    // constData() does not detach, so an equal pointer afterwards shows that the buffer was not
    // even copied.
    const QChar* before = kept.constData();
    CFSTRINGUTILS_CFDROPENDING(kept, QStringLiteral(".tif"));
    EXPECT_EQ(kept, QStringLiteral("Image.PNG"));
    EXPECT_EQ(kept.constData(), before);

    // A case mapping that lengthens the text must not shift the cut.
    QString german = QString::fromUtf8("Stra\u00dfe");
    // In capitals the word becomes STRASSE, 7 characters instead of 6, and would end in SSE.
    // Cutting 3 characters from the original would then leave "Str".
    CFSTRINGUTILS_CFDROPENDING(german, QStringLiteral("SSE"));
    EXPECT_EQ(german, QString::fromUtf8("Stra\u00dfe"));
}

TEST(CFStringUtils, JoinsGiveNullWhenAPartIsMissing)
{
    const QString a = QStringLiteral("Helvetica"), b = QStringLiteral("Bold");
    EXPECT_EQ(CFSTRINGUTILS_CREATECOMBINEDSTRING(a, b), QStringLiteral("Helvetica Bold"));
    EXPECT_EQ(CFSTRINGUTILS_CREATECOMBINEDANDRELEASECOMPONENTS(a, b), QStringLiteral("Helvetica Bold"));
    // a and b are used again after the RELEASECOMPONENTS calls, so those calls must leave them
    // intact.
    EXPECT_EQ(CFSTRINGUTILS_CREATECOMBINEDANDRELEASECOMPONENTSWITHSEPERATOR(a, b, QStringLiteral("-")),
              QStringLiteral("Helvetica-Bold"));
    // An empty part still counts as present, so the separating space stays at the end. A null
    // part, below, makes the whole result null.
    EXPECT_EQ(CFSTRINGUTILS_CREATECOMBINEDSTRING(a, QStringLiteral("")), QStringLiteral("Helvetica "));

    EXPECT_TRUE(CFSTRINGUTILS_CREATECOMBINEDSTRING(QString(), b).isNull());
    EXPECT_TRUE(CFSTRINGUTILS_CREATECOMBINEDANDRELEASECOMPONENTS(a, QString()).isNull());
    EXPECT_TRUE(
        CFSTRINGUTILS_CREATECOMBINEDANDRELEASECOMPONENTSWITHSEPERATOR(QString(), b, QStringLiteral("-")).isNull());
}
