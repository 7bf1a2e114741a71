/*
 * Both forms of writeFileAtomically go through one QSaveFile: the one for bytes hands writeWhole
 * to the other as its callback. A failing step returns through fail, which records the stage and
 * reason if the caller asked for them. Returning before commit leaves the target untouched, as
 * QSaveFile then discards its temporary file.
 */
#include "platform/core/WriteFailure.h"

#include <QSaveFile>

namespace {

bool fail(WriteFailure* failure, WriteStage stage, const QString& reason)
{
    if (failure)
        *failure = {stage, reason};
    return false;
}

} // namespace

bool writeWhole(QIODevice& device, const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const qint64 put = device.write(data + written, size - written);
        // Zero ends the loop too, or a device that takes nothing would keep it running forever.
        if (put <= 0)
            return false;
        written += put;
    }
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, WriteFailure* failure)
{
    return writeFileAtomically(
        path, [&bytes](QIODevice& file) { return writeWhole(file, bytes.constData(), bytes.size()); }, failure);
}

bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice& file)>& write, WriteFailure* failure)
{
    // Unbuffered, so that a full disk shows in the write rather than in the commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(failure, WriteStage::Create, file.errorString());
    if (!write(file)) {
        if (file.error() == QFileDevice::NoError)
            return fail(failure, WriteStage::Encode, QString());
        return fail(failure, WriteStage::Write, file.errorString());
    }
    if (!file.commit())
        return fail(failure, WriteStage::Commit, file.errorString());
    // Clears what an earlier failed call left in a reused record.
    if (failure)
        *failure = {};
    return true;
}

QString appendingReason(const QString& text, const QString& reason)
{
    // Both places are filled in one pass, so a "%2" within text stays as it is.
    return reason.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, reason);
}
