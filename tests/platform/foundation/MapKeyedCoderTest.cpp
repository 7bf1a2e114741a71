/*
 * Checks that decodeObjectOfClass returns an object only when the stored value is a coded object
 * of the class asked for. The test class writes one integer, but only its type matters here.
 */
#include "support/MapKeyedCoder.h"

#include <gtest/gtest.h>

namespace {

class Named : public NSCoding {
public:
    QString archiveClassName() const override { return QStringLiteral("Named"); }
    void encodeWithCoder(KeyedCoder& coder) const override { coder.encodeInt32(QStringLiteral("n"), 7); }
};

} // namespace

TEST(MapKeyedCoder, DecodeObjectOfClassChecksTheClass)
{
    testsupport::MapKeyedCoder coder;
    coder.encodeObject(QStringLiteral("obj"), QVariant::fromValue(NSCodingRef(std::make_shared<Named>())));
    coder.encodeObject(QStringLiteral("str"), QStringLiteral("text"));
    EXPECT_NE(decodeObjectOfClass<Named>(coder, QStringLiteral("obj")), nullptr);
    // A plain string under the key gives null, just as a caller would test for a missing object.
    EXPECT_EQ(decodeObjectOfClass<Named>(coder, QStringLiteral("str")), nullptr);
}
