#pragma once
// The bounds every image intake keeps: no decode beyond Qt's image allocation
// limit (raised at start-up for 100-megapixel photos and 12000 x 12000 pages),
// and no decode of more pixels than the file's bytes can plausibly hold, so
// that a small file claiming a huge size is refused before any allocation.

#include <QSize>
#include <QString>
#include <QtGlobal>

struct FileContents;

// Bytes of the working format (4 per pixel) for `size`, in 64 bits (the
// largest 64-bit number where they would not fit).
qint64 ImageIntakePixelBytes(QSize size);

// The allocation limit in bytes (Qt's limit; 2 GiB when Qt sets none).
qint64 ImageIntakeAllocationLimit();

// True when an image of `size` may be decoded from `fileBytes` bytes of data.
// `anyDensity` lifts the plausibility bound for vector data.
bool ImageIntakeAllowed(QSize size, qint64 fileBytes, bool anyDensity = false);

// Why a decode that ran out of memory gives no picture.
QString ImageIntakeOutOfMemory();
// Why a read of a picture's file gave no bytes, memory that ran out as for a decode.
QString ImageIntakeReadFailure(const FileContents& read);

// The most scans a progressive JPEG may have. Each scan costs a pass over its
// components' blocks, so that thousands of tiny ones cost minutes; libjpeg's
// own script writes 10 (6 for each component of a file that is not YCbCr),
// and no encoder we know of writes more than a few dozen.
constexpr int kImageIntakeMostScans = 100;
// Why a picture of more scans gives none.
QString ImageIntakeTooManyScans();
