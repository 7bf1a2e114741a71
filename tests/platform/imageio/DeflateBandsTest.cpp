/*
 * Checks that rows deflated in bands and joined piece by piece form one zlib stream that inflates
 * back to the original bytes. A formula gives the value of each byte from its row and column, so
 * the row callback and the expected array are filled separately by the same rule. The tests cover
 * band and row sizes, the size cost against a single serial compression, and the stop after a
 * refused piece.
 */
#include "platform/imageio/DeflateBands.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// Rows that compress somewhat, like filtered image rows, and differ per row.
uchar sample(qsizetype row, qsizetype column) { return uchar((row * 7 + column / 3) ^ ((column * row) >> 5)); }

QByteArray expectedBytes(qsizetype rowCount, qsizetype rowBytes)
{
    QByteArray bytes;
    for (qsizetype y = 0; y < rowCount; ++y)
        for (qsizetype x = 0; x < rowBytes; ++x)
            bytes.append(char(sample(y, x)));
    return bytes;
}

QByteArray joinedStream(qsizetype rowCount, qsizetype rowBytes, qsizetype rowsPerBand)
{
    DeflateRowsRequest request;
    request.rowCount = rowCount;
    request.rowBytes = rowBytes;
    request.rowsPerBand = rowsPerBand;
    // Bytes depend on the absolute row number, so the result is the same whichever band asks
    // first. Rows are packed without padding: count * rowBytes bytes go to out.
    request.rows = [rowBytes](qsizetype first, qsizetype count, uchar* out) {
        for (qsizetype y = first; y < first + count; ++y)
            for (qsizetype x = 0; x < rowBytes; ++x)
                *out++ = sample(y, x);
    };
    QByteArray joined;
    const bool deflated = deflateRowBands(request, [&joined](const QByteArray& piece) {
        joined.append(piece);
        return true;
    });
    return deflated ? joined : QByteArray();
}

// zlib's own reader checks the header and the Adler-32 of the whole stream.
QByteArray inflated(const QByteArray& stream, qsizetype expectedSize)
{
    // The spare byte lets a stream that inflates to one byte too many show up as a size mismatch
    // instead of a full buffer.
    QByteArray out(expectedSize + 1, '\0');
    uLongf size = uLongf(out.size());
    const int status = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                  reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size()));
    // The status is returned as text, so the caller's comparison fails with the zlib code in its
    // message.
    if (status != Z_OK)
        return QByteArray("zlib status ") + QByteArray::number(status);
    out.truncate(qsizetype(size));
    return out;
}

struct BandCase {
    qsizetype rowCount;
    qsizetype rowBytes;
    qsizetype rowsPerBand;
};

} // namespace

// One band, one row per band, bands larger than the image, rows shorter and
// longer than the 32 KB window, and no rows at all.
TEST(DeflateBands, BandsJoinIntoOneValidStreamOfTheRows)
{
    const BandCase cases[] = {{1, 1, 0},     {7, 3, 1},     {5, 10, 100},     {1000, 97, 13},
                              {3, 70000, 1}, {40000, 2, 0}, {20000, 4, 1500}, {0, 5, 0}};
    for (const BandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowCount << " rows of " << c.rowBytes << ", " << c.rowsPerBand
                                        << " per band");
        const QByteArray stream = joinedStream(c.rowCount, c.rowBytes, c.rowsPerBand);
        ASSERT_FALSE(stream.isEmpty());
        EXPECT_EQ(inflated(stream, c.rowCount * c.rowBytes), expectedBytes(c.rowCount, c.rowBytes));
    }
}

// The previous band's tail as dictionary keeps matches across the cuts.
TEST(DeflateBands, ManyBandsCompressAboutAsWellAsOneSerialStream)
{
    const qsizetype rowCount = 2000, rowBytes = 3001;
    const QByteArray raw = expectedBytes(rowCount, rowBytes);
    uLongf serialSize = compressBound(uLong(raw.size()));
    QByteArray serial(qsizetype(serialSize), '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(serial.data()), &serialSize,
                        reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 4),
              Z_OK);
    const QByteArray banded = joinedStream(rowCount, rowBytes, 50);
    // Bands of 50 cut 2000 rows into 40 parts. If the serial stream took 1000000 bytes, the banded
    // one would have to stay under 1020000.
    EXPECT_LT(double(banded.size()), double(serialSize) * 1.02);
}

// After a piece is refused no other follows.
TEST(DeflateBands, StopsAtARefusedPiece)
{
    DeflateRowsRequest request;
    request.rowCount = 3000;
    request.rowBytes = 101;
    request.rowsPerBand = 7;
    request.rows = [&](qsizetype first, qsizetype count, uchar* out) {
        for (qsizetype y = first; y < first + count; ++y)
            for (qsizetype x = 0; x < request.rowBytes; ++x)
                *out++ = sample(y, x);
    };
    int calls = 0;
    // Calls 1 to 4 return true and the fifth returns false. At 7 rows per band 3000 rows need 429
    // bands, so plenty of work is left when the refusal comes.
    EXPECT_FALSE(deflateRowBands(request, [&](const QByteArray&) { return ++calls < 5; }));
    EXPECT_EQ(calls, 5);
}
