#include "platform/foundation/WriteFailure.h"

#include <QSaveFile>

namespace {

bool fail(WriteFailure* failure, WriteStage stage, const QString& reason)
{
    if (failure)
        *failure = {stage, reason};
    return false;
}

// A short write (a full disk, a size limit) returns what fitted without an
// error; writing the rest again fails at once and records the system's reason.
bool writeWhole(QSaveFile& file, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 put = file.write(bytes.constData() + written, bytes.size() - written);
        if (put <= 0)
            return false;
        written += put;
    }
    return true;
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, WriteFailure* failure)
{
    // Unbuffered, so that a full disk shows in the write rather than in the commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(failure, WriteStage::Create, file.errorString());
    if (!writeWhole(file, bytes))
        return fail(failure, WriteStage::Write, file.errorString());
    if (!file.commit())
        return fail(failure, WriteStage::Commit, file.errorString());
    if (failure)
        *failure = {};
    return true;
}

QString appendingReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, reason);
}
