/*
 * Walks the table once, checking that no tag and no pair of dictionary and key repeats, and that
 * Exiv2 accepts each tag.
 */
#include "platform/imageio/ImageMetadataTable.h"

#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>

// Every tag the table names is one Exiv2 knows, and every entry is unique.
TEST(ImageMetadataTable, NamesKnownTagsOnce)
{
    Exiv2::XmpParser::initialize();
    std::set<std::string> tags;
    std::set<QString> keys;
    for (const MetadataField& field : metadataFields()) {
        const std::string tag = field.tag;
        SCOPED_TRACE(tag);
        EXPECT_TRUE(tags.insert(tag).second);
        // Two dictionaries may share a key; only the pair must be unique.
        EXPECT_TRUE(keys.insert(field.dictionary + QLatin1Char('/') + field.key).second);
        // The prefix picks the key class, whose constructor throws on an unknown name.
        if (tag.rfind("Exif.", 0) == 0)
            EXPECT_NO_THROW(Exiv2::ExifKey{tag});
        else if (tag.rfind("Iptc.", 0) == 0)
            EXPECT_NO_THROW(Exiv2::IptcKey{tag});
        else
            EXPECT_NO_THROW(Exiv2::XmpKey{tag});
    }
}
