#include "platform/imageio/JpegLibrary.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A decompression of the bytes with the watch on, as the decoder makes one.
struct Watched {
    jpeg_decompress_struct info;
    JpegErrors errors;
    JpegProgressWatch watch;

    Watched() { std::memset(&info, 0, sizeof info); }
    ~Watched() { jpeg_destroy_decompress(&info); }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
};

// Whether the output started, every scan taken in; the frame holds nothing
// to destroy, as the jump back skips destructors.
bool started(Watched& w, const QByteArray& data)
{
    w.info.err = JpegErrorsInstall(w.errors);
    if (setjmp(w.errors.jump))
        return false;
    jpeg_create_decompress(&w.info);
    jpeg_mem_src(&w.info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&w.info, TRUE);
    JpegProgressWatchInstall(w.info, w.watch);
    jpeg_start_decompress(&w.info);
    return true;
}

} // namespace

// A progressive file's scans are all taken in before its first row: the watch
// ends that at the scan past the most, or as soon as the read is stopped.
TEST(JpegProgressWatch, EndsTheScansPastTheMostOrOnceStopped)
{
    const struct {
        const char* name;
        const char* file;
        int stoppedFromQuestion; // 0: never
        bool started;
        bool tooManyScans;
        int fewestScans, mostScans; // taken in
    } cases[] = {
        {"as many as the most", "jpeg-100-scans.jpg", 0, true, false, 100, 100},
        {"one more", "jpeg-101-scans.jpg", 0, false, true, 101, 101},
        // The library asks at least once a scan.
        {"stopped", "jpeg-100-scans.jpg", 10, false, false, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watched w;
        int questions = 0;
        w.watch.mostScans = 100;
        w.watch.stopped = [&] { return c.stoppedFromQuestion > 0 && ++questions >= c.stoppedFromQuestion; };
        EXPECT_EQ(started(w, testsupport::fileContents(testsupport::fixturePath(QString::fromLatin1(c.file)))),
                  c.started);
        EXPECT_EQ(w.watch.tooManyScans, c.tooManyScans);
        EXPECT_GE(w.info.input_scan_number, c.fewestScans);
        EXPECT_LE(w.info.input_scan_number, c.mostScans);
    }
}
