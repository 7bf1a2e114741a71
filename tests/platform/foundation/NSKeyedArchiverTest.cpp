/*
 * Checks writing object graphs to keyed archives and reading them back. Probe carries one value of
 * each kind through the coder, and most tests compare a Probe before and after, or feed the reader
 * a hand-built archive in XML or binary form. Objects in an archive refer to each other by index,
 * with "$null" at 0 and the root at 1 in the hand-built ones. Coded objects are read only if their
 * class is in the map of allowed classes. Damaged, unknown or too deeply nested input has to end
 * in an error and no object.
 */
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSKeyedUnarchiver.h"

#include "platform/foundation/BinaryPlistBuilder.h"
#include "support/KeyedArchiveXml.h"
#include "support/testutils.h"

#include <QSize>
#include <QUrl>

#include <gtest/gtest.h>

#include <limits>

using testsupport::bplist;
using testsupport::classDict;
using testsupport::isSentence;
using testsupport::uid;
using testsupport::xmlArchive;

namespace {

// Writes every kind of value the coder offers, and keeps what it read back.
class Probe : public NSCoding {
public:
    float f = 0;
    double d = 0;
    qint32 i = 0;
    bool b = false;
    QVariant object;
    QVariant other;
    // Starts as true, so that false after reading shows the coder was really asked about the
    // absent key.
    bool hasMissing = true;

    QString archiveClassName() const override { return QStringLiteral("Probe"); }
    void encodeWithCoder(KeyedCoder& coder) const override
    {
        coder.encodeFloat(QStringLiteral("f"), f);
        coder.encodeDouble(QStringLiteral("d"), d);
        coder.encodeInt32(QStringLiteral("i"), i);
        coder.encodeBool(QStringLiteral("b"), b);
        // A key with a leading "$" could clash with the archive's own keys such as "$class"; in
        // the archive it is written with a second one, as "$$object".
        coder.encodeObject(QStringLiteral("$object"), object);
        coder.encodeObject(QStringLiteral("other"), other);
    }
    // Reads the same keys that encodeWithCoder writes. A key absent from the archive gives a zero
    // or an invalid value, not a failure.
    static NSCodingRef decode(const KeyedCoder& coder)
    {
        auto probe = std::make_shared<Probe>();
        probe->f = coder.decodeFloat(QStringLiteral("f"));
        probe->d = coder.decodeDouble(QStringLiteral("d"));
        probe->i = coder.decodeInt32(QStringLiteral("i"));
        probe->b = coder.decodeBool(QStringLiteral("b"));
        probe->object = coder.decodeObject(QStringLiteral("$object"));
        probe->other = coder.decodeObject(QStringLiteral("other"));
        probe->hasMissing = coder.containsValueForKey(QStringLiteral("missing"));
        return probe;
    }
};

// Maps the class name found in an archive to the function that builds the object. Without this map
// a Probe is refused.
const NSKeyedUnarchiver::AllowedClasses probeClass{{QStringLiteral("Probe"), &Probe::decode}};

QByteArray archive(const QVariant& root)
{
    // The check does not stop the test, so after an error the returned data still goes to the
    // caller.
    const ArchiveResult result = NSKeyedArchiver::archivedDataWithRootObject(root);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    return result.data;
}

std::shared_ptr<Probe> probeFrom(const UnarchiveResult& result)
{
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // The result is null when the root is no Probe or could not be read, so callers assert on it
    // before using it.
    return std::dynamic_pointer_cast<Probe>(result.object.value<NSCodingRef>());
}

} // namespace

TEST(NSKeyedArchiver, ValuesRoundTrip)
{
    const QVariantMap nested{{QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), 3.5}},
                             {QStringLiteral("empty"), QVariantMap()}};
    // The values sit on edges: text containing "$null" that must not be read as null, bytes with a
    // leading zero (hence the explicit length 6), empty strings and data, an integer beyond 32
    // bits, and a null inside a list.
    const QList<QVariant> values{
        QStringLiteral("Grüße, 写真 and $null"),
        QString(""),
        QByteArray("\0\x01\xFFpng", 6),
        QByteArray(),
        -5,
        qlonglong(1) << 40,
        0.1,
        true,
        false,
        QVariantList{QStringLiteral("a"), QVariant(), QVariantList{2}},
        QVariantMap{{QStringLiteral("Exif"), nested}, {QStringLiteral("$key"), QStringLiteral("v")}},
        QUrl::fromLocalFile(QStringLiteral("/tmp/a folder/b#c.jpg")),
        QVariant()};
    for (const QVariant& value : values) {
        // No allowed classes are passed: strings, numbers, data, lists, maps and URLs are read
        // without them.
        const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(archive(value));
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(result.object, value) << value.typeName();
    }
}

TEST(NSKeyedArchiver, CodedObjectRoundTripsEveryKind)
{
    auto probe = std::make_shared<Probe>();
    probe->f = 0.1f;
    probe->d = -1e300;
    probe->i = std::numeric_limits<qint32>::min();
    probe->b = true;
    probe->object = QVariantList{QStringLiteral("x"), QUrl(QStringLiteral("https://example.org/p?q=1"))};
    const auto back =
        probeFrom(NSKeyedUnarchiver::unarchivedObject(archive(QVariant::fromValue(NSCodingRef(probe))), probeClass));
    ASSERT_NE(back, nullptr);
    // Compared exactly, not nearly: 0.1f and -1e300 must come back without any rounding.
    EXPECT_EQ(back->f, 0.1f);
    EXPECT_EQ(back->d, -1e300);
    EXPECT_EQ(back->i, std::numeric_limits<qint32>::min());
    EXPECT_TRUE(back->b);
    EXPECT_EQ(back->object, probe->object);
    EXPECT_FALSE(back->other.isValid());
    EXPECT_FALSE(back->hasMissing);
}

TEST(NSKeyedArchiver, ObjectMetTwiceIsReadAsOneObject)
{
    auto inner = std::make_shared<Probe>();
    auto outer = std::make_shared<Probe>();
    outer->object = QVariant::fromValue(NSCodingRef(inner));
    // Both fields hold the same pointer, so the archive meets one object by two ways.
    outer->other = outer->object;
    const auto back =
        probeFrom(NSKeyedUnarchiver::unarchivedObject(archive(QVariant::fromValue(NSCodingRef(outer))), probeClass));
    ASSERT_NE(back, nullptr);
    // Two null pointers would also be equal, so the comparison below proves something only after
    // this check.
    EXPECT_NE(back->object.value<NSCodingRef>(), nullptr);
    EXPECT_EQ(back->object.value<NSCodingRef>(), back->other.value<NSCodingRef>());
}

TEST(NSKeyedArchiver, ValueWithoutClassIsAnError)
{
    // QSize has no form in the archive; being inside a list, it also shows that an error in a
    // nested value reaches the result.
    EXPECT_FALSE(NSKeyedArchiver::archivedDataWithRootObject(QVariantList{QSize(1, 2)}).error.isEmpty());
}

TEST(NSKeyedArchiver, ObjectsCanFailTheCoding)
{
    // The coder keeps the error and encodeWithCoder returns normally; the archiver then hands on
    // that very text.
    struct Failing : NSCoding {
        QString archiveClassName() const override { return QStringLiteral("Failing"); }
        void encodeWithCoder(KeyedCoder& coder) const override { coder.failWithError(QStringLiteral("no picture")); }
    };
    const QVariant failing = QVariant::fromValue(NSCodingRef(std::make_shared<Failing>()));
    EXPECT_EQ(NSKeyedArchiver::archivedDataWithRootObject(failing).error, QStringLiteral("no picture"));

    // The decoder reports an error and still returns an object. The error wins, and the object is
    // not handed out.
    const NSKeyedUnarchiver::AllowedClasses refusing{{QStringLiteral("Probe"), [](const KeyedCoder& coder) {
                                                          coder.failWithError(QStringLiteral("bad probe"));
                                                          return Probe::decode(coder);
                                                      }}};
    const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(
        archive(QVariant::fromValue(NSCodingRef(std::make_shared<Probe>()))), refusing);
    EXPECT_EQ(result.error, QStringLiteral("bad probe"));
    EXPECT_FALSE(result.object.isValid());
}

TEST(NSKeyedUnarchiver, ReadsArchivesInThePlatformsStyle)
{
    // Wrapped strings and data, immutable classes, a "localhost" file URL,
    // an integer for a real and a real for an integer.
    const QByteArray data = xmlArchive(
        QStringLiteral("<dict><key>$class</key>%1<key>f</key><integer>3</integer><key>i</key><real>7.9</real>"
                       "<key>b</key><true/><key>$$object</key>%2<key>other</key>%3</dict>")
            .arg(uid(2), uid(3), uid(10))
        + classDict(QStringLiteral("Probe"))
        + QStringLiteral("<dict><key>$class</key>%1<key>NS.keys</key><array>%2%3</array>"
                         "<key>NS.objects</key><array>%4%5</array></dict>")
              .arg(uid(4), uid(5), uid(6), uid(7), uid(8))
        + classDict(QStringLiteral("NSDictionary")) + QStringLiteral("<string>name</string><string>data</string>")
        + QStringLiteral("<dict><key>$class</key>%1<key>NS.string</key><string>wrapped</string></dict>").arg(uid(9))
        + QStringLiteral("<dict><key>$class</key>%1<key>NS.data</key><data>AAEC</data></dict>").arg(uid(11))
        + classDict(QStringLiteral("NSMutableString"))
        + QStringLiteral("<dict><key>$class</key>%1<key>NS.base</key>%2<key>NS.relative</key>%3</dict>")
              .arg(uid(12), uid(0), uid(13))
        + classDict(QStringLiteral("NSMutableData")) + classDict(QStringLiteral("NSURL"))
        + QStringLiteral("<string>file://localhost/Users/me/Pictures/a%20b.jpg</string>"));
    // The objects above are numbered in order: 1 the probe, 2 its class, 3 the dictionary, 4 its
    // class, 5 and 6 the keys, 7 the wrapped string, 8 the wrapped data, 9 the string's class, 10
    // the URL, 11 the data's class, 12 the URL's class, 13 the URL's text. Adding one means
    // renumbering those uids.
    const auto probe = probeFrom(NSKeyedUnarchiver::unarchivedObject(data, probeClass));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->f, 3.0f);
    // The real 7.9 is cut to 7, not rounded to 8.
    EXPECT_EQ(probe->i, 7);
    EXPECT_TRUE(probe->b);
    // The archive has no "d", which reads as zero without an error.
    EXPECT_EQ(probe->d, 0.0);
    EXPECT_EQ(probe->object, QVariant(QVariantMap{{QStringLiteral("name"), QStringLiteral("wrapped")},
                                                  {QStringLiteral("data"), QByteArray("\0\1\2", 3)}}));
    // The host "localhost" is dropped and %20 becomes a space, so the URL equals one made from the
    // local path.
    EXPECT_EQ(probe->other.toUrl(), QUrl::fromLocalFile(QStringLiteral("/Users/me/Pictures/a b.jpg")));
}

TEST(NSKeyedUnarchiver, ReadsFourAndEightByteReals)
{
    using namespace testsupport;
    // 0 archive dict, 5 "$top", 6 "$objects", 7 the probe, 8 its class.
    const QByteArray data = bplist({bplistDict({1, 2, 3, 4, 5, 6}),
                                    bplistString("$archiver"),
                                    bplistString("$top"),
                                    bplistString("$objects"),
                                    bplistString("NSKeyedArchiver"),
                                    bplistDict({9, 10}),
                                    bplistArray({11, 7, 8}),
                                    bplistDict({12, 13, 14, 15, 16, 17}),
                                    bplistDict({18, 19}),
                                    bplistString("root"),
                                    bplistUid(1),
                                    bplistString("$null"),
                                    bplistString("$class"),
                                    bplistString("f"),
                                    bplistString("d"),
                                    bplistUid(2),
                                    bplistFloat32(0.75f),
                                    QByteArray::fromHex("23400c000000000000"),
                                    bplistString("$classname"),
                                    bplistString("Probe")});
    // Two kinds of index meet here. bplistDict and bplistArray refer to positions in the file,
    // while a uid counts within "$objects". "$objects" lists 11, 7 and 8, so uid 1 is the probe at
    // 7 and uid 2 its class at 8. The low digit of a real's marker gives its size as a power of
    // two: 22 has four bytes, 23 eight.
    const auto probe = probeFrom(NSKeyedUnarchiver::unarchivedObject(data, probeClass));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->f, 0.75f);
    EXPECT_EQ(probe->d, 3.5);
}

TEST(NSKeyedUnarchiver, HostileArchivesGiveAnError)
{
    // Both arguments are filled in one call, which leaves %3 open; the cases below put their
    // faulty entry there with a second arg().
    const QString probeWith =
        QStringLiteral("<dict><key>$class</key>%1%3</dict>%2").arg(uid(2), classDict(QStringLiteral("Probe")));
    // Object 1 is an array whose only element is object 1 itself.
    const QString cycle = QStringLiteral("<dict><key>$class</key>%1<key>NS.objects</key><array>%2</array></dict>%3")
                              .arg(uid(2), uid(1), classDict(QStringLiteral("NSArray")));
    // Each case breaks one thing. For instance 4294967296 is 2^32 and does not fit a 32-bit
    // integer, uid 99 points past the last object, and "other" holds a bare number where a
    // reference is needed.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a property list", QByteArray("GIF89a not an archive")},
        {"other archiver", xmlArchive({}).replace("NSKeyedArchiver", "Other")},
        {"unknown class",
         xmlArchive(
             QStringLiteral("<dict><key>$class</key>%1</dict>%2").arg(uid(2), classDict(QStringLiteral("NSTask"))))},
        {"uid cycle", xmlArchive(cycle)},
        {"missing object", xmlArchive(probeWith.arg(QStringLiteral("<key>other</key>") + uid(99)))},
        {"class is not a class",
         xmlArchive(QStringLiteral("<dict><key>$class</key>%1</dict><string>x</string>").arg(uid(2)))},
        {"string for an integer", xmlArchive(probeWith.arg(QStringLiteral("<key>i</key><string>1</string>")))},
        {"integer too large", xmlArchive(probeWith.arg(QStringLiteral("<key>i</key><integer>4294967296</integer>")))},
        {"number for an object", xmlArchive(probeWith.arg(QStringLiteral("<key>other</key><integer>3</integer>")))},
        {"bad base64", xmlArchive(QStringLiteral("<data>!!</data>"))},
        {"unclosed XML", xmlArchive({}).chopped(20)},
    };
    for (const auto& c : cases) {
        // Probe is allowed throughout, so the probe cases fail for their faulty entry and not for
        // their class.
        const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(c.data, probeClass);
        EXPECT_PRED1(isSentence, result.error) << c.name;
        EXPECT_FALSE(result.object.isValid()) << c.name;
    }
}

TEST(NSKeyedUnarchiver, UnknownClassIsNamedInTheError)
{
    // The archive itself is valid; it fails only because no allowed classes are given.
    const UnarchiveResult result =
        NSKeyedUnarchiver::unarchivedObject(archive(QVariant::fromValue(NSCodingRef(std::make_shared<Probe>()))));
    EXPECT_TRUE(result.error.contains(QStringLiteral("“Probe”"))) << result.error.toStdString();
}

TEST(NSKeyedUnarchiver, AHugeClassNameIsCutInTheError)
{
    const QString name = QStringLiteral("C").repeated(200000);
    const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(
        xmlArchive(QStringLiteral("<dict><key>$class</key>%1</dict>%2").arg(uid(2), classDict(name))));
    // The name has 200000 characters, so this bound holds only if it is shortened. The next check
    // looks for the ellipsis just before the closing quote.
    EXPECT_LT(result.error.size(), 200);
    EXPECT_TRUE(result.error.contains(QStringLiteral("CCCC\u2026\u201d"))) << result.error.toStdString();
}

TEST(NSKeyedUnarchiver, EveryTruncationIsAnError)
{
    auto probe = std::make_shared<Probe>();
    probe->object = QVariantMap{{QStringLiteral("k"), QVariantList{QByteArray(40, 'x'), 2.5}}};
    const QByteArray data = archive(QVariant::fromValue(NSCodingRef(probe)));
    // Runs from no bytes up to one byte short of the whole archive. The full length is left out
    // because it would be read without an error.
    for (qsizetype length = 0; length < data.size(); ++length)
        EXPECT_PRED1(isSentence, NSKeyedUnarchiver::unarchivedObject(data.left(length), probeClass).error) << length;
}

TEST(NSKeyedUnarchiver, ObjectChainsAreBoundedInDepth)
{
    // Each array holds the next one; the last is empty.
    const auto chain = [](int length) {
        QString objects;
        // The arrays take objects 1 to length and share one class right after them. A chain of 2
        // has object 1 pointing to 2, object 2 empty, and the class at 3.
        const int arrayClass = length + 1;
        for (int i = 1; i <= length; ++i) {
            const QString next = i < length ? uid(i + 1) : QString();
            objects += QStringLiteral("<dict><key>$class</key>%1<key>NS.objects</key><array>%2</array></dict>")
                           .arg(uid(arrayClass), next);
        }
        return xmlArchive(objects + classDict(QStringLiteral("NSArray")));
    };
    // The limit itself is still accepted, and one level more is refused. A change in how depth is
    // counted shows up in this pair.
    EXPECT_TRUE(NSKeyedUnarchiver::unarchivedObject(chain(NSKeyedUnarchiver::kMaxObjectDepth)).error.isEmpty());
    EXPECT_PRED1(isSentence, NSKeyedUnarchiver::unarchivedObject(chain(NSKeyedUnarchiver::kMaxObjectDepth + 1)).error);
    EXPECT_PRED1(isSentence, NSKeyedUnarchiver::unarchivedObject(chain(10000)).error);
}
