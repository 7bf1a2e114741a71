/*
 * Compresses rows of bytes into one zlib stream, with bands of rows deflated in parallel tasks.
 * The rows are cut into bands, and each task fetches a band's rows through the request's callback,
 * along with the rows just before them as dictionary, so matches can reach back across the cut.
 * Finished bands go through one shared, locked object that passes them to the caller's callback in
 * row order and joins their checksums. The zlib header is put before the first band ahead of the
 * tasks, and the checksum trailer follows the last.
 */
#include "platform/imageio/DeflateBands.h"

#include "platform/quartz/PixelRows.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace {

constexpr qsizetype kBandBytes = qsizetype(2) << 20;
constexpr qsizetype kWindowBytes = 32768;

struct Band {
    qsizetype first = 0;
    qsizetype count = 0;
    QByteArray out;
    uLong adler = 0;
    bool ok = false;
};

class Deflater {
public:
    // Negative window bits give raw deflate data without header or checksum, so that the bands can
    // be joined into one stream.
    Deflater(int level, int strategy) { ok_ = deflateInit2(&z_, level, Z_DEFLATED, -MAX_WBITS, 8, strategy) == Z_OK; }
    ~Deflater()
    {
        if (ok_)
            deflateEnd(&z_);
    }
    // zlib's inner state points back at its z_stream, so a copied or moved one would be unusable.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Appends the raw deflate data of `input` to `out`, after `dictionary`.
    bool run(const uchar* dictionary, qsizetype dictionaryBytes, const uchar* input, qsizetype inputBytes, bool last,
             QByteArray& out)
    {
        if (!ok_ || (dictionaryBytes > 0 && deflateSetDictionary(&z_, dictionary, uInt(dictionaryBytes)) != Z_OK))
            return false;
        const qsizetype start = out.size();
        out.resize(start + qsizetype(deflateBound(&z_, uLong(inputBytes))) + 16);
        z_.next_in = const_cast<uchar*>(input);
        z_.avail_in = uInt(inputBytes);
        z_.next_out = reinterpret_cast<uchar*>(out.data()) + start;
        z_.avail_out = uInt(out.size() - start);
        // A sync flush ends the band on a byte boundary without marking the stream's end, so the
        // next band can simply follow; only the last band closes the stream.
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            const int status = deflate(&z_, flush);
            if (status == Z_STREAM_ERROR)
                return false;
            // Before the last band, input used up is not enough: a full output buffer may mean
            // flushed bytes are still pending.
            if (last ? status == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out != 0))
                break;
            if (z_.avail_out == 0) {
                const qsizetype used = out.size();
                out.resize(used + 65536);
                // Growing may move the array, so the write position is taken anew.
                z_.next_out = reinterpret_cast<uchar*>(out.data()) + used;
                z_.avail_out = 65536;
            }
        }
        out.truncate(reinterpret_cast<char*>(z_.next_out) - out.constData());
        return true;
    }

private:
    z_stream z_{};
    bool ok_ = false;
};

// The two header bytes zlib itself writes for a 32 KB window at this level.
QByteArray zlibHeader(int level, int strategy)
{
    // Level 6 gives 0x7800 with flags 2, so 0x7880; that leaves 3 modulo 31, and adding 28 makes
    // 0x789C, a multiple of 31 as zlib requires.
    const int levelFlags = strategy >= Z_HUFFMAN_ONLY || level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    int header = ((Z_DEFLATED + ((MAX_WBITS - 8) << 4)) << 8) | (levelFlags << 6);
    header += 31 - header % 31;
    const char bytes[] = {char(header >> 8), char(header & 0xFF)};
    return QByteArray(bytes, 2);
}

void deflateBand(const DeflateRowsRequest& request, Band& band, bool last, std::unique_ptr<uchar[]>& buffer,
                 qsizetype& capacity)
{
    // Whole rows covering the window, rounded up: rows of 10000 bytes need 4, of which the last
    // 32768 bytes serve as dictionary. The first band has none before it.
    const qsizetype dictionaryRows = std::min(band.first, (kWindowBytes + request.rowBytes - 1) / request.rowBytes);
    const qsizetype dictionaryBytes = dictionaryRows * request.rowBytes;
    const qsizetype bytes = band.count * request.rowBytes;
    if (dictionaryBytes + bytes > capacity) {
        capacity = dictionaryBytes + bytes;
        buffer = std::make_unique_for_overwrite<uchar[]>(std::size_t(capacity));
    }
    if (dictionaryRows + band.count > 0)
        request.rows(band.first - dictionaryRows, dictionaryRows + band.count, buffer.get());
    const qsizetype window = std::min(dictionaryBytes, kWindowBytes);
    const uchar* input = buffer.get() + dictionaryBytes;
    Deflater deflater(request.level, request.strategy);
    band.ok = deflater.run(input - window, window, input, bytes, last, band.out);
    band.adler = adler32_z(adler32(0, nullptr, 0), input, std::size_t(bytes));
}

std::vector<Band> cutIntoBands(const DeflateRowsRequest& request)
{
    const qsizetype perBand = request.rowsPerBand > 0
                                  ? request.rowsPerBand
                                  : std::max<qsizetype>(1, kBandBytes / std::max<qsizetype>(request.rowBytes, 1));
    std::vector<Band> bands;
    // With no rows there is still one empty band, as the header, final block and trailer need one
    // to carry them. The last band may be short: 1500 rows at 699 a band give 699, 699 and 102.
    for (qsizetype first = 0; first < request.rowCount || bands.empty(); first += perBand)
        bands.push_back(Band{first, std::clamp<qsizetype>(request.rowCount - first, 0, perBand), {}, 0, false});
    return bands;
}

// Hands finished bands on in order: a task that ends a band before the ones
// ahead of it leaves it for the task that ends the last of those.
class InOrder {
public:
    InOrder(std::vector<Band>& bands, qsizetype rowBytes, const std::function<bool(QByteArray)>& piece)
        : bands_(bands), rowBytes_(rowBytes), piece_(piece), done_(bands.size(), false)
    {}

    void finished(std::size_t index)
    {
        const std::lock_guard lock(mutex_);
        done_[index] = true;
        for (; next_ < bands_.size() && done_[next_] && !failed_; ++next_) {
            Band& band = bands_[next_];
            // Combining needs the length of the uncompressed band, not of its output.
            adler_ = adler32_combine(adler_, band.adler, z_off_t(band.count * rowBytes_));
            if (next_ + 1 == bands_.size()) {
                const char trailer[] = {char(adler_ >> 24), char(adler_ >> 16), char(adler_ >> 8), char(adler_)};
                band.out.append(trailer, 4);
            }
            // The callback runs under the lock, so pieces arrive one at a time; a false from it
            // stops the handing on.
            failed_ = !band.ok || !piece_(std::exchange(band.out, QByteArray()));
        }
    }

    bool failed() const
    {
        const std::lock_guard lock(mutex_);
        return failed_;
    }

    // A failure at the last band also moves next_ to the end, so the count alone would not tell
    // it.
    bool allHandedOn() const { return !failed() && next_ == bands_.size(); }

private:
    std::vector<Band>& bands_;
    qsizetype rowBytes_;
    const std::function<bool(QByteArray)>& piece_;
    mutable std::mutex mutex_;
    std::vector<bool> done_;
    std::size_t next_ = 0;
    uLong adler_ = adler32(0, nullptr, 0);
    bool failed_ = false;
};

void runOnAllCores(std::vector<Band>& bands, const DeflateRowsRequest& request, InOrder& handOn)
{
    // Each task takes bands until none is left, reusing a buffer of its own.
    std::atomic<std::size_t> next{0};
    forEachPixelTask(std::min<std::size_t>(std::size_t(pixelLoopThreads()), bands.size()), [&](std::size_t) {
        std::unique_ptr<uchar[]> buffer;
        qsizetype capacity = 0;
        // Bands are claimed in rising order, each by one task; after a failure no further band is
        // begun.
        for (std::size_t i = next++; i < bands.size() && !handOn.failed(); i = next++) {
            deflateBand(request, bands[i], i + 1 == bands.size(), buffer, capacity);
            handOn.finished(i);
        }
    });
}

} // namespace

// The request's rows callback may be called from several tasks at once. On false, some pieces may
// already have been handed on, so the caller must drop them.
bool deflateRowBands(const DeflateRowsRequest& request, const std::function<bool(QByteArray piece)>& piece)
{
    if (request.rowCount < 0 || request.rowBytes < 0 || (request.rowCount > 0 && !request.rows))
        return false;
    std::vector<Band> bands = cutIntoBands(request);
    bands.front().out = zlibHeader(request.level, request.strategy);
    InOrder handOn(bands, request.rowBytes, piece);
    runOnAllCores(bands, request, handOn);
    return handOn.allHandedOn();
}
