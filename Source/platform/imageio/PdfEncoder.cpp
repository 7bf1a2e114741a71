/*
 * Builds the whole PDF in memory as a fixed set of numbered objects followed by a cross-reference
 * table. encodePdf prepares the pixels, splits them into colour and alpha samples, and hands each
 * object to PdfFile, which notes the byte offset where it starts. finished turns those offsets
 * into the table, so it has to come after the last object. The references inside the object bodies
 * are typed as literal numbers that must agree with the Object enum.
 */
#include "platform/imageio/PdfEncoder.h"

#include <QList>

namespace {

// The object numbers of the file, in the order they are written.
enum Object { Catalog = 1, Pages, Page, Contents, Info, Picture, SoftMask };

QByteArray number(double value) { return QByteArray::number(value, 'f', 4); }

QByteArray deflated(const QByteArray& raw)
{
    // qCompress puts a 4-byte length before the zlib stream that FlateDecode reads.
    return qCompress(raw).sliced(4);
}

// Backslashes go before brackets and backslashes, which would otherwise end or alter the PDF
// string: a(b) becomes (a\(b\)). Characters outside Latin-1 are lost in toLatin1.
QByteArray literalString(const QString& text)
{
    QByteArray escaped;
    for (const char c : text.toLatin1()) {
        if (c == '(' || c == ')' || c == '\\')
            escaped.append('\\');
        escaped.append(c);
    }
    return "(" + escaped + ")";
}

// The colour samples, and the alpha samples when the prepared pixels have alpha.
std::pair<QByteArray, QByteArray> samples(const QImage& pixels, bool alpha)
{
    // Only width bytes of each scan line are taken, because QImage pads lines to a multiple of 4:
    // a grey row of 5 pixels occupies 8 bytes.
    if (pixels.format() == QImage::Format_Grayscale8) {
        QByteArray grey;
        grey.reserve(qsizetype(pixels.width()) * pixels.height());
        for (int y = 0; y < pixels.height(); ++y)
            grey.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width());
        return {grey, {}};
    }
    QByteArray colour(qsizetype(pixels.width()) * pixels.height() * 3, Qt::Uninitialized);
    QByteArray mask(alpha ? qsizetype(pixels.width()) * pixels.height() : 0, Qt::Uninitialized);
    char* c = colour.data();
    char* m = mask.data();
    for (int y = 0; y < pixels.height(); ++y) {
        // Every format other than 8-bit grey is read as 32-bit QRgb here, so encoderPixels must
        // deliver one of the two.
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            *c++ = static_cast<char>(qRed(line[x]));
            *c++ = static_cast<char>(qGreen(line[x]));
            *c++ = static_cast<char>(qBlue(line[x]));
            if (alpha)
                *m++ = static_cast<char>(qAlpha(line[x]));
        }
    }
    return {colour, mask};
}

class PdfFile {
public:
    PdfFile() { bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

    // Ids start at 1 and index offsets_ directly. An id left out below the highest one would stay
    // in the table with offset 0, so the ids written must have no gaps.
    void object(int id, const QByteArray& body)
    {
        offsets_.resize(std::max<qsizetype>(offsets_.size(), id));
        offsets_[id - 1] = bytes_.size();
        bytes_ += QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n";
    }

    void stream(int id, const QByteArray& dictionary, const QByteArray& data)
    {
        object(id, "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
                       + "\nendstream");
    }

    QByteArray finished()
    {
        // Taken before the table is appended, since startxref must point at its first byte. Each
        // entry is exactly 20 bytes, hence the ten padded digits and the space before the line
        // break. Size counts the free entry 0 as well: 7 without a soft mask, 8 with one.
        const qsizetype xref = bytes_.size();
        bytes_ += "xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        for (const qsizetype offset : offsets_)
            bytes_ += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        bytes_ += "trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root 1 0 R /Info "
                  + QByteArray::number(Info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return bytes_;
    }

private:
    QByteArray bytes_;
    QList<qsizetype> offsets_;
};

QByteArray imageDictionary(const QImage& pixels, const QByteArray& colourSpace)
{
    return "/Type /XObject /Subtype /Image /Width " + QByteArray::number(pixels.width()) + " /Height "
           + QByteArray::number(pixels.height()) + " /ColorSpace " + colourSpace
           + " /BitsPerComponent 8 /Filter /FlateDecode";
}

} // namespace

EncodedBytes encodePdf(const EncodeRequest& request, const QString& creator)
{
    const bool alpha = writesAlpha(request);
    const QImage pixels = encoderPixels(request.image, alpha);
    // PDF units are 1/72 inch: 1000 pixels at 300 dpi give 240.0000.
    const QByteArray width = number(pixels.width() * 72.0 / request.dpiX);
    const QByteArray height = number(pixels.height() * 72.0 / request.dpiY);
    const auto [colour, mask] = samples(pixels, alpha);
    const bool grey = pixels.format() == QImage::Format_Grayscale8;

    PdfFile pdf;
    pdf.object(Catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(Pages, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(Page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + " " + height
                         + "] /Resources << /XObject << /Im0 6 0 R >> >> /Contents 4 0 R >>");
    // An image is drawn into the unit square, so the matrix stretches that square over the page.
    pdf.stream(Contents, "", "q " + width + " 0 0 " + height + " 0 0 cm /Im0 Do Q");
    pdf.object(Info, "<< /Creator " + literalString(creator) + " /Producer " + literalString(creator) + " >>");
    pdf.stream(Picture, imageDictionary(pixels, grey ? "/DeviceGray" : "/DeviceRGB") + (alpha ? " /SMask 7 0 R" : ""),
               deflated(colour));
    if (alpha)
        pdf.stream(SoftMask, imageDictionary(pixels, "/DeviceGray"), deflated(mask));
    return pdf.finished();
}
