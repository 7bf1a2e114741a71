/*
 * Checks the building and sending of mail links against fakes. Link building is compared in
 * encoded form, and sending is judged by the URLs that the fake launcher collects. The launcher
 * and the alert record are shared state, so the fixture empties them before its tests. A refused
 * link must reach neither of them, while a mail program that fails after the launch must lead to
 * one alert.
 */
#include "support/fakes.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/commonprocs.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::launcher;

namespace {

class Mail : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

struct LinkCase {
    const char* recipient;
    const char* subject;
    const char* body;
    const char* link; // empty: no link
};

} // namespace

TEST_F(Mail, LinksForEachCombinationOfFields)
{
    const LinkCase cases[] = {
        {"", "a b", "c", ""},
        {"me@example.org", "a b", "c", "mailto:me@example.org?subject=a%20b&body=c"},
        {"me@example.org", "", "c", "mailto:me@example.org?body=c"},
        {"me@example.org", "a b", "", "mailto:me@example.org?subject=a%20b"},
        {"me@example.org", "", "", "mailto:me@example.org"},
        // Nothing in a name adds a field or breaks the link.
        {"me@example.org", "x&cc=evil@example.org", "y\r\nz&attach=/etc/passwd",
         "mailto:me@example.org?subject=x%26cc%3Devil%40example.org&body=y%0D%0Az%26attach%3D%2Fetc%2Fpasswd"},
        {"me@example.org", "100% ~ok_-.", "", "mailto:me@example.org?subject=100%25%20~ok_-."},
        // Mac OS Roman e-acute goes out as UTF-8.
        {"me@example.org", "caf\x8E", "", "mailto:me@example.org?subject=caf%C3%A9"},
        // Recipients that are no plain address give no link.
        {"nobody", "s", "b", ""},
        {"me@example.org?cc=evil@example.org", "s", "b", ""},
        {"me@exa mple.org", "s", "b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        const QUrl url = mailtoLink(c.recipient, c.subject, c.body);
        EXPECT_EQ(url.toEncoded(), QByteArray(c.link)) << c.recipient;
        // A refused recipient must give an invalid QUrl and not just an empty text, since validity
        // is what tells a caller that there is no link.
        EXPECT_EQ(url.isValid(), *c.link != '\0');
    }
}

TEST_F(Mail, LongBodiesAreCutBetweenWholeCharacters)
{
    // Each e-acute is six bytes once encoded; none may be split.
    const QUrl url = mailtoLink("me@example.org", "s", Str255(std::string(200, '\x8E')));
    const QByteArray link = url.toEncoded();
    // The part up to and including "body=" takes 37 bytes, so 36 characters of six bytes give 253,
    // and a 37th would need 259. A size above 249 shows that no character that still had room was
    // dropped.
    EXPECT_LE(link.size(), 255);
    EXPECT_GT(link.size(), 249);
    EXPECT_TRUE(link.endsWith("%C3%A9"));
    // Decoding must give back one e-acute for each six bytes after "body=": 216 / 6 = 36 here. A
    // split escape would break this equality.
    EXPECT_EQ(QUrl::fromPercentEncoding(link.mid(link.indexOf("body=") + 5)).count(QChar(0xE9)),
              (link.size() - link.indexOf("body=") - 5) / 6);
}

TEST_F(Mail, SendMailOpensTheLinkOrNothing)
{
    COMMONPROCS_SENDMAIL("", "a", "b");
    COMMONPROCS_SENDMAIL("me@example.org", "a b", "c");
    COCOAGLUE_COSENDMAIL("broken", "a", "b");
    COCOAGLUE_COSENDMAIL("me@example.org", "qo/r luma vista 2.1.2 feedback", "");
    // Four calls leave two URLs: the empty and the broken recipient are dropped silently, as the
    // empty alert list confirms below.
    ASSERT_EQ(launcher().urls.size(), 2);
    EXPECT_EQ(launcher().urls[0].toEncoded(), "mailto:me@example.org?subject=a%20b&body=c");
    EXPECT_EQ(launcher().urls[1].toEncoded(), "mailto:me@example.org?subject=qo%2Fr%20luma%20vista%202.1.2%20feedback");
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(Mail, AMailProgramThatFailsIsToldWithTheAddressToWriteTo)
{
    COMMONPROCS_SENDMAIL("me@example.org", "a", "b");
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
    // The failure is reported only after the call has returned, so the alert has to come from a
    // callback that still knows the recipient.
    launcher().failStarted("xdg-open reported \"no program for mailto\"");
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown[0].headline, "Unable to create mail message");
    EXPECT_EQ(testsupport::alerts().shown[0].message,
              "I was unable to open a new message to me@example.org in your mail program: xdg-open reported \"no "
              "program for mailto\". Please install or choose a mail program, or write to me@example.org yourself.");
}

TEST(BlankProcessString, EscapesBlanksOnlyAndKeeps255Bytes)
{
    EXPECT_EQ(COMMONPROCS_BLANKPROCESSSTRING("a b&c d").str(), "a%20b&c%20d");
    EXPECT_EQ(COCOAGLUE_BLANKPROCESSSTRING(" ").str(), "%20");
    const Str255 cut = COMMONPROCS_BLANKPROCESSSTRING(Str255(std::string(100, ' ')));
    // 100 blanks would need 300 bytes; 85 escapes of three bytes fill the 255 that a Str255 can
    // hold.
    EXPECT_EQ(cut.length(), 255u);
}
