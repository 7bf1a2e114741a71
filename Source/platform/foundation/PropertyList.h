#pragma once
// Property lists as libplist trees, owned by handle. Reading is strict, as a
// document file is outside input: the size, the nesting depth and the number of
// nodes are bounded before a tree is built, and a bad file gives a message.

#include <QByteArray>
#include <QString>

#include <plist/plist.h>

#include <cstdint>
#include <memory>

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistRef = std::unique_ptr<void, PlistDeleter>;

namespace propertylist {

// A document holds one picture as PNG, at most 12000 x 12000 pixels of four
// bytes where nothing compresses; XML spends a third more on base64, and a
// sixteenth more leaves room for line breaks and the rest of the archive.
inline constexpr qint64 kLargestPictureBytes = qint64(12000) * 12000 * 4;
inline constexpr qint64 kMaxBytes = kLargestPictureBytes * 4 / 3 + kLargestPictureBytes / 16;
// Keyed archives nest four levels deep; anything far deeper is hostile.
inline constexpr int kMaxDepth = 32;
// Nodes of the tree once shared binary objects are expanded.
inline constexpr std::uint64_t kMaxNodes = 1'000'000;

struct ReadResult {
    PlistRef root;
    QString error;
};

// A binary or XML property list.
ReadResult read(const QByteArray& data);
// An empty message when the binary list is sound within the bounds above.
QString checkBinary(const QByteArray& data);
ReadResult readXml(const QByteArray& data);

// The binary form; empty when libplist fails.
QByteArray toBinary(plist_t root);

} // namespace propertylist
