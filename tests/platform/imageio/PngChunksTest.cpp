#include "platform/imageio/PngChunks.h"

#include "support/pngfiles.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const QByteArray kHeader = pngChunk("IHDR", QByteArray(13, '\1'));
const QByteArray kData1 = pngChunk("IDAT", "first");
const QByteArray kData2 = pngChunk("IDAT", "second part");
const QByteArray kText = pngChunk("tEXt", QByteArray("Comment\0hello", 13));
const QByteArray kEnd = pngChunk("IEND");

} // namespace

TEST(PngChunks, TakesTheImageDataOutAndPutsItBackBeforeTheEnd)
{
    const QByteArray file = pngFileOf({kHeader, kText, kData1, kData2, kEnd});
    const auto data = findPngImageData(file);
    ASSERT_TRUE(data);
    EXPECT_EQ(file.mid(data->offset, data->length), kData1 + kData2);
    const QByteArray skeleton = withoutPngImageData(file, *data);
    EXPECT_EQ(skeleton, pngFileOf({kHeader, kText, kEnd}));

    // As Exiv2 leaves it: metadata added after the header, the rest kept.
    const QByteArray rewritten = pngFileOf({kHeader, pngChunk("zTXt", "meta"), kText, kEnd});
    EXPECT_EQ(withPngImageData(rewritten, file, *data),
              pngFileOf({kHeader, pngChunk("zTXt", "meta"), kText, kData1, kData2, kEnd}));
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
