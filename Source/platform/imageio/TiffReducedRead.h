#pragma once
// A TIFF picture read small through libtiff, for showing while the whole one
// decodes: an embedded reduced image of the same picture when the file holds
// one large enough, else every so many rows and columns of the picture, read
// only where the rest can be skipped: uncompressed grey or RGB rows straight
// from the data, other rows through libtiff where strips are shorter than the
// step. Pixels as stored, not turned; the embedded colour profile is set on
// the image.

#include <QByteArray>
#include <QImage>
#include <QSize>

// Null when no such read covers atLeast for less than the whole picture costs.
QImage readTiffReduced(const QByteArray& data, QSize atLeast);
