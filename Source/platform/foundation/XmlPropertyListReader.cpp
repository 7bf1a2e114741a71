// XML property lists are scanned here in one pass over their UTF-8 bytes and
// translated straight into the binary form, from which libplist builds the
// tree. libplist's own XML reader and its dictionary insertion take time
// quadratic in a dictionary's size and do not bound nesting, and a general XML
// reader would turn a large picture's base64 text into UTF-16 first.
//
// The subset read is what property-list writers produce: a declaration,
// a document type without an internal subset, comments, processing
// instructions, the predefined and numeric character references, CDATA.

#include "platform/foundation/BinaryPropertyListWriter.h"
#include "platform/foundation/PropertyList.h"

#include <QHash>
#include <QString>
#include <QStringDecoder>

#include <array>
#include <cstring>
#include <optional>

namespace propertylist {
namespace {

using Ref = BinaryPropertyListWriter::Ref;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A name runs up to white space or one of these signs; other bytes, those of UTF-8 sequences
// included, are not checked against XML's rules for names.
bool isNameChar(char c) { return !isSpace(c) && c != '>' && c != '/' && c != '<' && c != '=' && c != '\0'; }

// Base64 digits by character: their value, or one of these.
constexpr signed char kNotBase64 = -1, kSpace = -2, kPad = -3;
// One entry for each byte value, filled at compile time, so that decoding needs a single lookup
// per character; the negative marks cannot be mistaken for digits, which are 0 to 63.
constexpr auto kBase64 = [] {
    std::array<signed char, 256> table{};
    table.fill(kNotBase64);
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(digits[i])] = static_cast<signed char>(i);
    for (const unsigned char c : {' ', '\t', '\n', '\r'})
        table[c] = kSpace;
    table['='] = kPad;
    return table;
}();

// Decodes base64 text (white space ignored, padding optional) into out, which
// holds at least three quarters of the text's length; the bytes written, or
// none when the text is not base64.
std::optional<qsizetype> decodeBase64(QByteArrayView encoded, char* out)
{
    char* const start = out;
    std::uint32_t group = 0;
    int digits = 0;
    qsizetype at = 0;
    for (; at < encoded.size(); ++at) {
        const signed char v = kBase64[static_cast<unsigned char>(encoded[at])];
        if (v >= 0) {
            // Each digit adds six bits: TWFu gives 19, 22, 5 and 46, together 0x4D616E, the bytes
            // of "Man". The group is not cleared afterwards, as older bits lie above the three
            // bytes taken from it.
            group = (group << 6) | std::uint32_t(v);
            if (++digits == 4) {
                *out++ = char(group >> 16);
                *out++ = char(group >> 8);
                *out++ = char(group);
                digits = 0;
            }
        } else if (v == kPad) {
            break;
        } else if (v != kSpace) {
            return std::nullopt;
        }
    }
    // Padding fills the last group to four digits, and only white space follows.
    int padding = 0;
    for (; at < encoded.size(); ++at) {
        const signed char v = kBase64[static_cast<unsigned char>(encoded[at])];
        if (v == kPad)
            ++padding;
        else if (v != kSpace)
            return std::nullopt;
    }
    // A single digit left over carries six bits, too few for a byte. Padding may be missing, but
    // where it follows a partial group it must complete it: two signs after two digits, one after
    // three.
    if (digits == 1 || (padding > 0 && digits + padding != 4))
        return std::nullopt;
    // Two digits hold 12 bits, so the byte lies above the lowest 4. Three hold 18: the first byte
    // lies above 10 bits, the second above 2. TWE gives "Ma" this way.
    if (digits >= 2)
        *out++ = char(group >> (digits == 2 ? 4 : 10));
    if (digits == 3)
        *out++ = char(group >> 2);
    return out - start;
}

// Splits the code point into groups of six bits behind a lead byte that tells the length: 0x20AC
// becomes E2 82 AC. The caller has ruled out surrogates and values above 0x10FFFF, so four bytes
// are enough.
void appendUtf8(QByteArray& out, char32_t code)
{
    char units[4];
    int n = 0;
    if (code < 0x80) {
        units[n++] = char(code);
    } else if (code < 0x800) {
        units[n++] = char(0xC0 | (code >> 6));
        units[n++] = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        units[n++] = char(0xE0 | (code >> 12));
        units[n++] = char(0x80 | ((code >> 6) & 0x3F));
        units[n++] = char(0x80 | (code & 0x3F));
    } else {
        units[n++] = char(0xF0 | (code >> 18));
        units[n++] = char(0x80 | ((code >> 12) & 0x3F));
        units[n++] = char(0x80 | ((code >> 6) & 0x3F));
        units[n++] = char(0x80 | (code & 0x3F));
    }
    out.append(units, n);
}

// A value just written: integers keep their value, as a dictionary of the one
// key "CF$UID" holding one is a reference.
struct Written {
    Ref ref = 0;
    bool isInteger = false;
    std::uint64_t integer = 0;
};

// Walks the bytes with one cursor, at_. run reads the frame around the single root; value
// dispatches on the tag and recurses through array and dict, which write their children before
// themselves because a container is written from its children's refs. Failure travels up as an
// empty optional or false, with the first specific message kept in error_. The input is viewed,
// not copied, so it must outlive the reader, and run consumes it, so it works once.
class XmlReader {
public:
    explicit XmlReader(QByteArrayView data)
        : at_(data.data()), end_(data.data() + data.size()), writer_(data.size() * 3 / 4)
    {}

    ReadResult run()
    {
        skipMisc();
        const std::optional<Tag> plist = startTag();
        if (!plist || plist->name != "plist" || plist->empty)
            return fail(QStringLiteral("The file is not a property list."));
        skipMisc();
        const std::optional<Tag> first = startTag();
        if (!first)
            return fail(QStringLiteral("The file is not a property list."));
        // The root has depth 1; each array or dictionary around a value adds one.
        const std::optional<Written> root = value(*first, 1);
        if (!root)
            return fail(QStringLiteral("The property list is not well-formed XML."));
        skipMisc();
        // Tested before the end tag so that a second root gets its own message. startTag does not
        // move the reader when it finds none, so endTag looks at the same place.
        if (startTag())
            return fail(QStringLiteral("The property list holds more than one root."));
        if (!endTag("plist"))
            return fail(QStringLiteral("The property list is not well-formed XML."));
        skipMisc();
        if (at_ != end_)
            return fail(QStringLiteral("The property list is not well-formed XML."));
        // This binary list does not pass through checkBinary: value has already bounded the depth
        // and the number of values while reading.
        const QByteArray binary = writer_.finish(root->ref);
        plist_t tree = nullptr;
        plist_from_bin(binary.constData(), std::uint32_t(binary.size()), &tree);
        if (!tree)
            return fail(QStringLiteral("The property list cannot be read."));
        return {PlistRef(tree), {}};
    }

private:
    struct Tag {
        QByteArrayView name;
        bool empty = false; // <name/>
    };

    // A specific message recorded deeper down wins over the general one passed in.
    ReadResult fail(const QString& message) const { return {nullptr, error_.isEmpty() ? message : error_}; }

    // Keeps the first message, which comes from where reading broke off, and returns an empty
    // optional so that callers can record and leave in one statement.
    std::nullopt_t bad(const QString& message)
    {
        if (error_.isEmpty())
            error_ = message;
        return std::nullopt;
    }

    bool startsWith(const char* text) const
    {
        // The length is compared first, so the bytes after the end are never read.
        const std::size_t n = std::strlen(text);
        return std::size_t(end_ - at_) >= n && std::memcmp(at_, text, n) == 0;
    }

    // Moves past the next occurrence of the text; false, at the end, when there is none.
    bool skipPast(const char* text)
    {
        const std::size_t n = std::strlen(text);
        while (std::size_t(end_ - at_) >= n) {
            // Searches only where the whole text still fits, which keeps the compare below in
            // bounds: with 10 bytes left and a text of 3, the first 8 positions.
            const auto* hit = static_cast<const char*>(std::memchr(at_, text[0], std::size_t(end_ - at_) - n + 1));
            if (!hit)
                break;
            at_ = hit;
            if (std::memcmp(at_, text, n) == 0) {
                at_ += n;
                return true;
            }
            ++at_;
        }
        at_ = end_;
        return false;
    }

    // White space, comments, processing instructions and a document type.
    void skipMisc()
    {
        // Repeats because these items may follow each other in any order. One that is not closed
        // takes the reader to the end, where the tag the caller needs next is then missing. A
        // document type ends at its first closing bracket, which is why an internal subset cannot
        // be read.
        for (;;) {
            while (at_ != end_ && isSpace(*at_))
                ++at_;
            if (startsWith("\xEF\xBB\xBF"))
                at_ += 3;
            else if (startsWith("<?"))
                skipPast("?>");
            else if (startsWith("<!--"))
                skipPast("-->");
            else if (startsWith("<!DOCTYPE"))
                skipPast(">");
            else
                return;
        }
    }

    QByteArrayView name()
    {
        // The view points into the input and is empty when no name starts here, which matches none
        // of the names callers compare it with.
        const char* start = at_;
        while (at_ != end_ && isNameChar(*at_))
            ++at_;
        return QByteArrayView(start, at_ - start);
    }

    // A start tag at the reader, attributes passed over; none (the reader
    // unmoved) when something else is there.
    std::optional<Tag> startTag()
    {
        if (at_ == end_ || *at_ != '<' || startsWith("</") || startsWith("<!") || startsWith("<?"))
            return std::nullopt;
        const char* start = at_;
        ++at_;
        Tag tag{name(), false};
        char quote = 0;
        for (; at_ != end_; ++at_) {
            // Inside quotes a closing bracket belongs to the attribute's value, and only the same
            // kind of quote that opened the value ends it.
            if (quote) {
                quote = *at_ == quote ? 0 : quote;
            } else if (*at_ == '"' || *at_ == '\'') {
                quote = *at_;
            } else if (*at_ == '>') {
                // The byte before is at least the opening bracket, so looking back stays inside
                // the input.
                tag.empty = at_[-1] == '/';
                ++at_;
                return tag;
            }
        }
        // The tag is never closed: the reader goes back, and the caller fails on whatever it
        // expects instead.
        at_ = start;
        return std::nullopt;
    }

    // On failure the reader may be left inside the tag, so a caller with another way to go on must
    // restore the position itself, as data does.
    bool endTag(QByteArrayView expected)
    {
        if (!startsWith("</"))
            return false;
        at_ += 2;
        if (name() != expected)
            return false;
        while (at_ != end_ && isSpace(*at_))
            ++at_;
        if (at_ == end_ || *at_ != '>')
            return false;
        ++at_;
        return true;
    }

    // Characters up to the next markup, with references resolved and line ends made "\n".
    bool appendCharacters(const char* stop, QByteArray& text)
    {
        while (at_ != stop) {
            const char c = *at_;
            if (c == '\r') {
                text.append('\n');
                // The test against stop comes first, so that the look-ahead does not pass the end
                // of this stretch of text.
                at_ += (at_ + 1 != stop && at_[1] == '\n') ? 2 : 1;
            } else if (c == '&') {
                if (!appendReference(stop, text))
                    return false;
            } else {
                const char* run = at_;
                while (at_ != stop && *at_ != '\r' && *at_ != '&')
                    ++at_;
                text.append(run, at_ - run);
            }
        }
        return true;
    }

    bool appendReference(const char* stop, QByteArray& text)
    {
        // Sought only up to the next markup, so an ampersand without its semicolon fails instead
        // of swallowing a tag.
        const auto* semicolon = static_cast<const char*>(std::memchr(at_, ';', std::size_t(stop - at_)));
        if (!semicolon)
            return false;
        const QByteArrayView entity(at_ + 1, semicolon - at_ - 1);
        at_ = semicolon + 1;
        static const struct {
            const char* name;
            char character;
        } kPredefined[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& known : kPredefined)
            if (entity == known.name) {
                text.append(known.character);
                return true;
            }
        if (entity.size() < 2 || entity[0] != '#')
            return false;
        // Decimal follows the hash directly, hexadecimal after a lower-case x: #65 and #x41 both
        // give "A".
        const bool hex = entity[1] == 'x';
        bool ok = false;
        const qulonglong code = entity.sliced(hex ? 2 : 1).toByteArray().toULongLong(&ok, hex ? 16 : 10);
        // Zero, surrogates and values beyond Unicode are refused, which also keeps appendUtf8
        // within its four bytes.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        appendUtf8(text, char32_t(code));
        return true;
    }

    // The text of the element just opened, up to its end tag.
    bool text(QByteArrayView element, QByteArray& text)
    {
        // Each round takes the characters up to the next opening bracket. CDATA and comments leave
        // the element open and go round again; anything else has to be its end tag, so an element
        // nested in text fails.
        for (;;) {
            const auto* markup = static_cast<const char*>(std::memchr(at_, '<', std::size_t(end_ - at_)));
            if (!markup || !appendCharacters(markup, text))
                return false;
            if (startsWith("<![CDATA[")) {
                // Nine is the length of the CDATA opening, and skipPast has passed the three
                // closing bytes, hence the minus 3 below. The content is copied as it stands,
                // without resolving references or changing line ends.
                const char* start = at_ + 9;
                if (!skipPast("]]>"))
                    return false;
                text.append(start, at_ - 3 - start);
            } else if (startsWith("<!--")) {
                if (!skipPast("-->"))
                    return false;
            } else {
                return endTag(element);
            }
        }
    }

    std::optional<Written> value(const Tag& tag, int depth)
    {
        // Checked before anything of the value is read, so the recursion itself is bounded: depth
        // 32 is still read, 33 fails.
        if (depth > kMaxDepth)
            return bad(QStringLiteral("The property list is nested too deeply."));
        // Counts values of every kind, containers included; dictionary keys are not counted.
        if (++nodes_ > kMaxNodes)
            return bad(QStringLiteral("The property list holds too many objects."));
        if (tag.name == "dict")
            return dict(tag, depth);
        if (tag.name == "array")
            return array(tag, depth);
        // Accepts the empty element or a start tag followed directly by its end tag; even white
        // space between the two fails.
        if (tag.name == "true" || tag.name == "false") {
            if (!tag.empty && !endTag(tag.name))
                return std::nullopt;
            return Written{writer_.boolean(tag.name == "true")};
        }
        // Handled before the general text path below, which would copy a large picture's base64
        // into content first.
        if (tag.name == "data")
            return data(tag);
        if (tag.name != "string" && tag.name != "integer" && tag.name != "real")
            return bad(QStringLiteral("The property list holds an unknown element."));
        QByteArray content;
        // An empty element leaves the content empty, which is a valid string but fails to parse as
        // an integer or a real.
        if (!tag.empty && !text(tag.name, content))
            return std::nullopt;
        if (tag.name == "string")
            return Written{writer_.string(content)};
        if (tag.name == "integer")
            return integer(content.trimmed());
        bool ok = false;
        const double real = content.trimmed().toDouble(&ok);
        if (!ok)
            return bad(QStringLiteral("The property list holds a bad real number."));
        return Written{writer_.real(real)};
    }

    std::optional<Written> integer(const QByteArray& text)
    {
        bool ok = false;
        // Signed is tried first, so the unsigned parse decides only for values from
        // 9223372036854775808 up and for text that is no number. A negative value is passed on as
        // its two's complement bits with the flag set: -1 becomes 18446744073709551615 and true.
        const qlonglong signedValue = text.toLongLong(&ok);
        if (ok)
            return Written{writer_.integer(std::uint64_t(signedValue), signedValue < 0), true,
                           std::uint64_t(signedValue)};
        const qulonglong unsignedValue = text.toULongLong(&ok);
        if (!ok)
            return bad(QStringLiteral("The property list holds a bad integer."));
        return Written{writer_.integer(unsignedValue, false), true, unsignedValue};
    }

    std::optional<Written> data(const Tag& tag)
    {
        QByteArray fallback;
        QByteArrayView encoded;
        if (!tag.empty) {
            // Base64 holds no markup or references: it is decoded where it stands.
            const char* start = at_;
            const auto* markup = static_cast<const char*>(std::memchr(at_, '<', std::size_t(end_ - at_)));
            at_ = markup ? markup : end_;
            // With no markup left the reader stands at the end and endTag fails, so the null
            // pointer is not used for the length.
            if (endTag("data")) {
                encoded = QByteArrayView(start, markup - start);
            } else {
                // Something other than the end tag came first, such as a comment or CDATA. The
                // reader goes back and the text is gathered in fallback, which is declared outside
                // this block because encoded views it until decoding is done.
                at_ = start;
                if (!text("data", fallback))
                    return std::nullopt;
                encoded = fallback;
            }
        }
        // Decodes straight into the space the writer gives. Whole groups of four digits need three
        // bytes each and the extra 3 cover a partial group: 10 digits decode to 7 bytes and get 10
        // / 4 * 3 + 3 = 9. endData is then told the real size.
        const std::optional<qsizetype> size = decodeBase64(encoded, writer_.beginData(encoded.size() / 4 * 3 + 3));
        if (!size)
            return bad(QStringLiteral("The property list holds bad data."));
        return Written{writer_.endData(*size)};
    }

    std::optional<Written> array(const Tag& tag, int depth)
    {
        std::vector<Ref> items;
        if (!tag.empty) {
            for (;;) {
                skipMisc();
                const std::optional<Tag> next = startTag();
                // Either the array ends here or something malformed follows; endTag below tells
                // the two apart.
                if (!next)
                    break;
                const std::optional<Written> item = value(*next, depth + 1);
                if (!item)
                    return std::nullopt;
                items.push_back(item->ref);
            }
            if (!endTag("array"))
                return std::nullopt;
        }
        return Written{writer_.array(items)};
    }

    std::optional<Written> dict(const Tag& tag, int depth)
    {
        // keys, values and written run in parallel, and keyAt gives a key's index in them. The
        // index makes finding a repeated key a hash lookup instead of a search through the keys.
        std::vector<Ref> keys;
        std::vector<Ref> values;
        std::vector<Written> written;
        QHash<QByteArray, std::size_t> keyAt;
        QByteArray firstKey;
        if (!tag.empty) {
            for (;;) {
                skipMisc();
                const std::optional<Tag> keyTag = startTag();
                if (!keyTag)
                    break;
                if (keyTag->name != "key")
                    return bad(QStringLiteral("The property list holds a dictionary without keys."));
                QByteArray key;
                if (!keyTag->empty && !text("key", key))
                    return std::nullopt;
                skipMisc();
                const std::optional<Tag> valueTag = startTag();
                if (!valueTag)
                    return bad(QStringLiteral("The property list holds a key without a value."));
                const std::optional<Written> item = value(*valueTag, depth + 1);
                if (!item)
                    return std::nullopt;
                // A key given twice keeps its last value.
                const auto slot = keyAt.constFind(key);
                // The key stays at its first place: a = 1, b = 2, a = 3 gives a = 3, b = 2.
                // written is replaced too, as the reference test below must see the value that
                // counts. The earlier value has already been written and remains in the node
                // count.
                if (slot != keyAt.constEnd()) {
                    values[*slot] = item->ref;
                    written[*slot] = *item;
                    continue;
                }
                if (keys.empty())
                    firstKey = key;
                keyAt.insert(key, keys.size());
                keys.push_back(writer_.string(key));
                values.push_back(item->ref);
                written.push_back(*item);
            }
            if (!endTag("dict"))
                return std::nullopt;
        }
        // The XML form writes a reference as a dictionary with the one key "CF$UID".
        if (keys.size() == 1 && firstKey == "CF$UID" && written.front().isInteger)
            return Written{writer_.uid(written.front().integer)};
        return Written{writer_.dictionary(keys, values)};
    }

    const char* at_;
    const char* end_;
    BinaryPropertyListWriter writer_;
    QString error_;
    std::uint64_t nodes_ = 0;
};

} // namespace

ReadResult readXml(const QByteArray& data)
{
    // Writers may use UTF-16 with a byte-order mark; everything else is UTF-8.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        // The decoder takes the byte order from the mark. utf8 needs a name because the reader
        // only views its bytes and they must last until run returns.
        QStringDecoder utf16(QStringDecoder::Utf16);
        const QByteArray utf8 = QString(utf16(data)).toUtf8();
        return XmlReader(utf8).run();
    }
    return XmlReader(data).run();
}

} // namespace propertylist
