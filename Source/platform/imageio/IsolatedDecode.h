#pragma once
// The decodes by libraries that cannot stop part-way and that small hostile
// files keep busy for minutes or gigabytes: a PDF document's first page
// (poppler) and a JPEG 2000 picture (OpenJPEG). The program runs them in a
// process of its own (DecoderProcess.h), which it can kill; this is the one
// decoding function that process calls, and the fuzz targets in-process.

#include "platform/quartz/CGImage.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <optional>

class CGPDFPage;

enum class IsolatedDecodeKind : quint8 {
    PdfPage, // the first page of a PDF document, without properties
    Picture, // the first image of a picture file, with its properties
};

struct IsolatedDecodeRequest {
    IsolatedDecodeKind kind = IsolatedDecodeKind::Picture;
    // The file, which the decode opens itself (a regular file only), or,
    // where there is no path, the bytes themselves (a pasted PDF).
    QString path;
    QByteArray bytes;
    // A display-size picture first, where the road has a cheap one and the
    // picture is larger than this display (pixels); empty for none.
    QSize display;
};

// What a decode learned of the picture before its pixels: its full size, its
// properties, and for a PDF page whose side is cut to the largest drawn, the
// page's size before the cut.
struct IsolatedDecodeLearned {
    QSize size;
    QVariantMap properties;
    std::optional<QSize> uncutPage;
};

// What a decode gives, on the decoding thread, in this order: what it learned
// of the picture, maybe a display-size picture, then the picture or why not.
class IsolatedDecodeSink {
public:
    virtual ~IsolatedDecodeSink() = default;
    virtual void learned(const IsolatedDecodeLearned& learned) = 0;
    // False to end the decode there.
    virtual bool previewed(CGImageRef preview) = 0;
    // A null picture with the reason for the user.
    virtual void finished(CGImageRef picture, const QString& failure) = 0;
};

// Runs the whole decode of the request into the sink. Once *stop is set a
// draw that can end part-way does so.
void decodeIsolated(const IsolatedDecodeRequest& request, IsolatedDecodeSink& sink,
                    const std::atomic<bool>* stop = nullptr);

// True when data starts like a picture whose decoder belongs in a process of
// its own (JPEG 2000).
bool pictureNeedsIsolatedDecode(const QByteArray& head);
// The same for the regular file at path, from its first bytes; false for
// anything else, which the reader that takes it then explains.
bool pictureFileNeedsIsolatedDecode(const QString& path);
// Why the file at path is not one the decode can read (it is missing, a folder,
// a pipe), as a sentence for the user; empty when it opens.
QString isolatedDecodeFileFailure(const QString& path);

// Why a PDF page gives no picture when its bitmap cannot be made.
QString pdfPageNotDrawn();

// The largest side a PDF page is drawn at, in pixels at one per point.
constexpr int kPdfPageMostSide = 12000;
// The picture size of a page at one pixel per point, with a side above the
// largest cut to it (the other in proportion).
QSize pdfPagePixels(const std::shared_ptr<CGPDFPage>& page);
// The page's size at one pixel per point before any cut.
QSize pdfPageUncutPixels(const std::shared_ptr<CGPDFPage>& page);
// The scale at which a page picture of that many pixels is first drawn to fit
// the display, where it is larger than the display both ways; none where it
// fits, as it is then drawn whole at once.
std::optional<double> pdfPageDisplayScale(QSize pixels, QSize display);
