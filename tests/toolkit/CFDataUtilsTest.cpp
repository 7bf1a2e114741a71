/*
 * Tests the conversions between byte arrays and pointers, text, URLs and images, and the lookup of
 * element and attribute values in XML replies. Much of it pins down edge cases: null against empty
 * input, text that does not fit a Str255 or Mac OS Roman, and malformed or huge XML. Image
 * failures are observed through the recorded alerts, which the fixture resets before each test.
 */
#include "toolkit/CFDataUtils.h"

#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/DecoderProcess.h"
#include "platform/imageio/UTType.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <string>

// Tests that count alerts index into the recorded list, so one test's alerts must not carry over
// into the next.
class CFDataUtils : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

// The order of the checks matters: GETPOINTER only reads the box, while DATA2POINTER takes the
// pointer out and leaves the box null.
TEST_F(CFDataUtils, BoxesPointersInPointerSizedStorage)
{
    int target = 0;
    QByteArray box = CFDATAUTILS_POINTER2CFDATA(&target);
    EXPECT_EQ(box.size(), static_cast<qsizetype>(sizeof(void*)));
    EXPECT_EQ(CFDATAUTILS_CFDATAGETPOINTER(box), &target);
    EXPECT_EQ(CFDATAUTILS_CFDATA2POINTER(box), &target);
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(CFDATAUTILS_CFDATAGETPOINTER(QByteArray()), nullptr);
    EXPECT_EQ(CFDATAUTILS_CFDATAGETPOINTER(QByteArray("abc")), nullptr) << "too short to hold a pointer";
}

TEST_F(CFDataUtils, ConvertsTextAsUtf8)
{
    EXPECT_EQ(CFDATAUTILS_CFSTRING2CFDATA(QStringLiteral("\u00e9")), QByteArray("\xC3\xA9"));
    // Null text gives null data, but empty text gives data that is empty and not null, so callers
    // can tell the two apart.
    EXPECT_TRUE(CFDATAUTILS_CFSTRING2CFDATA(QString()).isNull());
    EXPECT_FALSE(CFDATAUTILS_CFSTRING2CFDATA(QStringLiteral("")).isNull());
    // A lone high surrogate has no UTF-8 form and becomes a question mark; the letter after it
    // survives.
    EXPECT_EQ(CFDATAUTILS_CFSTRING2CFDATA(QString(QChar(0xD800)) + QLatin1Char('a')), QByteArray("?a"));
    EXPECT_EQ(CFDATAUTILS_CFDATA2CFSTRING(QByteArray("\xC3\xA9t\xC3\xA9")), QStringLiteral("\u00e9t\u00e9"));
    // The byte C3 opens a two-byte sequence, but the bracket after it is no continuation byte, so
    // the whole conversion fails rather than replacing one character.
    EXPECT_TRUE(CFDATAUTILS_CFDATA2CFSTRING(QByteArray("\xC3(")).isNull()) << "not UTF-8";
    EXPECT_TRUE(CFDATAUTILS_CFDATA2CFSTRING(QByteArray()).isNull());
    // A leading byte order mark is kept as the character U+FEFF, not swallowed.
    EXPECT_EQ(CFDATAUTILS_CFDATA2CFSTRING(QByteArray("\xEF\xBB\xBFx")), QString(QChar(0xFEFF)) + QLatin1Char('x'));
    EXPECT_EQ(CFDATAUTILS_CFDATA2CFURL(QByteArray("https://example.org/a?b=c")), QUrl("https://example.org/a?b=c"));
    EXPECT_TRUE(CFDATAUTILS_CFDATA2CFURL(QByteArray()).isEmpty());
}

TEST_F(CFDataUtils, AppendsAndCompares)
{
    QByteArray buffer("");
    CFDATAUTILS_ADDPSTRINGTOCFDATA(&buffer, Str255());
    EXPECT_TRUE(buffer.isEmpty());
    // Str255 holds at most 255 bytes, so 300 letters arrive as 255.
    CFDATAUTILS_ADDPSTRINGTOCFDATA(&buffer, Str255(std::string(300, 'x')));
    EXPECT_EQ(buffer.size(), 255);
    CFDATAUTILS_ADDCFSTRINGTOCFDATA(&buffer, QStringLiteral("\u00e9"));
    CFDATAUTILS_ADDCFDATATOCFDATA(&buffer, QByteArray("!"));
    // A null target is accepted and nothing is appended: the buffer's last three bytes are still
    // the two of the accented letter and one exclamation mark.
    CFDATAUTILS_ADDCFDATATOCFDATA(nullptr, QByteArray("!"));
    EXPECT_EQ(buffer.right(3), QByteArray("\xC3\xA9!"));

    EXPECT_TRUE(CFDATAUTILS_ARECFDATAEQUAL(QByteArray(""), QByteArray("")));
    EXPECT_TRUE(CFDATAUTILS_ARECFDATAEQUAL(buffer, buffer));
    EXPECT_FALSE(CFDATAUTILS_ARECFDATAEQUAL(QByteArray("abc"), QByteArray("xbc")));
    EXPECT_FALSE(CFDATAUTILS_ARECFDATAEQUAL(QByteArray("abc"), QByteArray("abcd")));
    // Two null arrays do not count as equal, unlike the two empty ones above.
    EXPECT_FALSE(CFDATAUTILS_ARECFDATAEQUAL(QByteArray(), QByteArray()));
}

TEST_F(CFDataUtils, RoundTripsImagesThroughPng)
{
    const CGImageRef image = CGImageCreateWithQImage(testsupport::gradientImage());
    const QByteArray png = CFDATAUTILS_CONVERTIMAGETOTYPEDCFDATA(image, kUTTypePNG);
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const CGImageRef back = CFDATAUTILS_CONVERTCFDATATOIMAGE(png);
    ASSERT_TRUE(back);
    // PNG stores colours not multiplied by alpha, so the trip there and back rounds; one level of
    // difference per channel is allowed.
    EXPECT_LE(testsupport::maxChannelDifference(back->qimage(), image->qimage()), 1);
    EXPECT_EQ(CGImageGetAlphaInfo(back), kCGImageAlphaPremultipliedFirst);

    QImage opaque(5, 3, QImage::Format_RGB32);
    opaque.fill(Qt::darkCyan);
    const CGImageRef fromOpaque = CFDATAUTILS_CONVERTCFDATATOIMAGE(
        CFDATAUTILS_CONVERTIMAGETOTYPEDCFDATA(CGImageCreateWithQImage(opaque), kUTTypePNG));
    ASSERT_TRUE(fromOpaque);
    EXPECT_EQ(CGImageGetAlphaInfo(fromOpaque), kCGImageAlphaNoneSkipFirst) << "written without an alpha channel";
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

// JPEG 2000 bytes, whose decoder cannot stop part-way, are decoded in the
// decoder's process: the same picture, and without that program none.
TEST_F(CFDataUtils, DecodesJpeg2000InTheDecodersProcess)
{
    const QByteArray jp2 = testsupport::fileContents(testsupport::fixturePath(QStringLiteral("format.jp2")));
    // The reference picture comes straight from the image source, to be compared pixel for pixel
    // with the one from the tested conversion.
    const CGImageRef here = CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithData(jp2), 0);
    ASSERT_TRUE(here);
    const CGImageRef apart = CFDATAUTILS_CONVERTCFDATATOIMAGE(jp2);
    ASSERT_TRUE(apart);
    EXPECT_TRUE(apart->qimage() == here->qimage());

    // installDecoderProgram hands back the previous program, which is put back before the last
    // check so that later tests can decode. The EXPECT in between does not leave the test when it
    // fails, so the restoring line is still reached.
    const QString saved = installDecoderProgram(QStringLiteral("/nonexistent/decoder"));
    QString failure;
    EXPECT_FALSE(CFDATAUTILS_CONVERTCFDATATOIMAGE(jp2, &failure));
    installDecoderProgram(saved);
    EXPECT_EQ(failure, QStringLiteral("The program's decoder could not be started."));
}

TEST_F(CFDataUtils, ReportsAFormatItCannotWrite)
{
    const CGImageRef image = CGImageCreateWithQImage(testsupport::gradientImage());
    // A null image yields null data silently; only the unknown type below raises an alert.
    EXPECT_TRUE(CFDATAUTILS_CONVERTIMAGETOTYPEDCFDATA(nullptr, kUTTypePNG).isNull());
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
    EXPECT_TRUE(CFDATAUTILS_CONVERTIMAGETOTYPEDCFDATA(image, QStringLiteral("com.example.nothing")).isNull());
    // ASSERT rather than EXPECT, because the next lines read element 0 of the list.
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown[0].headline, QStringLiteral("Image export Failed"));
    EXPECT_EQ(testsupport::alerts().shown[0].message,
              QStringLiteral("Unable to export to convert image to CFData. CGImageDestinationFinalize returned false"));
    EXPECT_FALSE(CFDATAUTILS_CONVERTCFDATATOIMAGE(QByteArray("not an image")));
    EXPECT_FALSE(CFDATAUTILS_CONVERTCFDATATOIMAGE(QByteArray()));
}

// The search walks nodes in document order and compares the name with element names and with text
// alike, respecting case. The result is what the match's first child holds: its text, or its name
// when it is an element. For rsp the line break before frob is skipped, so the answer is frob. A
// text node that matches has no child and gives an empty string.
TEST_F(CFDataUtils, FindsTheFirstElementInDocumentOrder)
{
    const QByteArray reply =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n  <frob>5307-abc</frob>\n</rsp>\n";
    struct Case {
        QByteArray xml;
        const char* name;
        const char* expected;
    };
    // Results are in Mac OS Roman: the accented e becomes the single byte 8E, and the Chinese
    // character, which that set lacks, a question mark.
    const Case cases[] = {
        {reply, "frob", "5307-abc"},
        {reply, "rsp", "frob"}, // the root's first child is an element
        {reply, "Frob", ""},
        {reply, "missing", ""},
        {"<a><b><c>deep</c></b><c>late</c></a>", "c", "deep"},
        {"<a><x>c</x><c>element</c></a>", "c", ""}, // a text equal to the name matches first
        {"<a><t>Tom &amp; Jerry</t></a>", "t", "Tom & Jerry"},
        {"<a><t>caf\xC3\xA9 \xE4\xB8\xAD</t></a>", "t", "caf\x8E ?"},
        {"<a><frob>5307</frob>", "frob", ""}, // malformed: no tree
        {"", "frob", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml.toStdString() + " / " + c.name);
        EXPECT_EQ(CFDATAUTILS_GETELEMENTFROMCFDATA(c.xml, c.name).str(), std::string(c.expected));
    }
    // A value longer than a Str255 is cut to its first 255 bytes.
    const QByteArray longValue = "<a><t>" + QByteArray(300, 'v') + "</t></a>";
    EXPECT_EQ(CFDATAUTILS_GETELEMENTFROMCFDATA(longValue, "t").length(), 255u);
    EXPECT_TRUE(CFDATAUTILS_GETELEMENTFROMCFDATA(QByteArray(), "t").empty());
}

// A value the service sent is either read as it is or comes with the reason it is not.
TEST_F(CFDataUtils, SaysWhyAValueIsNotTheOneInTheDocument)
{
    using Fault = CFDataUtilsValueFault;
    const QByteArray cjk = "\xE4\xB8\x80"; // one character Mac OS Roman lacks
    struct Case {
        QByteArray value;
        QByteArray expected;
        Fault fault;
    };
    // Markup inside outranks the other faults, even when an unmappable character comes before it,
    // as in the last case. Between the other two, the one met first wins: 255 letters fill the
    // string before the Chinese character is reached, so that is TooLong, while the same character
    // at the front is NotMacRoman although the text is also cut. A CDATA section that is the whole
    // value is plain text and no fault.
    const Case cases[] = {
        {"tok<!-- c -->123<![CDATA[456]]>", "tok", Fault::MarkupInside},
        {"tok<![CDATA[456]]>", "tok", Fault::MarkupInside},
        {"<b>inner</b>", "b", Fault::MarkupInside},
        {"<!-- only a comment -->", " only a comment ", Fault::MarkupInside},
        {"tok<?pi x?>123", "tok", Fault::MarkupInside},
        {"<![CDATA[a<b]]>", "a<b", Fault::None},
        {"Tom &amp; Jerry", "Tom & Jerry", Fault::None},
        {"caf\xC3\xA9", "caf\x8E", Fault::None},
        {"", "", Fault::None},
        {"tok-" + cjk + "1", "tok-?1", Fault::NotMacRoman},
        {QByteArray(300, 'v'), QByteArray(255, 'v'), Fault::TooLong},
        {cjk + QByteArray(300, 'v'), "?" + QByteArray(254, 'v'), Fault::NotMacRoman}, // the first fault along the text
        {QByteArray(255, 'v') + cjk, QByteArray(255, 'v'), Fault::TooLong},
        {"a" + cjk + "<!-- c -->b", "a?", Fault::MarkupInside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.left(40).toStdString());
        Fault fault = Fault::None;
        const Str255 value = CFDATAUTILS_GETELEMENTFROMCFDATA("<rsp><t>" + c.value + "</t></rsp>", "t", &fault);
        EXPECT_EQ(value.str(), c.expected.toStdString());
        EXPECT_EQ(fault, c.fault);
    }
    // Starts from a fault on purpose, to show that the call clears it. The variable is then
    // reused, so the last check likewise shows NotMacRoman being reset to None.
    Fault fault = Fault::MarkupInside;
    EXPECT_TRUE(CFDATAUTILS_GETELEMENTFROMCFDATA("<rsp/>", "t", &fault).empty());
    EXPECT_EQ(fault, Fault::None) << "a missing element is no fault";
    EXPECT_EQ(CFDATAUTILS_GETELEMENTATTRIBUTEFROMCFDATA("<u name=\"" + cjk + "\"/>", "u", "name", &fault).str(), "?");
    EXPECT_EQ(fault, Fault::NotMacRoman);
    EXPECT_EQ(CFDATAUTILS_GETELEMENTATTRIBUTEFROMCFDATA("<u name=\"anna\"/>", "u", "name", &fault).str(), "anna");
    EXPECT_EQ(fault, Fault::None);
}

TEST_F(CFDataUtils, FindsAttributesOfTheFirstElement)
{
    // Two user elements: only the first is consulted, so username is "a b" and not "second". An
    // attribute it lacks gives an empty string.
    const QByteArray reply = "<rsp stat=\"ok\"><user nsid=\"1\" username=\"a b\"/><user username=\"second\"/></rsp>";
    EXPECT_EQ(CFDATAUTILS_GETELEMENTATTRIBUTEFROMCFDATA(reply, "user", "username").str(), "a b");
    EXPECT_EQ(CFDATAUTILS_GETELEMENTATTRIBUTEFROMCFDATA(reply, "user", "nsid").str(), "1");
    EXPECT_EQ(CFDATAUTILS_GETELEMENTATTRIBUTEFROMCFDATA(reply, "user", "other").str(), "");
    EXPECT_EQ(CFDATAUTILS_GETELEMENTATTRIBUTEFROMCFDATA(reply, "rsp", "stat").str(), "ok");
    EXPECT_EQ(CFDATAUTILS_GETELEMENTATTRIBUTEFROMCFDATA("<a>user</a>", "user", "x").str(), "")
        << "a text node has no attributes";
}

TEST_F(CFDataUtils, RefusesHostileXml)
{
    // 100000 nested opening tags, none closed: the call has to come back with nothing instead of
    // running out of stack.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    EXPECT_TRUE(CFDATAUTILS_GETELEMENTFROMCFDATA(deep, "a").empty());
    // Each entity repeats the one before ten times: a is 10 letters, b 100, and so on to f with a
    // million, so v would expand to ten million.
    const QByteArray laughs =
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
        "<r><v>&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;</v></r>";
    // Only the length is checked, so refusing the document and cutting the value both pass.
    EXPECT_LE(CFDATAUTILS_GETELEMENTFROMCFDATA(laughs, "v").length(), 255u);
}
