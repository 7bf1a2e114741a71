/*
 * Checks finding, patching and counting JPEG segments on short byte strings built by hand, so no
 * encoder is involved. One small file, pieced together from marker segments, serves all the tests:
 * they look up its frame segment, rewrite the height in a copy and add further scans to its end.
 * The expected offsets follow from the sizes of the pieces, so a change to the file moves them.
 */
#include "platform/imageio/JpegSegments.h"

#include <gtest/gtest.h>

namespace {

QByteArray segment(int marker, const QByteArray& body)
{
    // The length counts its own two bytes but not the marker: "hi" gives 4, and the segment takes
    // 6 bytes.
    const qsizetype length = body.size() + 2;
    return QByteArray("\xFF", 1) + char(marker) + char(length >> 8) + char(length & 0xFF) + body;
}

// Start, a comment, a frame of 16 x 8, the scan's header.
const QByteArray kFrameBody("\x08\x00\x08\x00\x10\x01\x01\x11\x00", 9);
// The comment lies at 2 to 8, the frame at 8 to 21, the scan's header at 21 to 31; two coded bytes
// make 33.
const QByteArray kFile = QByteArray("\xFF\xD8", 2) + segment(0xFE, "hi") + segment(0xC0, kFrameBody)
                         + segment(0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6)) + QByteArray("\x12\x34");

} // namespace

TEST(JpegSegments, FindsSegmentsUpToTheScansHeader)
{
    const std::optional<JpegSegment> frame = JpegFindSegment(kFile, 0xC0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->start, 2 + 6);
    EXPECT_EQ(frame->end, 2 + 6 + 4 + kFrameBody.size());
    EXPECT_FALSE(JpegFindSegment(kFile, 0xC4)) << "none before the scan's header";
    EXPECT_FALSE(JpegFindSegment(kFile.left(frame->end - 1), 0xC0)) << "cut inside it";
}

TEST(JpegSegments, SetsTheFramesHeightWithinItsBytesOnly)
{
    const JpegSegment frame = *JpegFindSegment(kFile, 0xC0);
    // The height takes bytes 5 and 6 from the frame's marker, so a segment of 6 bytes holds only
    // half of it.
    const struct {
        const char* name;
        JpegSegment frame;
        int height;
        bool set;
    } cases[] = {
        {"the frame", frame, 0x1234, true},
        {"the largest height", frame, 0xFFFF, true},
        {"no height", frame, 0, false},
        {"too high", frame, 0x10000, false},
        {"another segment", {0xFE, 2, 8}, 100, false},
        {"past the bytes", {0xC0, kFile.size() - 4, kFile.size() + 5}, 100, false},
        {"too short", {0xC0, frame.start, frame.start + 6}, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = kFile;
        EXPECT_EQ(JpegSetFrameHeight(file, c.frame, c.height), c.set);
        if (c.set)
            EXPECT_EQ(file.mid(frame.start + 5, 2), QByteArray(1, char(c.height >> 8)) + char(c.height & 0xFF));
        else
            EXPECT_EQ(file, kFile);
    }
}

// Scans are counted past the coded bytes of each: stuffed zeros, restarts and
// fill bytes are no markers, and a table's bytes are not looked into.
TEST(JpegSegments, CountsTheScansAsTheLibraryTakesThemIn)
{
    const QByteArray header = segment(0xDA, QByteArray("\x01\x01\x00\x01\x3F\x00", 6));
    const QByteArray end("\xFF\xD9", 2);
    // The two DA pairs inside the table would make four scans if its bytes were looked into.
    const QByteArray second = kFile + QByteArray("\xFF\x00\x56\xFF\xD3\x78\xFF", 7)
                              + segment(0xC4, QByteArray("\xFF\xDA\xFF\xDA", 4)) + QByteArray("\xFF", 1) + header
                              + QByteArray("\x9A\xFF\x00", 3) + end;
    // Only a whole header counts: the third of "without its end" stops after 3 bytes, and the last
    // case loses the coded bytes and 2 of the header.
    const struct {
        const char* name;
        QByteArray file;
        int most;
        int scans;
    } cases[] = {
        {"one scan", kFile + end, 10, 1},
        {"a second after a table", second, 10, 2},
        {"ten more", kFile + (header + QByteArray("\x00", 1)).repeated(10) + end, 100, 11},
        {"counted to one past the most", kFile + (header + QByteArray("\x00", 1)).repeated(10) + end, 5, 6},
        {"without its end", kFile + header + header.left(3), 10, 2},
        {"cut in the first scan's header", kFile.left(kFile.size() - 4), 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JpegScanCount(c.file, c.most), c.scans);
    }
}
