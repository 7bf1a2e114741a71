/*
 * Drives propertylist::read over binary and XML property lists, good and bad. Small builders make
 * the input, either byte by byte or by letting libplist write a tree. Bad input is judged by the
 * message that comes back; good input goes through reread, whose text is compared with that of a
 * tree or a plainer document of the same meaning. The limits on depth, node count and size have
 * tests of their own.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/BinaryPlistBuilder.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QString readError(const QByteArray& data) { return propertylist::read(data).error; }

// A chain of arrays, each holding the next, the last empty.
QByteArray nestedBinary(int depth)
{
    // Object i refers to object i + 1, so depth objects give depth levels: for 3 they are [1], [2]
    // and an empty array. The references are 16-bit numbers, so depth must stay below 65536; the
    // 60000 used below fits.
    std::vector<QByteArray> objects;
    for (int i = 0; i < depth - 1; ++i)
        objects.push_back(bplistArray({std::uint16_t(i + 1)}));
    objects.push_back(bplistArray({}));
    return bplist(objects);
}

QByteArray nestedXml(int depth)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(depth)
           + QByteArray("</array>").repeated(depth) + "</plist>";
}

} // namespace

TEST(PropertyList, NestingIsBoundedInBothForms)
{
    // The bound is inclusive: kMaxDepth levels are read and one more is refused, the same in both
    // forms.
    EXPECT_TRUE(readError(nestedBinary(propertylist::kMaxDepth)).isEmpty());
    EXPECT_TRUE(readError(nestedXml(propertylist::kMaxDepth)).isEmpty());
    // Far beyond the bound libplist itself would exhaust the stack.
    for (int depth : {propertylist::kMaxDepth + 1, 60000}) {
        EXPECT_PRED1(isSentence, readError(nestedBinary(depth))) << depth;
        EXPECT_PRED1(isSentence, readError(nestedXml(depth))) << depth;
    }
}

TEST(PropertyList, BinaryFaultsAreFoundBeforeParsing)
{
    // Object 0 names object 1 twice, which is allowed, so the faults below come from what each
    // case changes and not from sharing.
    const QByteArray sound = bplist({bplistArray({1, 1}), bplistString("abc")});
    ASSERT_TRUE(readError(sound).isEmpty());
    QByteArray badTrailer = sound;
    // The trailer is the last 32 bytes and its byte 7 holds the reference width, hence size - 32 +
    // 7 = size - 25.
    badTrailer[badTrailer.size() - 25] = 9; // reference width 9
    QByteArray offsetPastTable = sound;
    // The offset table ends where the trailer starts, so this is the low byte of the last object's
    // offset.
    offsetPastTable[offsetPastTable.size() - 32 - 1] = char(0x7F);
    // 0x5E marks an ASCII string of 14 characters where only 2 follow, and 0x70 is a marker the
    // format leaves undefined. The bare header has no room for a trailer.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"self-containing array", bplist({bplistArray({0})})},
        {"reference out of range", bplist({bplistArray({5})})},
        {"string past the table", bplist({QByteArray(1, char(0x5E)) + "ab"})},
        {"unknown marker", bplist({QByteArray(1, char(0x70))})},
        {"bad trailer", badTrailer},
        {"offset past the table", offsetPastTable},
        {"header only", QByteArray("bplist00")},
    };
    for (const auto& c : cases)
        EXPECT_PRED1(isSentence, readError(c.data)) << c.name;
}

TEST(PropertyList, SharedObjectsCannotMultiplyTheTree)
{
    // Each level holds the next twice: 2^30 nodes once expanded.
    std::vector<QByteArray> objects;
    // Only 31 objects are stored, so counting those would not reveal the size; nodes have to be
    // counted as shared references multiply them.
    for (int i = 0; i < 30; ++i)
        objects.push_back(bplistArray({std::uint16_t(i + 1), std::uint16_t(i + 1)}));
    objects.push_back(bplistArray({}));
    EXPECT_PRED1(isSentence, readError(bplist(objects)));
}

namespace {

QByteArray toXml(plist_t root)
{
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    QByteArray text(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return text;
}

// The tree read from the XML, written back as libplist writes XML; empty on error.
QByteArray reread(const QByteArray& xml)
{
    const propertylist::ReadResult read = propertylist::read(xml);
    return read.root ? toXml(read.root.get()) : QByteArray();
}

QByteArray inPlist(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// The dictionary takes over the value, so freeing the root frees the whole tree and no item is
// freed by hand.
void add(plist_t dict, const char* key, plist_t value) { plist_dict_set_item(dict, key, value); }

} // namespace

TEST(PropertyList, XmlReadsBackEveryKindOfValue)
{
    PlistRef root(plist_new_dict());
    add(root.get(), "plain", plist_new_string("plain"));
    add(root.get(), "unicode", plist_new_string("\xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"));
    add(root.get(), "markup", plist_new_string("<a & 'b' \"c\">"));
    add(root.get(), "empty", plist_new_string(""));
    plist_t integers = plist_new_array();
    // std::uint64_t(-5) wraps to 2^64 - 5, above the signed range, while the last value is the
    // largest signed one.
    for (std::uint64_t value :
         std::initializer_list<std::uint64_t>{0, 255, 256, 65536, 1ull << 32, std::uint64_t(-5), 0x7FFFFFFFFFFFFFFF})
        plist_array_append_item(integers, plist_new_uint(value));
    add(root.get(), "integers", integers);
    plist_t reals = plist_new_array();
    for (double value : {0.5, -1e300, 3.0})
        plist_array_append_item(reals, plist_new_real(value));
    add(root.get(), "reals", reals);
    add(root.get(), "yes", plist_new_bool(1));
    add(root.get(), "no", plist_new_bool(0));
    // Every length of base64's last group.
    plist_t datas = plist_new_array();
    // Lengths 0 to 5 leave 0, 1 or 2 bytes over a multiple of three, which base64 writes with no
    // padding, two signs or one. The length is passed explicitly because the data starts with a
    // zero byte.
    for (int length = 0; length <= 5; ++length)
        plist_array_append_item(datas, plist_new_data("\x00\xFF\x10\x80\x7F", std::uint64_t(length)));
    add(root.get(), "datas", datas);
    add(root.get(), "reference", plist_new_uid(7));
    plist_t nested = plist_new_array();
    plist_array_append_item(nested, plist_new_dict());
    plist_array_append_item(nested, plist_new_array());
    add(root.get(), "nested", nested);

    const QByteArray xml = toXml(root.get());
    // A value the reader lost or altered would change the text, and a failed read would give an
    // empty one.
    EXPECT_EQ(reread(xml), xml);
}

TEST(PropertyList, XmlMarkupOfOtherWritersReadsAsPlainValues)
{
    const struct {
        const char* name;
        QByteArray written;
        QByteArray plain;
    } cases[] = {
        {"comments, instructions, a document type",
         "<?xml version=\"1.0\"?><!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\"><!-- a -->"
         "<plist version=\"1.0\"><?pi x?><string>a<!-- b -->c</string><!-- d --></plist>\n<!-- e -->",
         inPlist("<string>ac</string>")},
        {"CDATA", inPlist("<string>x<![CDATA[<&>]]>y</string>"), inPlist("<string>x&lt;&amp;&gt;y</string>")},
        {"character references", inPlist("<string>&#937;&#x65E5;&#x1F600;</string>"),
         inPlist("<string>\xCE\xA9\xE6\x97\xA5\xF0\x9F\x98\x80</string>")},
        {"line ends", inPlist("<string>a\r\nb\rc</string>"), inPlist("<string>a\nb\nc</string>")},
        {"base64 in lines without padding", inPlist("<data>\n\tAAEC\n\tAw\n</data>"), inPlist("<data>AAECAw==</data>")},
        {"empty elements", inPlist("<array><string/><data/><array/><dict/></array>"),
         inPlist("<array><string></string><data></data><array></array><dict></dict></array>")},
        {"attributes holding markup", inPlist("<dict a='1>2' b=\"/\"><key>k</key><true/></dict>"),
         inPlist("<dict><key>k</key><true/></dict>")},
        {"a key given twice keeps its last value",
         inPlist("<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>"),
         inPlist("<dict><key>k</key><integer>2</integer></dict>")},
        {"white space around numbers", inPlist("<array><integer> 12 </integer><real>\n0.5 </real></array>"),
         inPlist("<array><integer>12</integer><real>0.5</real></array>")},
    };
    for (const auto& c : cases) {
        // Both sides go through reread, so libplist's layout cancels out. Two failed reads would
        // give equal empty texts, hence the check that the plain one was read.
        const QByteArray expected = reread(c.plain);
        ASSERT_FALSE(expected.isEmpty()) << c.name;
        EXPECT_EQ(reread(c.written), expected) << c.name;
    }

    const QString text = QString::fromUtf8(inPlist("<string>\xCE\xA9</string>"));
    // FF FE is the little-endian mark, and utf16() gives units in the machine's own order. The
    // text still declares UTF-8, so the mark has to win over the declaration.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(reread(utf16), reread(inPlist("<string>\xCE\xA9</string>"))) << "UTF-16 with a byte-order mark";
}

TEST(PropertyList, BadXmlGivesAMessage)
{
    // Five base64 digits leave one over, whose 6 bits make no byte. kMaxNodes elements inside an
    // array make kMaxNodes + 1 nodes, the smallest excess.
    const struct {
        const char* name;
        QByteArray xml;
    } cases[] = {
        {"no plist element", "<?xml version=\"1.0\"?><array/>"},
        {"an empty plist", inPlist("")},
        {"unclosed", "<plist><array><true/>"},
        {"mismatched end", inPlist("<array></dict>")},
        {"two roots", inPlist("<true/><false/>")},
        {"text after the end", inPlist("<true/>") + "x"},
        {"an element inside a string", inPlist("<string>a<b/></string>")},
        {"unterminated CDATA", inPlist("<string><![CDATA[abc</string>")},
        {"unknown entity", inPlist("<string>&nbsp;</string>")},
        {"reference to nothing", inPlist("<string>&#0;</string>")},
        {"unknown element", inPlist("<date>2021-01-01T00:00:00Z</date>")},
        {"bad integer", inPlist("<integer>12a</integer>")},
        {"bad real", inPlist("<real>half</real>")},
        {"one base64 digit too many", inPlist("<data>AAAAA</data>")},
        {"padding inside base64", inPlist("<data>AA==AAAA</data>")},
        {"not base64", inPlist("<data>@@@@</data>")},
        {"a dictionary without keys", inPlist("<dict><string>a</string></dict>")},
        {"a key without a value", inPlist("<dict><key>a</key></dict>")},
        {"too many objects",
         inPlist("<array>" + QByteArray("<true/>").repeated(int(propertylist::kMaxNodes)) + "</array>")},
    };
    for (const auto& c : cases) {
        const propertylist::ReadResult read = propertylist::read(c.xml);
        EXPECT_FALSE(read.root) << c.name;
        EXPECT_PRED1(isSentence, read.error) << c.name;
    }
}

TEST(PropertyList, TheSizeLimitHoldsTheLargestPictureAsXml)
{
    // An incompressible 12000 x 12000 picture as PNG, in base64 with line breaks.
    const qint64 png = qint64(12000) * (12000 * 4 + 1) + 4096;
    // Four bytes a pixel, a filter byte a row and 4096 for the rest make 576,016,096 bytes; every
    // 3 of them become 4 digits, rounded up, so 768,021,464.
    const qint64 base64 = (png + 2) / 3 * 4;
    // Two bytes of line break for each 68 digits add 22,588,866, so with the last 4096 the limit
    // must exceed 790,614,426 bytes.
    EXPECT_GT(propertylist::kMaxBytes, base64 + base64 / 68 * 2 + 4096);
}
