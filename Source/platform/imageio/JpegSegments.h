#pragma once
// The segments of a JPEG file before its pixels, walked as libjpeg reads
// them, the picture height its frame holds and the number of its scans. The decoder, the split of
// its scan and the encoder's joined strips all take them from here.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

struct JpegSegment {
    unsigned char marker = 0;
    qsizetype start = 0; // at the 0xFF of its marker
    qsizetype end = 0;   // past its last byte
};

// From the first segment after the start-of-image marker up to and with the
// first scan's header, skipping fill bytes and the markers that stand alone.
class JpegSegmentWalk {
public:
    explicit JpegSegmentWalk(QByteArrayView file);

    // The next segment, whole within the bytes; none after the scan's header
    // or where the bytes end or hold no segment: end() then says which.
    std::optional<JpegSegment> next();
    // Past the scan's header once walked to it; past the bytes, the count that
    // would tell, where they end first; -1 where they are no JPEG libjpeg reads
    // without skipping.
    qsizetype end() const { return end_; }

private:
    QByteArrayView file_;
    qsizetype at_ = 2;
    qsizetype end_ = 0;
    bool done_ = false;
};

// The start of the first segment with that marker before the scan's, or the
// scan's header itself; none where the walk ends first.
std::optional<JpegSegment> JpegFindSegment(QByteArrayView file, unsigned char marker);

// The number of scans in the file as libjpeg would take them in, counting no
// further than most + 1; 0 where the walk ends before the first. A pass over
// the bytes, which costs far less than decoding them.
int JpegScanCount(QByteArrayView file, int most);

// Writes the height into the frame segment at frame; false where that is no
// baseline or extended frame within the bytes, or the height does not fit.
bool JpegSetFrameHeight(QByteArray& file, const JpegSegment& frame, int height);
