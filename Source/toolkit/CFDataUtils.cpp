/*
 * Converts byte buffers to and from pointers, text, URLs and images, and reads short values out of
 * XML. The URL and append functions reuse one pair of UTF-8 conversions, which keep null apart
 * from empty. The XML lookups share findNode for the search and shortString for the result, so
 * they agree on which node matches and on how a long or unmappable text comes out. No state is
 * kept between calls.
 */
#include "toolkit/CFDataUtils.h"

#include "platform/appkit/KeepWindowsPainted.h"
#include "platform/core/MacRoman.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/ImageDestination.h"
#include "toolkit/DecodedApart.h"
#include "toolkit/commonprocs.h"

#include <QStringDecoder>

#include <cstring>

namespace {

// Up to 255 bytes of Mac OS Roman, "?" for characters it lacks; fault, when
// asked, says what kept the text from coming through unchanged.
Str255 shortString(const QString& text, CFDataUtilsValueFault* fault = nullptr)
{
    Str255 result;
    CFDataUtilsValueFault found = CFDataUtilsValueFault::None;
    // Walks whole code points, so a character stored as a surrogate pair becomes one "?", not two.
    for (const char32_t c : text.toUcs4()) {
        const auto bytes = QStringToMacRoman(QString::fromUcs4(&c, 1));
        const bool kept = bytes && !bytes->empty();
        const std::string_view added = kept ? std::string_view(*bytes) : std::string_view("?");
        // With 254 bytes held, one more still fits; the next would make 256 and ends the loop. As
        // this test comes before the Mac Roman one, a character cut off here counts as TooLong
        // even if it also lacks a Mac Roman byte. A fault found earlier stays.
        if (result.length() + added.size() > Str255::kCapacity) {
            if (found == CFDataUtilsValueFault::None)
                found = CFDataUtilsValueFault::TooLong;
            break;
        }
        if (!kept && found == CFDataUtilsValueFault::None)
            found = CFDataUtilsValueFault::NotMacRoman;
        result += added;
    }
    if (fault)
        *fault = found;
    return result;
}

// One text or CDATA section is the value; anything else in the element would
// be dropped from it.
bool holdsOneText(const CFXMLTree& element)
{
    if (element.children.size() != 1)
        return false;
    const CFXMLNodeTypeCode type = element.children.front().node.type;
    return type == kCFXMLNodeTypeText || type == kCFXMLNodeTypeCDATASection;
}

// Compares each child before going down into it, which gives document order; the tree passed in is
// not itself compared. The result points into that tree, which must outlive it.
const CFXMLTree* findNode(const CFXMLTree& tree, const QString& name)
{
    for (const CFXMLTree& child : tree.children) {
        if (child.node.string == name)
            return &child;
        if (const CFXMLTree* found = findNode(child, name))
            return found;
    }
    return nullptr;
}

// Skipping whitespace keeps indentation from becoming a first child, which the lookups would take
// for the value.
CFXMLTreeRef treeOf(const QByteArray& xml)
{
    return xml.isNull() ? nullptr : CFXMLTreeCreateFromData(xml, QUrl(), kCFXMLParserSkipWhitespace, 1);
}

} // namespace

// Copies the pointer's own bytes, 8 on a 64-bit machine, and nothing of what it points to, so the
// box does not keep the target alive.
QByteArray CFDATAUTILS_POINTER2CFDATA(const void* pointer)
{
    return QByteArray(reinterpret_cast<const char*>(&pointer), sizeof pointer);
}

void* CFDATAUTILS_CFDATAGETPOINTER(const QByteArray& data)
{
    void* pointer = nullptr;
    if (data.size() < static_cast<qsizetype>(sizeof pointer))
        return nullptr;
    // Copied bytewise because the buffer need not be aligned for a pointer; bytes beyond the
    // pointer's size are ignored.
    std::memcpy(&pointer, data.constData(), sizeof pointer);
    return pointer;
}

void* CFDATAUTILS_CFDATA2POINTER(QByteArray& data)
{
    void* pointer = CFDATAUTILS_CFDATAGETPOINTER(data);
    data = QByteArray();
    return pointer;
}

QString CFDATAUTILS_CFDATA2CFSTRING(const QByteArray& data)
{
    if (data.isNull())
        return {};
    // Stateless makes a sequence cut off at the end an error instead of holding it for a next
    // call: a lone byte C3 gives null.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return {};
    // Empty data must not come out as null, which here means absent or undecodable.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

QByteArray CFDATAUTILS_CFSTRING2CFDATA(const QString& text)
{
    if (text.isNull())
        return {};
    QString clean = text;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        // A full pair is stepped over whole, so its low half is not then taken for a stray. "A", a
        // lone D800 and "B" become "A?B".
        const bool pair = clean[i].isHighSurrogate() && i + 1 < clean.size() && clean[i + 1].isLowSurrogate();
        if (pair)
            ++i;
        else if (clean[i].isSurrogate())
            clean[i] = QLatin1Char('?');
    }
    QByteArray bytes = clean.toUtf8();
    return bytes.isNull() ? QByteArray("") : bytes;
}

QUrl CFDATAUTILS_CFDATA2CFURL(const QByteArray& data)
{
    const QString text = CFDATAUTILS_CFDATA2CFSTRING(data);
    if (text.isEmpty())
        return {};
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

void CFDATAUTILS_ADDPSTRINGTOCFDATA(QByteArray* buffer, const Str255& text)
{
    if (buffer)
        buffer->append(text.view().data(), static_cast<qsizetype>(text.length()));
}

void CFDATAUTILS_ADDCFSTRINGTOCFDATA(QByteArray* buffer, const QString& text)
{
    CFDATAUTILS_ADDCFDATATOCFDATA(buffer, CFDATAUTILS_CFSTRING2CFDATA(text));
}

void CFDATAUTILS_ADDCFDATATOCFDATA(QByteArray* buffer, const QByteArray& data)
{
    // Adding nothing leaves the buffer untouched, so a null one is not turned into an empty one.
    if (buffer && !data.isEmpty())
        buffer->append(data);
}

bool CFDATAUTILS_ARECFDATAEQUAL(const QByteArray& a, const QByteArray& b)
{
    // QByteArray's == takes null and empty as equal, so absence is tested first; two absent
    // buffers do not count as equal.
    return !a.isNull() && !b.isNull() && a == b;
}

QByteArray CFDATAUTILS_CONVERTIMAGETOTYPEDCFDATA(const CGImageRef& image, const QString& type)
{
    if (!image)
        return {};
    QByteArray data("");
    const CGImageDestinationRef destination = CGImageDestinationCreateWithData(data, type, 1);
    // The destination flattens unless told the image has alpha; the image's own
    // alpha is what the encoded data should keep.
    const bool alpha =
        CGImageGetAlphaInfo(image) != kCGImageAlphaNoneSkipFirst && CGImageGetAlphaInfo(image) != kCGImageAlphaNone;
    CGImageDestinationAddImage(destination, image, {{kCGImagePropertyHasAlpha, alpha}});
    // A large image takes seconds to encode.
    if (!keepingWindowsPainted([&] { return CGImageDestinationFinalize(destination); })) {
        COMMONPROCS_NOTIFYWITHHEADLINE(QStringLiteral("Image export Failed"),
                                       appendingReason(QStringLiteral("Unable to export to convert image to CFData. "
                                                                      "CGImageDestinationFinalize returned false"),
                                                       CGImageDestinationGetFailure(destination).reason));
        return {};
    }
    return data;
}

CGImageRef CFDATAUTILS_CONVERTCFDATATOIMAGE(const QByteArray& data, QString* failure, const std::atomic<bool>* stop)
{
    // Only data that needs the separate process pays for it; the rest is decoded here, and both
    // ways honour stop and report through failure.
    if (!pictureNeedsIsolatedDecode(data))
        return CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithData(data), 0, failure, stop);
    DecodedApart decoded = decodedApart({IsolatedDecodeKind::Picture, {}, data, {}}, stop);
    if (failure)
        *failure = decoded.failure;
    return decoded.picture;
}

Str255 CFDATAUTILS_GETELEMENTFROMCFDATA(const QByteArray& xml, const Str255& element, CFDataUtilsValueFault* fault)
{
    if (fault)
        *fault = CFDataUtilsValueFault::None;
    const CFXMLTreeRef tree = treeOf(xml);
    const CFXMLTree* found = tree ? findNode(*tree, element.toQString()) : nullptr;
    if (!found || found->children.empty())
        return {};
    const Str255 value = shortString(found->children.front().node.string, fault);
    // Comes after shortString has written its own fault, so that markup wins. An element holding
    // "a", a comment and "b" has three children: the value is "a" and the fault MarkupInside.
    if (fault && !holdsOneText(*found))
        *fault = CFDataUtilsValueFault::MarkupInside;
    return value;
}

Str255 CFDATAUTILS_GETELEMENTATTRIBUTEFROMCFDATA(const QByteArray& xml, const Str255& element, const Str255& attribute,
                                                 CFDataUtilsValueFault* fault)
{
    if (fault)
        *fault = CFDataUtilsValueFault::None;
    const CFXMLTreeRef tree = treeOf(xml);
    const CFXMLTree* found = tree ? findNode(*tree, element.toQString()) : nullptr;
    if (!found || found->node.type != kCFXMLNodeTypeElement)
        return {};
    const auto it = found->node.attributes.constFind(attribute.toQString());
    return it == found->node.attributes.cend() ? Str255() : shortString(*it, fault);
}

Str255 CFDATAUTILS_GETVALFROMTEENODE(const CFXMLTree& tree)
{
    return tree.children.empty() ? Str255() : shortString(tree.children.front().node.string);
}

// True means a node of that name was found, even one without children, which sets value to empty.
// When none is found, value keeps what the caller had in it.
bool CFDATAUTILS_LOOKFORELEMENTINXMLTREE(const CFXMLTree& tree, const Str255& name, Str255& value)
{
    const CFXMLTree* found = findNode(tree, name.toQString());
    if (found)
        value = CFDATAUTILS_GETVALFROMTEENODE(*found);
    return found != nullptr;
}

Str255 CFDATAUTILS_GETATTRIBUTEVALFROMTEENODE(const CFXMLNode& node, const Str255& attribute)
{
    if (node.type != kCFXMLNodeTypeElement)
        return {};
    const auto it = node.attributes.constFind(attribute.toQString());
    return it == node.attributes.cend() ? Str255() : shortString(*it);
}

// The result tells of the element, not the attribute: an element lacking the attribute gives true
// and an empty value. Without the element, value is left as it was.
bool CFDATAUTILS_LOOKFORELEMENTATTRIBUTEINXMLTREE(const CFXMLTree& tree, const Str255& element, const Str255& attribute,
                                                  Str255& value)
{
    const CFXMLTree* found = findNode(tree, element.toQString());
    if (found)
        value = CFDATAUTILS_GETATTRIBUTEVALFROMTEENODE(found->node, attribute);
    return found != nullptr;
}
