#pragma once
// Fresh pixel memory for full-size images. A new 24-megapixel bitmap spans
// tens of thousands of 4 KB pages, and touching each for the first time costs
// more than most pixel passes over it; large buffers are therefore mapped in
// huge pages where the system offers them.

#include <QImage>
#include <QSize>

#include <atomic>
#include <cstddef>
#include <functional>

// A new image of the given size and format with every byte zero (transparent
// black), rows at QImage's usual 32-bit-aligned stride. Null when the size is
// empty or the memory cannot be had.
QImage newImageBuffer(QSize size, QImage::Format format);
// As newImageBuffer, but the memory of a large one is backed only as its pages
// are first written, in small pages: for a picture filled a part at a time
// while another is given back.
QImage newImageBufferOnTouch(QSize size, QImage::Format format);
// Gives the memory of rows [first, last) of an image from the two above back
// to the system (the pages wholly inside them), where the caller holds the
// image alone; those rows then read as zero. False, and nothing given back,
// for any other image.
bool releaseImageRows(QImage& image, int first, int last);

// Working memory of at least bytes for large pixel buffers, zero and mapped in
// huge pages like the images above; nullptr when the system refuses. Hand it
// back with the same size.
void* newLargeBuffer(std::size_t bytes);
void releaseLargeBuffer(void* start, std::size_t bytes) noexcept;

// While one lives on a thread, the large buffers made on it are backed in
// advance only until stop is set: a picture whose load has ended is not worth
// the wait, and its pages are then backed as they are first written.
class PrefillStop {
public:
    explicit PrefillStop(const std::atomic<bool>& stop);
    ~PrefillStop();
    PrefillStop(const PrefillStop&) = delete;
    PrefillStop& operator=(const PrefillStop&) = delete;

private:
    const std::atomic<bool>* outer_;
};

// The seam through which tests make pixel memory run out: while a refusal is
// installed, each buffer above that it refuses, by its bytes, comes out null
// as one the system refuses. Returns the refusal it replaces (none at first).
using PixelMemoryRefusal = std::function<bool(std::size_t bytes)>;
PixelMemoryRefusal installPixelMemoryRefusal(PixelMemoryRefusal refusal);

// Once at start-up: blocks from 128 KB on are mapped for themselves and given
// back when freed. glibc would raise that size to the largest block freed (a
// whole file's bytes), so that later blocks below it, many of them on the
// pixel threads, stay in its heaps once freed: tens of megabytes beside a
// large picture.
void imageMemorySetUp();
