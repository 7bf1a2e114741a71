#pragma once
// Reading a whole file that the user named. Only a regular file is read (a
// link is followed first): a folder, a device, a pipe or a socket named like a
// picture or a document would otherwise block the program for good or feed it
// without end. The read stops at a cap, so a file cannot exhaust memory by
// growing while it is read. Built-in resources (":/x") are read as they are.
// A file may also be opened first and read later, in parts, on another thread.
// Memory for the bytes that cannot be had fails the read; it never throws.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

struct FileContents {
    QByteArray data;
    // Why nothing was read, as a sentence for the user ("It is a folder.");
    // empty when the whole file was read.
    QString failure;
    // The file was refused only for its size.
    bool tooLarge = false;
    // The memory for its bytes could not be had.
    bool outOfMemory = false;

    bool ok() const { return failure.isEmpty(); }
};

FileContents readFileContents(const QString& path, qint64 maxBytes);

// For a file that another reader opens by its name (the settings): why the
// path does not lead to a regular file, in the words readFileContents uses;
// empty when it does, or when nothing can be found there (so nothing can be
// opened there either). Opens nothing, so a pipe cannot block it.
QString notRegularFileReason(const QString& path);

// A file opened as readFileContents opens it, checked and measured, whose
// bytes are read later; by one thread at a time. The file stays open as long
// as the object.
class OpenedFile {
public:
    OpenedFile(const QString& path, qint64 maxBytes);
    ~OpenedFile();
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&& other) noexcept;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    // False when it did not open: each read then says why, as readFileContents would.
    bool ok() const { return failure_.isEmpty(); }
    // Its size when it was opened.
    qint64 size() const { return size_; }

    // How much room a read makes in data at first: for the bytes it reads,
    // or for the whole file where it is read on in parts, which would
    // otherwise be copied at each.
    enum class Room { ForTheRead, ForTheWholeFile };

    // data followed by the file's bytes from offset data.size() on, up to end
    // bytes in all or to the end of the file when end is negative; under the
    // cap as readFileContents reads, also when the file grew since it opened.
    FileContents readOn(QByteArray data, qint64 end = -1, Room room = Room::ForTheRead) const;

private:
    int descriptor_ = -1;
    QByteArray resource_;
    qint64 size_ = 0;
    qint64 maxBytes_ = 0;
    QString failure_;
    bool tooLarge_ = false;
};

// The seam through which tests make the memory for a file's bytes run out:
// while a refusal is installed, each room for bytes that it refuses, by its
// size, cannot be had, as where the system refuses it. Returns the refusal it
// replaces (none at first).
using FileMemoryRefusal = std::function<bool(qint64 bytes)>;
FileMemoryRefusal installFileMemoryRefusal(FileMemoryRefusal refusal);
