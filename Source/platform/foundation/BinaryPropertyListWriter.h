#pragma once
// Writes a binary property list object by object, each as soon as it is
// complete: a container after its children, so that the XML reader can
// translate in one pass. References are four bytes wide (the node bound keeps
// every index far below 2^32); objects no reference reaches are allowed.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace propertylist {

class BinaryPropertyListWriter {
public:
    using Ref = std::uint32_t;

    explicit BinaryPropertyListWriter(qsizetype expectedBytes);

    Ref boolean(bool value);
    // Negative values are stored as their 64-bit two's complement, as libplist does.
    Ref integer(std::uint64_t value, bool negative);
    Ref real(double value);
    Ref string(QByteArrayView utf8);
    Ref uid(std::uint64_t value);
    // A data object of at most maxSize bytes, filled in by the caller at the
    // pointer beginData returns; endData then says how many were filled.
    char* beginData(qsizetype maxSize);
    Ref endData(qsizetype size);
    Ref array(const std::vector<Ref>& items);
    Ref dictionary(const std::vector<Ref>& keys, const std::vector<Ref>& values);

    std::size_t objectCount() const { return offsets_.size(); }
    // The finished list with the given top object.
    QByteArray finish(Ref top);

private:
    Ref begin();
    void marker(unsigned type, std::uint64_t count);
    void bigEndian(std::uint64_t value, int width);
    void refs(const std::vector<Ref>& list);

    QByteArray out_;
    std::vector<std::uint64_t> offsets_;
    qsizetype dataAt_ = 0;
};

} // namespace propertylist
