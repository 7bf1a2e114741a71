#pragma once
// The top-level boxes of a JP2 file, for the few edits made after encoding:
// adding the resolution to the JP2 header box, and putting that header back
// after Exiv2 has rewritten it (it keeps only 'ihdr' and 'colr', dropping the
// channel definitions that mark alpha and the resolution).

#include <QByteArray>

#include <optional>

struct Jp2Box {
    qsizetype offset = 0;
    qsizetype length = 0;
};

// The first top-level box of the type; nullopt when absent or the file is malformed.
std::optional<Jp2Box> findJp2Box(const QByteArray& file, const char (&type)[5]);

// The file with a box appended inside its 'jp2h' box.
std::optional<QByteArray> appendToJp2Header(const QByteArray& file, const QByteArray& box);

// The file with its 'jp2h' box replaced by the one of another file.
std::optional<QByteArray> replaceJp2Header(const QByteArray& file, const QByteArray& headerSource);

// A 'res ' box holding a capture resolution in dots per inch.
QByteArray jp2ResolutionBox(double dpiX, double dpiY);
