/*
 * Reads a JPEG's marker structure from its bytes without decoding any pixels. The walk steps from
 * marker to marker by the stored lengths and leaves in end_ why it stopped. The segment search and
 * the scan count both run on it, the count going on through the coded bytes from where the walk
 * ended. The height patch needs only a segment's position and overwrites two bytes there.
 */
#include "platform/imageio/JpegSegments.h"

#include <cstring>

namespace {

constexpr unsigned char kMarker = 0xFF, kStartOfImage = 0xD8, kEndOfImage = 0xD9, kStartOfScan = 0xDA;

// Markers without a length: the temporary one and the restarts.
bool standsAlone(unsigned char marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

} // namespace

JpegSegmentWalk::JpegSegmentWalk(QByteArrayView file) : file_(file)
{
    // Fewer than two bytes are let through, so that next() can answer with the size it needs: an
    // empty file ends with end_ at 4.
    if (file.size() >= 2 && (uchar(file[0]) != kMarker || uchar(file[1]) != kStartOfImage)) {
        done_ = true;
        end_ = -1;
    }
}

std::optional<JpegSegment> JpegSegmentWalk::next()
{
    const auto byte = [this](qsizetype at) { return uchar(file_[at]); };
    const qsizetype size = file_.size();
    while (!done_) {
        while (at_ + 1 < size && byte(at_) == kMarker && byte(at_ + 1) == kMarker)
            ++at_; // fill bytes
        // Set ahead, so that each break below leaves the walk finished; only a lone marker or a
        // whole segment before the scan clears it again.
        done_ = true;
        if (at_ + 2 > size) {
            end_ = at_ + 2;
            break;
        }
        const unsigned char marker = byte(at_ + 1);
        // Anything libjpeg would skip or stop on is left to it.
        if (byte(at_) != kMarker || marker == 0x00 || marker == kStartOfImage || marker == kEndOfImage) {
            end_ = -1;
            break;
        }
        if (standsAlone(marker)) {
            at_ += 2;
            done_ = false;
            continue;
        }
        if (at_ + 4 > size) {
            end_ = at_ + 4;
            break;
        }
        // The length is big-endian and counts its own two bytes, so less than 2 is invalid; with
        // at_ at 2, the bytes 00 10 give 16 and an end of 20.
        const qsizetype length = qsizetype(byte(at_ + 2)) << 8 | byte(at_ + 3);
        if (length < 2) {
            end_ = -1;
            break;
        }
        const JpegSegment segment{marker, at_, at_ + 2 + length};
        if (segment.end > size) {
            end_ = segment.end;
            break;
        }
        at_ = segment.end;
        done_ = marker == kStartOfScan;
        end_ = done_ ? segment.end : 0;
        return segment;
    }
    return std::nullopt;
}

std::optional<JpegSegment> JpegFindSegment(QByteArrayView file, unsigned char marker)
{
    JpegSegmentWalk walk(file);
    while (const std::optional<JpegSegment> segment = walk.next())
        if (segment->marker == marker || segment->marker == kStartOfScan)
            return segment->marker == marker ? segment : std::nullopt;
    return std::nullopt;
}

int JpegScanCount(QByteArrayView file, int most)
{
    JpegSegmentWalk walk(file);
    while (walk.next()) {
    }
    qsizetype at = walk.end(); // in the first scan's coded bytes
    if (at <= 0 || at > file.size())
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    int scans = 1;
    // The search leaves out the last byte, so that the one after a found 0xFF can be read.
    while (scans <= most && at + 1 < file.size()) {
        const void* found = std::memchr(bytes + at, kMarker, std::size_t(file.size() - at - 1));
        if (!found)
            break;
        at = static_cast<const unsigned char*>(found) - bytes + 1;
        const unsigned char marker = bytes[at];
        // A stuffed zero, a fill byte before a marker or a restart: coded bytes go on.
        if (marker == 0x00 || marker == kMarker || standsAlone(marker))
            continue;
        if (marker == kEndOfImage || at + 3 > file.size())
            break;
        // A table or the next scan's header, which the coded bytes of that scan follow.
        scans += marker == kStartOfScan;
        // at stands on the marker's second byte: from 101, a length of 12 leads to 114, the first
        // byte past the segment.
        at += 1 + (qsizetype(bytes[at + 1]) << 8 | bytes[at + 2]);
    }
    return scans;
}

bool JpegSetFrameHeight(QByteArray& file, const JpegSegment& frame, int height)
{
    // Length, precision, then the height in two bytes.
    constexpr qsizetype kHeightAt = 5;
    if ((frame.marker != 0xC0 && frame.marker != 0xC1) || frame.start < 0 || frame.end - frame.start < kHeightAt + 2
        || frame.end > file.size() || height < 1 || height > 0xFFFF)
        return false;
    // Big-endian: 3000 is 0x0BB8, stored as 0B, then B8.
    file[frame.start + kHeightAt] = char(height >> 8);
    file[frame.start + kHeightAt + 1] = char(height & 0xFF);
    return true;
}
