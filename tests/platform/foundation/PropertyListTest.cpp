#include "platform/foundation/PropertyList.h"

#include "platform/foundation/BinaryPlistBuilder.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QString readError(const QByteArray& data)
{
    return propertylist::read(data).error;
}

// A chain of arrays, each holding the next, the last empty.
QByteArray nestedBinary(int depth)
{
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
    EXPECT_TRUE(readError(nestedBinary(propertylist::kMaxDepth)).isEmpty());
    EXPECT_TRUE(readError(nestedXml(propertylist::kMaxDepth)).isEmpty());
    // Far beyond the bound libplist itself would exhaust the stack.
    for (int depth : {propertylist::kMaxDepth + 1, 60000}) {
        EXPECT_FALSE(readError(nestedBinary(depth)).isEmpty()) << depth;
        EXPECT_FALSE(readError(nestedXml(depth)).isEmpty()) << depth;
    }
}

TEST(PropertyList, BinaryFaultsAreFoundBeforeParsing)
{
    const QByteArray sound = bplist({bplistArray({1, 1}), bplistString("abc")});
    ASSERT_TRUE(readError(sound).isEmpty());
    QByteArray badTrailer = sound;
    badTrailer[badTrailer.size() - 25] = 9; // reference width 9
    QByteArray offsetPastTable = sound;
    offsetPastTable[offsetPastTable.size() - 32 - 1] = char(0x7F);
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
        EXPECT_FALSE(readError(c.data).isEmpty()) << c.name;
}

TEST(PropertyList, SharedObjectsCannotMultiplyTheTree)
{
    // Each level holds the next twice: 2^30 nodes once expanded.
    std::vector<QByteArray> objects;
    for (int i = 0; i < 30; ++i)
        objects.push_back(bplistArray({std::uint16_t(i + 1), std::uint16_t(i + 1)}));
    objects.push_back(bplistArray({}));
    EXPECT_FALSE(readError(bplist(objects)).isEmpty());
}
