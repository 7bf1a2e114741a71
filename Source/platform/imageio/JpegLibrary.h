#pragma once
// What the JPEG decoder and encoder share on libjpeg-turbo: errors that return
// instead of exiting, and the colour space that matches our 32-bit pixels.
//
// libjpeg reports a fatal error by calling error_exit, which must not return.
// Ours jumps back to the setjmp of the step that called the library, so each
// step is a small function whose frame holds no object with a destructor.

#include <QtGlobal>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <functional>
#include <jpeglib.h>

// Format_RGB32 is one 32-bit word 0xffRRGGBB in host order: B, G, R, X in
// memory on a little-endian host, X, R, G, B on a big-endian one.
// libjpeg fills the X byte with 0xff when decoding and ignores it when encoding.
constexpr J_COLOR_SPACE kJpegRgb32ColorSpace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Hooks `errors` to the library: fatal errors longjmp to errors.jump; warnings
// about damaged data are not printed (the reader goes on as Qt's does).
jpeg_error_mgr* JpegErrorsInstall(JpegErrors& errors);

// Ends a decompression part-way, through the jump of its errors, once it takes in
// more than mostScans scans or once stopped() says so. The library asks
// before each row of units it takes in (all the scans of a progressive file
// are taken in when its output starts) and before each call for rows.
struct JpegProgressWatch {
    jpeg_progress_mgr manager;
    int mostScans = 0;
    std::function<bool()> stopped;
    // Why the watch ended it.
    bool tooManyScans = false;
};

// Hooks `watch` to the library (its client data), which must report to
// errors through JpegErrorsInstall.
void JpegProgressWatchInstall(jpeg_decompress_struct& info, JpegProgressWatch& watch);
