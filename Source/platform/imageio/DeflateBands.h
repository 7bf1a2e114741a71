#pragma once
// One zlib stream of rows, compressed on all cores. The rows are cut into bands
// of a fixed size; each band is deflated on its own with the 32 KB before it as
// dictionary and ends on a byte boundary, so the bands join into one valid
// stream about as small as a serial one. The bytes depend on the band size
// only, never on the number of cores.

#include <QByteArray>

#include <functional>

struct DeflateRowsRequest {
    qsizetype rowCount = 0;
    qsizetype rowBytes = 0;
    // Writes rows [first, first + count) to `out`; called from several threads
    // at once, and for some rows more than once (the dictionaries), so it must
    // give the same bytes every time.
    std::function<void(qsizetype first, qsizetype count, uchar* out)> rows;
    int level = 4;
    int strategy = 0; // a zlib strategy (Z_DEFAULT_STRATEGY is 0)
    // Rows per band; 0 chooses about two megabytes per band.
    qsizetype rowsPerBand = 0;
};

// The zlib stream (header, deflate data, Adler-32) in pieces, one per band,
// handed to `piece` one at a time and in order as the bands are done, so that
// they need not all be held at once. `piece` runs on one thread at a time,
// though not always the same one. False when zlib fails or `piece` returns
// false; no piece follows.
bool deflateRowBands(const DeflateRowsRequest& request, const std::function<bool(QByteArray piece)>& piece);
