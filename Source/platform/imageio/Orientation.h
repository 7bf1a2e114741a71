#pragma once
// The eight EXIF/TIFF orientation codes and the one table that turns stored
// pixels upright. Every image reader applies it, every writer then records 1.
//
// How the letter F is stored for each code (the reader shows it as in 1):
//
//   1      2      3      4      5       6       7       8
//   FFFF   FFFF      F   F      FFFFF   F           F   FFFFF
//   F         F      F   F      F F     F F       F F     F F
//   FFF     FFF    FFF   FFF    F F     F F       F F     F F
//   F         F      F   F      F       FFFFF   FFFFF       F
//   F         F   FFFF   FFFF
//
// Codes outside 1...8 count as 1.

#include <QImage>
#include <QSize>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

enum class ImageOrientation : int {
    Up = 1,            // as stored
    UpMirrored = 2,    // mirrored left to right
    Down = 3,          // half turn
    DownMirrored = 4,  // mirrored top to bottom
    LeftMirrored = 5,  // mirrored about the main diagonal (transposed)
    Right = 6,         // stored a quarter turn counter-clockwise: shown turned clockwise
    RightMirrored = 7, // mirrored about the other diagonal (transversed)
    Left = 8,          // stored a quarter turn clockwise: shown turned counter-clockwise
};

// The step from stored pixels to upright ones: first transpose (swap x and y)
// when asked, then mirror the result left to right and/or top to bottom.
struct OrientationTransform {
    bool transpose = false;
    bool flipX = false;
    bool flipY = false;
};

// Any int, as read from a file; codes outside 1...8 give Up.
ImageOrientation orientationFromCode(long long code);

OrientationTransform uprightTransform(ImageOrientation orientation);

// The orientation that undoes `orientation` (the code a writer would record to
// show upright pixels as they were stored).
ImageOrientation inverseOrientation(ImageOrientation orientation);

// True for the four codes that swap width and height.
bool orientationSwapsAxes(ImageOrientation orientation);

QSize uprightSize(QSize stored, ImageOrientation orientation);

// The stored pixels turned upright. Works on 8-bit grey and 32-bit images in
// any of Qt's 32-bit formats (the format is kept); other formats are converted
// to the working format first. A null image stays null.
QImage orientedUpright(const QImage& stored, ImageOrientation orientation);

// The stored pixels turned upright into `upright` (of the upright size and the
// stored format, 8-bit grey or plain 32-bit) a band of rows at a time from the
// top. Where the caller holds the stored pixels alone, each band's memory goes
// back to the system once turned (releaseImageRows), so that a large picture
// is never held twice. stored is null afterwards. False, with nothing
// changed, where the sizes or formats do not fit.
bool turnUprightGivingBack(QImage& stored, QImage& upright, ImageOrientation orientation);

// The upright picture put together from bands of stored rows as a decoder
// hands them out, so that the whole stored picture is never held beside it.
// Bands are grey or 32-bit as orientedUpright takes them, all of one format;
// the picture takes the colour space and density of the last band.
class UprightPicture {
public:
    UprightPicture(QSize stored, ImageOrientation orientation);

    // Stored rows [firstRow, firstRow + band.height()), the full stored width.
    // False when the band does not fit, or the memory for the picture cannot be had.
    bool put(const QImage& band, int firstRow);
    // As put, for bands put from several threads at once, each to its own rows.
    bool putAtOnce(const QImage& band, int firstRow);
    // The picture so far (rows never put stay zero); null when nothing was put.
    QImage take();

private:
    // The band in a format the picture takes; null where it does not fit.
    QImage source(const QImage& band, int firstRow) const;
    bool makePicture(const QImage& like);
    // Writes the band's pixels only: safe beside other bands once the picture is made.
    void turn(const QImage& band, int firstRow) const;

    QSize stored_;
    ImageOrientation orientation_;
    QImage upright_;
    // upright_'s pixels, taken once, so that bands on other threads need not ask it
    uchar* pixels_ = nullptr;
    qsizetype stride_ = 0;
    std::mutex making_;
};

// An UprightPicture that turns the bands on a thread of its own, so that a
// decoder goes on with the next band meanwhile. Bands of a small part of the
// picture's size wait at most; beyond that put waits for the turning.
class UprightPictureOnThread {
public:
    // prepare runs on the thread on each band before it is put (a colour conversion).
    UprightPictureOnThread(QSize stored, ImageOrientation orientation, std::function<void(QImage&)> prepare = {});
    ~UprightPictureOnThread();
    UprightPictureOnThread(const UprightPictureOnThread&) = delete;
    UprightPictureOnThread& operator=(const UprightPictureOnThread&) = delete;

    // Takes the band to put later. False once a band did not fit or the memory
    // for the picture could not be had.
    bool put(QImage band, int firstRow);
    // The picture once every band is turned; null when one failed or none came.
    QImage take();

private:
    struct Band {
        QImage rows;
        int firstRow;
    };
    void turnBands();
    void finish();

    UprightPicture picture_;
    std::function<void(QImage&)> prepare_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Band> waiting_;
    const qint64 mostWaitingBytes_;
    qint64 waitingBytes_ = 0;
    bool ending_ = false;
    bool failed_ = false;
    std::thread thread_; // last: it starts once the rest is made
};
