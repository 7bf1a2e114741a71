#include "platform/imageio/JpegSegments.h"

#include <gtest/gtest.h>

namespace {

QByteArray segment(int marker, const QByteArray& body)
{
    const qsizetype length = body.size() + 2;
    return QByteArray("\xFF", 1) + char(marker) + char(length >> 8) + char(length & 0xFF) + body;
}

// Start, a comment, a frame of 16 x 8, the scan's header.
const QByteArray kFrameBody("\x08\x00\x08\x00\x10\x01\x01\x11\x00", 9);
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
