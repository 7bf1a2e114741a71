/*
 * Checks the functions that walk a PNG's chunks, on small files joined from ready-made chunks. One
 * pair of tests covers lifting the image data out of a file and putting it back once the metadata
 * around it has changed, and which files are refused for that. The others look for a chunk
 * declaring more bytes than follow it and for a chunk ahead of the image data.
 */
#include "platform/imageio/PngChunks.h"

#include "support/pngfiles.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Filler contents: the image data here is not a deflate stream, so these files test chunk framing
// and could not be decoded.
const QByteArray kHeader = pngChunk("IHDR", QByteArray(13, '\1'));
const QByteArray kData1 = pngChunk("IDAT", "first");
const QByteArray kData2 = pngChunk("IDAT", "second part");
// The length is given because the text holds a NUL: 7 + 1 + 5 = 13 bytes.
const QByteArray kText = pngChunk("tEXt", QByteArray("Comment\0hello", 13));
const QByteArray kEnd = pngChunk("IEND");

} // namespace

TEST(PngChunks, TakesTheImageDataOutAndPutsItBackBeforeTheEnd)
{
    const QByteArray file = pngFileOf({kHeader, kText, kData1, kData2, kEnd});
    const auto data = findPngImageData(file);
    ASSERT_TRUE(data);
    // The range covers whole chunks, with their length, type and CRC, so it can be cut and pasted
    // as it stands.
    EXPECT_EQ(file.mid(data->offset, data->length), kData1 + kData2);
    const QByteArray skeleton = withoutPngImageData(file, *data);
    EXPECT_EQ(skeleton, pngFileOf({kHeader, kText, kEnd}));

    // As Exiv2 leaves it: metadata added after the header, the rest kept.
    const QByteArray rewritten = pngFileOf({kHeader, pngChunk("zTXt", "meta"), kText, kEnd});
    EXPECT_EQ(withPngImageData(rewritten, file, *data),
              pngFileOf({kHeader, pngChunk("zTXt", "meta"), kText, kData1, kData2, kEnd}));
    // One byte short in the closing CRC is enough for the rewritten file to be refused.
    EXPECT_FALSE(withPngImageData(rewritten.chopped(1), file, *data));
}

// Anything but a plain run of image data with only the end after it goes
// through Exiv2 whole.
TEST(PngChunks, LeavesUnusualFilesWhole)
{
    QByteArray truncated = pngFileOf({kHeader, kData1, kEnd});
    truncated.chop(3);
    QByteArray notPng = pngFileOf({kHeader, kData1, kEnd});
    notPng[1] = 'Q';
    const QByteArray files[] = {
        pngFileOf({kHeader, kEnd}),
        pngFileOf({kHeader, kData1, kText, kEnd}),
        pngFileOf({kHeader, kData1, kText, kData2, kEnd}),
        pngFileOf({kHeader, kData1}),
        pngFileOf({kHeader, kData1, kEnd}) + "trailing",
        truncated,
        notPng,
        QByteArray(),
    };
    for (const QByteArray& file : files)
        EXPECT_FALSE(findPngImageData(file)) << file.toHex().toStdString();
}

// libpng makes room for the bytes a chunk declares; only image data it streams.
TEST(PngChunks, FindsAChunkThatClaimsMoreThanTheFileHolds)
{
    const auto claimingMore = [](QByteArray chunk) {
        // Overwrites the chunk's first four bytes, its big-endian length. The CRC does not cover
        // the length, so it still matches.
        qToBigEndian(quint32(1946157093), chunk.data());
        return chunk;
    };
    const QByteArray sound = pngFileOf({kHeader, kText, kData1, kData2, kText, kEnd});
    const struct {
        const char* name;
        QByteArray file;
        bool claimsMore;
    } cases[] = {
        {"sound", sound, false},
        {"text before the image data", pngFileOf({kHeader, claimingMore(kText), kData1, kEnd}), true},
        {"text after the image data", pngFileOf({kHeader, kData1, claimingMore(kText), kEnd}), true},
        {"image data cut short", pngFileOf({kHeader, kData1, kData2}).chopped(4), false},
        {"image data claiming more", pngFileOf({kHeader, claimingMore(kData1), kEnd}), false},
        {"the end's CRC cut short", sound.chopped(4), false},
        {"bytes after the end", sound + claimingMore(kText), false},
        {"not a PNG", claimingMore(kText), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pngChunkClaimsMoreThanTheFile(c.file), c.claimsMore) << c.name;
}

TEST(PngChunks, FindsAChunkBeforeTheImageData)
{
    const QByteArray density = pngChunk("pHYs", QByteArray(9, '\1'));
    // The data starts after 4 length and 4 type bytes, and the CRC is left out.
    EXPECT_EQ(pngChunkBeforeImageData(pngFileOf({kHeader, kText, density, kData1, kEnd}), "pHYs"), density.mid(8, 9));
    EXPECT_FALSE(pngChunkBeforeImageData(pngFileOf({kHeader, kData1, density, kEnd}), "pHYs"));
    // Only the last CRC byte is gone; the nine data bytes are complete, yet nothing is returned.
    EXPECT_FALSE(pngChunkBeforeImageData(pngFileOf({kHeader, density}).chopped(1), "pHYs"));
}
