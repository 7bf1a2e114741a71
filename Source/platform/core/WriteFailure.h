#pragma once
// Why a write failed: the stage it stopped at and the reason in the system's
// words ("No space left on device", "Permission denied"), so that an alert can
// name what the user can fix. Writers keep their bool results; this is what
// the caller asks for afterwards.

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

enum class WriteStage {
    None,     // nothing failed
    Prepare,  // nothing to write: no destination for the type, no image, or written before
    Encode,   // the encoder (or the document's archiver) could not make the bytes
    Metadata, // the metadata step failed
    Create,   // the temporary file could not be made beside the target
    Write,    // the bytes did not all reach the file
    Commit,   // the finished file could not replace the target
};

struct WriteFailure {
    WriteStage stage = WriteStage::None;
    QString reason;

    bool failed() const { return stage != WriteStage::None; }
    friend bool operator==(const WriteFailure&, const WriteFailure&) = default;
};

// Writes the bytes to a temporary file beside the path and renames it over the
// path only when all were written; otherwise any old file stays as it was and
// the failure (when asked for) says at which stage and why.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, WriteFailure* failure = nullptr);

// The same for a file made as it is written: `write` puts it into the
// temporary file (it may seek) and says whether it made it whole. When it
// fails and the file reports no error, the failure is WriteStage::Encode
// without a reason.
bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice& file)>& write,
                         WriteFailure* failure = nullptr);

// Writes all the bytes, or false with the device's error: a short write (a
// full disk, a size limit) is tried again, which then fails with the reason.
bool writeWhole(QIODevice& device, const char* data, qint64 size);

// The text as specified, then the reason in brackets; the text alone without one.
QString appendingReason(const QString& text, const QString& reason);
