#pragma once
// Reading a whole file that the user named. Only a regular file is read (a
// link is followed first): a folder, a device, a pipe or a socket named like a
// picture or a document would otherwise block the program for good or feed it
// without end. The read stops at a cap, so a file cannot exhaust memory by
// growing while it is read. Built-in resources (":/x") are read as they are.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct FileContents {
    QByteArray data;
    // Why nothing was read, as a sentence for the user ("It is a folder.");
    // empty when the whole file was read.
    QString failure;
    // The file was refused only for its size.
    bool tooLarge = false;

    bool ok() const { return failure.isEmpty(); }
};

FileContents readFileContents(const QString& path, qint64 maxBytes);

// For a file that another reader opens by its name (the settings): why the
// path does not lead to a regular file, in the words readFileContents uses;
// empty when it does, or when nothing can be found there (so nothing can be
// opened there either). Opens nothing, so a pipe cannot block it.
QString notRegularFileReason(const QString& path);
