/*
 * Checks how text is shortened and flattened before it is quoted in a message: line breaks and
 * tabs become spaces, and long text ends in an ellipsis.
 */
#include "platform/foundation/MessageText.h"

#include <gtest/gtest.h>

TEST(MessageText, QuotedTextStaysOnOneShortLine)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        QString text;
        QString quoted;
    } cases[] = {
        {QStringLiteral("short"), QStringLiteral("short")},
        {QStringLiteral("two\nlines\ttab"), QStringLiteral("two lines tab")},
        {QStringLiteral("x").repeated(kMaxQuotedLength), QStringLiteral("x").repeated(kMaxQuotedLength)},
        {QStringLiteral("x").repeated(kMaxQuotedLength + 1),
         QStringLiteral("x").repeated(kMaxQuotedLength - 1) + QChar(0x2026)},
        // A character of two UTF-16 units is never cut in half.
        {QStringLiteral("x").repeated(kMaxQuotedLength - 2) + emoji + QStringLiteral("yy"),
         QStringLiteral("x").repeated(kMaxQuotedLength - 2) + QChar(0x2026)},
    };
    // The ellipsis counts towards the limit: one unit too many leaves limit - 1 characters plus
    // the ellipsis. In the emoji case that cut would split the pair, so it falls one unit earlier.
    for (const auto& c : cases)
        EXPECT_EQ(quotedInMessage(c.text), c.quoted) << c.text.left(20).toStdString();
}
