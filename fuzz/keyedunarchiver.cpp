// Feeds arbitrary bytes to the keyed unarchiver: every input must give an
// object or an error, never a crash, a hang or an unbounded allocation.

#include "platform/foundation/NSKeyedUnarchiver.h"

#include <cstddef>
#include <cstdint>

namespace {

// Reads every kind of value, as a document's model does.
class Reader : public NSCoding {
public:
    QString archiveClassName() const override { return QStringLiteral("Reader"); }
    void encodeWithCoder(KeyedCoder&) const override {}
    static NSCodingRef decode(const KeyedCoder& coder)
    {
        coder.decodeFloat(QStringLiteral("f"));
        coder.decodeDouble(QStringLiteral("d"));
        coder.decodeInt32(QStringLiteral("i"));
        coder.decodeBool(QStringLiteral("b"));
        coder.decodeObject(QStringLiteral("o"));
        coder.decodeObject(QStringLiteral("$o"));
        return std::make_shared<Reader>();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const NSKeyedUnarchiver::AllowedClasses classes{{QStringLiteral("Reader"), &Reader::decode}};
    NSKeyedUnarchiver::unarchivedObject(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), classes);
    return 0;
}
