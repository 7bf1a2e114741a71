// The document file in the platform's keyed-archive format: read by standard
// property-list tools, archives made elsewhere read here, hostile files refused.

#include "document/model/UDataModel.h"
#include "document/model/globalImages.h"
#include "document/model/globals.h"
#include "support/KeyedArchiveXml.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/CFDataUtils.h"

#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

using testsupport::alerts;
using testsupport::classDict;
using testsupport::isSentence;
using testsupport::uid;
using testsupport::xmlArchive;

namespace {

// Prepares the fakes, globals and global images anew before each test. Its sandbox holds the files
// exchanged with the Python interpreter, which serves as a reader and writer independent of the
// code under test.
class DocumentArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        GLOBALS_INITGLOBALS();
        GLOBALIMAGES_INITGLOBALIMAGES();
    }
    testsupport::Sandbox sandbox;

    // Runs a Python script on the data (written to a file); its output on failure.
    std::pair<int, QString> python(const char* script, const QByteArray& data, const QString& outName = {})
    {
        // With -c the script sees this path as sys.argv[1] and the output path as sys.argv[2]. A
        // script that only checks its input ignores the second.
        const QString in = sandbox.file(QStringLiteral("in.plist"));
        QFile file(in);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
        // Closing flushes the buffered bytes; a child process started before that could read a
        // shortened file.
        file.close();
        QProcess process;
        process.start(QStringLiteral("python3"),
                      {QStringLiteral("-c"), QString::fromUtf8(script), in, sandbox.file(outName)});
        process.waitForFinished(60000);
        // Both output streams are returned together, so a failed assert in the script shows its
        // traceback in the test's message.
        return {process.exitCode(),
                QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
    }
};

// Checks the structure, the classes and the 22 keys with their kinds.
const char* const kCheckWithPlistlib = R"(
import plistlib, sys
a = plistlib.load(open(sys.argv[1], 'rb'))
assert a['$archiver'] == 'NSKeyedArchiver' and a['$version'] == 100000, a
objs = a['$objects']
assert objs[0] == '$null'
def at(uid): return objs[uid.data]
root = at(a['$top']['root'])
def classOf(o): return at(o['$class'])
assert classOf(root) == {'$classname': 'TDataModel', '$classes': ['TDataModel', 'NSObject']}, classOf(root)
keys = [k for k in root if k != '$class']
expected = ['ModelVersion', 'imgRotVal', 'cropRect.left', 'cropRect.top', 'cropRect.right', 'cropRect.bottom',
            'fixWid', 'fixHig', 'xOut', 'yOut', 'passePartoutActive', 'pptWid', 'pptHig', 'pptSize', 'theImage',
            'theExifInfo', 'theURL', 'theName', 'turnCount', 'hMirror', 'vMirror', 'useAdvancedMode']
assert keys == expected, keys
kinds = {int: ['ModelVersion', 'fixWid', 'fixHig', 'xOut', 'yOut', 'turnCount'],
         float: ['imgRotVal', 'cropRect.left', 'cropRect.top', 'cropRect.right', 'cropRect.bottom', 'pptWid', 'pptHig', 'pptSize'],
         bool: ['passePartoutActive', 'hMirror', 'vMirror', 'useAdvancedMode'],
         plistlib.UID: ['theImage', 'theExifInfo', 'theURL', 'theName']}
for kind, names in kinds.items():
    for name in names:
        assert type(root[name]) is kind, (name, root[name])
assert root['ModelVersion'] == 1
assert (root['cropRect.left'], root['cropRect.top'], root['cropRect.right'], root['cropRect.bottom']) == (0.125, 0.75, 0.875, 0.25)
assert at(root['theImage'])[:8] == b'\x89PNG\r\n\x1a\n'
exif = at(root['theExifInfo'])
assert classOf(exif)['$classname'] == 'NSMutableDictionary'
assert sorted(at(k) for k in exif['NS.keys']) == ['Orientation', '{Exif}']
url = at(root['theURL'])
assert classOf(url)['$classname'] == 'NSURL' and url['NS.base'].data == 0
assert at(url['NS.relative']) == 'file:///home/me/Bilder/strand%201.jpg', at(url['NS.relative'])
assert at(root['theName']) == 'Strand bei Nacht'
print('ok')
)";

// Rewrites an XML archive in the binary form, as the platform writes it.
const char* const kToBinary = R"(
import plistlib, sys
def uids(v):
    if isinstance(v, dict):
        if list(v) == ['CF$UID']:
            return plistlib.UID(v['CF$UID'])
        return {k: uids(x) for k, x in v.items()}
    if isinstance(v, list):
        return [uids(x) for x in v]
    return v
plistlib.dump(uids(plistlib.load(open(sys.argv[1], 'rb'))), open(sys.argv[2], 'wb'), fmt=plistlib.FMT_BINARY)
)";

// PNG is lossless, so a picture that went through an archive can later be compared with its source
// at a tolerance of 0.
QByteArray pngOf(const QImage& image)
{
    return CFDATAUTILS_CONVERTIMAGETOTYPEDCFDATA(CGImageCreateWithQImage(image), QStringLiteral("public.png"));
}

// A document as the platform wrote it: integers for reals and the reverse, a
// missing crop key, wrapped data and string, a "localhost" file URL.
QByteArray platformStyleDocument(const QByteArray& png)
{
    // The numbers in uid() are positions in the archive's object list, so the order of the pieces
    // added below matters. 0 is the null object and the root dictionary comes at 1, then the
    // TDataModel class at 2, the picture data at 3 with its class at 4, the URL at 5 with its
    // class at 6, the name at 7, the URL's text at 8 and the string class at 9. Inserting a piece
    // shifts the later numbers.
    return xmlArchive(
        QStringLiteral("<dict><key>$class</key>%1<key>ModelVersion</key><integer>1</integer>"
                       "<key>imgRotVal</key><integer>2</integer><key>cropRect.top</key><real>0.2</real>"
                       "<key>cropRect.right</key><real>0.8</real><key>cropRect.bottom</key><real>0.6</real>"
                       "<key>fixWid</key><real>100</real><key>passePartoutActive</key><true/>"
                       "<key>theImage</key>%2<key>theExifInfo</key>%3<key>theURL</key>%4<key>theName</key>%5"
                       "<key>turnCount</key><integer>2</integer><key>vMirror</key><true/></dict>")
            .arg(uid(2), uid(3), uid(0), uid(5), uid(7))
        + classDict(QStringLiteral("TDataModel"))
        + QStringLiteral("<dict><key>$class</key>%1<key>NS.data</key><data>%2</data></dict>")
              .arg(uid(4), QString::fromLatin1(png.toBase64()))
        + classDict(QStringLiteral("NSMutableData"))
        + QStringLiteral("<dict><key>$class</key>%1<key>NS.base</key>%2<key>NS.relative</key>%3</dict>")
              .arg(uid(6), uid(0), uid(8))
        + classDict(QStringLiteral("NSURL"))
        + QStringLiteral("<dict><key>$class</key>%1<key>NS.string</key><string>Beach</string></dict>").arg(uid(9))
        + QStringLiteral("<string>file://localhost/Users/someone/Pictures/beach.jpg</string>")
        + classDict(QStringLiteral("NSMutableString")));
}

// Computes the CRC-32 that PNG uses, bit by bit: it starts from all ones, shifts right with the
// reflected polynomial and returns the complement.
std::uint32_t crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast a byte of 0x80 or more could be sign-extended where char is signed, and
        // would flip the upper 24 bits as well.
        crc ^= std::uint8_t(byte);
        // Subtracting the lowest bit from 0 gives a mask of all ones or all zeros, so the
        // polynomial is mixed in just when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lays out one chunk as length, type, body and checksum, with big-endian numbers. The length
// counts the body alone, while the checksum covers type and body.
QByteArray pngChunk(const QByteArray& type, const QByteArray& body)
{
    QByteArray length(4, '\0');
    qToBigEndian(quint32(body.size()), length.data());
    QByteArray crc(4, '\0');
    // A correct checksum matters here: a damaged chunk could be refused for that reason, and the
    // test would then say nothing about the picture's size.
    qToBigEndian(crc32(type + body), crc.data());
    return length + type + body + crc;
}

// A well-formed PNG header that claims 60000 x 60000 pixels over a few bytes.
QByteArray giantPng()
{
    // The 13 bytes are width, height, depth, colour type and three method bytes that stay 0. At
    // four bytes a pixel the claimed size comes to 60000 x 60000 x 4, or 14.4 billion bytes.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(60000), header.data());
    qToBigEndian(quint32(60000), header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
           + pngChunk("IDAT", QByteArray::fromHex("789c030000000001")) + pngChunk("IEND", {});
}

// Here the picture is a bare data element at position 3, not wrapped in an object with its own
// class as in platformStyleDocument(). The fixWid of 9 lets a test see that the rest of the
// document was read.
QByteArray documentWithImageData(const QByteArray& imageData)
{
    return xmlArchive(
        QStringLiteral("<dict><key>$class</key>%1<key>theImage</key>%2<key>fixWid</key><integer>9</integer></dict>%3"
                       "<data>%4</data>")
            .arg(uid(2), uid(3), classDict(QStringLiteral("TDataModel")), QString::fromLatin1(imageData.toBase64())));
}

} // namespace

TEST_F(DocumentArchive, StandardToolsReadTheArchive)
{
    auto model = std::make_shared<TDataModel>();
    // Eighths and quarters are exact in binary, so the script can compare the stored values with
    // == although they pass through float. The arguments are left, top, right, bottom.
    model->theCropRect = CORELRECTS_SETRELRECT(0.125, 0.75, 0.875, 0.25);
    model->theExifInfo = {{QStringLiteral("{Exif}"), QVariantMap{{QStringLiteral("FNumber"), 2.8}}},
                          {QStringLiteral("Orientation"), 1}};
    model->theName = QStringLiteral("Strand bei Nacht");
    // The space in the file name must come out as %20 in the archived URL, which the script
    // checks.
    model->setImage(CGImageCreateWithQImage(testsupport::gradientImage()), nullptr,
                    QUrl::fromLocalFile(QStringLiteral("/home/me/Bilder/strand 1.jpg")));
    const ArchiveResult archive = archiveDataModel(model);
    ASSERT_TRUE(archive.error.isEmpty());
    // Binary property lists begin with these eight characters, so this tells the binary form from
    // XML before Python is asked.
    EXPECT_TRUE(archive.data.startsWith("bplist00"));
    const auto [status, output] = python(kCheckWithPlistlib, archive.data);
    EXPECT_EQ(status, 0) << output.toStdString();
}

TEST_F(DocumentArchive, ReadsDocumentsInThePlatformsStyle)
{
    const QByteArray png = pngOf(testsupport::gradientImage());
    const QByteArray xml = platformStyleDocument(png);
    // Python turns the same content into a binary list, with the CF$UID dictionaries made into
    // real UIDs. Both forms then go through the same checks, so a difference points to the parsing
    // and not to the document.
    const auto [status, output] = python(kToBinary, xml, QStringLiteral("out.plist"));
    ASSERT_EQ(status, 0) << output.toStdString();
    QFile binaryFile(sandbox.file(QStringLiteral("out.plist")));
    ASSERT_TRUE(binaryFile.open(QIODevice::ReadOnly));
    const QByteArray binary = binaryFile.readAll();
    for (const QByteArray& data : {xml, binary}) {
        const DataModelReadResult result = unarchiveDataModel(data);
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        const TDataModel& model = *result.model;
        EXPECT_EQ(model.imgRotVal, 2.0f);
        // The document has no cropRect.left, hence the 0; the other edges come from their own
        // keys.
        EXPECT_EQ(model.theCropRect, CORELRECTS_SETRELRECT(0, 0.2, 0.8, 0.6));
        // Stored as a real of 100, yet read into an unsigned field. The rotation above is the
        // reverse: an integer read as a float.
        EXPECT_EQ(model.fixWid, 100u);
        EXPECT_TRUE(model.passePartoutActive);
        EXPECT_EQ(model.pptSize, 0.0f); // a missing key reads as 0
        EXPECT_EQ(model.turnCount, 2u);
        EXPECT_TRUE(model.vMirror);
        EXPECT_EQ(model.theName, QStringLiteral("Beach"));
        // The key is there but refers to position 0, the null object, which reads as an empty
        // dictionary and not as an error.
        EXPECT_TRUE(model.theExifInfo.isEmpty());
        EXPECT_EQ(model.theURL, QUrl::fromLocalFile(QStringLiteral("/Users/someone/Pictures/beach.jpg")));
        ASSERT_NE(model.theImage, nullptr);
        EXPECT_EQ(testsupport::maxChannelDifference(model.theImage->qimage(), testsupport::gradientImage()), 0);
        // The archive has no key for the mask, so reading has to provide one along with the
        // picture.
        EXPECT_NE(model.theAlpha, nullptr);
    }
}

TEST_F(DocumentArchive, TheWindowsKeepPaintingWhileADocumentIsRead)
{
    const QByteArray xml = platformStyleDocument(pngOf(testsupport::gradientImage()));
    bool timerRan = false;
    // A zero timer fires only when the thread handles its events. The test runs no event loop
    // itself, so the flag can become true only from within unarchiveDataModel().
    QTimer::singleShot(0, [&] { timerRan = true; });
    const DataModelReadResult result = unarchiveDataModel(xml);
    ASSERT_TRUE(result.model);
    EXPECT_TRUE(timerRan) << "the main thread's events were handled during the read";
}

TEST_F(DocumentArchive, HostileDocumentsGiveAnError)
{
    const QByteArray sound = archiveDataModel(std::make_shared<TDataModel>()).data;
    // The first call of arg fills three places and leaves %4 open. Each case puts its own object
    // there, which lands at position 3, the one that theExifInfo refers to.
    const QString exifOf = QStringLiteral("<dict><key>$class</key>%1<key>theExifInfo</key>%2</dict>%3%4")
                               .arg(uid(2), uid(3), classDict(QStringLiteral("TDataModel")));
    // In the cycle the dictionary at 3 lists 3 as its own value, so a reader that simply followed
    // references would never end. The other cases are well-formed lists with an unexpected object:
    // a class that does not belong, a root that is no model, a model as its own metadata, and an
    // integer where the name should be.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"truncated", sound.left(sound.size() / 2)},
        {"uid cycle", xmlArchive(exifOf.arg(
                          QStringLiteral("<dict><key>$class</key>%1<key>NS.keys</key><array>%2</array>"
                                         "<key>NS.objects</key><array>%3</array></dict>%4")
                              .arg(uid(4), uid(5), uid(3),
                                   classDict(QStringLiteral("NSDictionary")) + QStringLiteral("<string>k</string>"))))},
        {"unknown class",
         xmlArchive(exifOf.arg(
             QStringLiteral("<dict><key>$class</key>%1</dict>%2").arg(uid(4), classDict(QStringLiteral("NSTask")))))},
        {"root of another class",
         xmlArchive(QStringLiteral("<dict><key>$class</key>%1<key>NS.objects</key><array/></dict>%2")
                        .arg(uid(2), classDict(QStringLiteral("NSArray"))))},
        {"model inside the model",
         xmlArchive(exifOf.arg(QStringLiteral("<dict><key>$class</key>%1</dict>").arg(uid(2))))},
        {"name that is no text",
         xmlArchive(QStringLiteral("<dict><key>$class</key>%1<key>theName</key>%2</dict>%3<integer>5</integer>")
                        .arg(uid(2), uid(3), classDict(QStringLiteral("TDataModel"))))},
    };
    for (const auto& c : cases) {
        const DataModelReadResult result = unarchiveDataModel(c.data);
        // A refusal has two sides: a readable sentence for the user and no model, so that a caller
        // cannot go on with a half-read document.
        EXPECT_PRED1(isSentence, result.error) << c.name;
        EXPECT_EQ(result.model, nullptr) << c.name;
    }
}

// Reading such a picture would allocate gigabytes; it is refused, and the user
// told, while the rest of the document opens.
TEST_F(DocumentArchive, UnreadablePictureOpensWithoutItAndSaysSo)
{
    for (const QByteArray& picture : {giantPng(), QByteArray("not a png at all")}) {
        // Clearing the alerts for each picture makes the count below apply to that picture alone.
        alerts().reset();
        const DataModelReadResult result = unarchiveDataModel(documentWithImageData(picture));
        // The error has to be empty before the model is dereferenced, as a refused document
        // carries a null model.
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(result.model->theImage, nullptr);
        // No mask may remain without its picture.
        EXPECT_EQ(result.model->theAlpha, nullptr);
        EXPECT_EQ(result.model->fixWid, 9u);
        EXPECT_EQ(alerts().shown.size(), 1);
    }
}
