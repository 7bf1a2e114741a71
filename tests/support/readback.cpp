/*
 * Runs the vips and exiftool command-line programs and turns their output into images, numbers and
 * tag maps. readWithVips asks for the header first, since the raw samples it then exports carry no
 * size or band count of their own. A tool that fails gives nullopt, or an empty map for the tags.
 */
#include "support/readback.h"

#include "support/testutils.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

bool haveTool(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Each program has two minutes; a timeout, a crash and a non-zero exit status all count as
    // failure.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

namespace {

// vipsheader -a: one "name: value" line per field.
QHash<QByteArray, QByteArray> headerFields(const QString& source)
{
    QHash<QByteArray, QByteArray> fields;
    const auto text = runTool("vipsheader", {"-a", source});
    if (!text)
        return fields;
    for (const QByteArray& line : text->split('\n')) {
        // Splits at the first colon only, so a value may contain colons itself.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return fields;
}

QImage imageFromBands(const QByteArray& raw, int width, int height, int bands)
{
    QImage image(width, height, QImage::Format_ARGB32);
    const auto* p = reinterpret_cast<const uchar*>(raw.constData());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, p += bands) {
            const bool colour = bands >= 3;
            // One band is grey, two are grey and alpha, three are colour, four are colour and
            // alpha. With two bands, the bytes 90, 128 become grey 90 at alpha 128.
            const int alpha = bands == 2 ? p[1] : bands == 4 ? p[3] : 255;
            line[x] = colour ? qRgba(p[0], p[1], p[2], alpha) : qRgba(p[0], p[0], p[0], alpha);
        }
    }
    return image;
}

} // namespace

std::optional<ReadBack> readWithVips(const QString& path, const QString& loadOptions)
{
    const QString source = loadOptions.isEmpty() ? path : path + "[" + loadOptions + "]";
    ReadBack result;
    const QHash<QByteArray, QByteArray> fields = headerFields(source);
    // A header that could not be read leaves width and height at 0, which ends in nullopt below.
    const int width = fields.value("width").toInt();
    const int height = fields.value("height").toInt();
    result.bands = fields.value("bands").toInt();
    // vips keeps resolution in pixels per millimetre.
    result.dpiX = fields.value("xres").toDouble() * 25.4;
    // For example, 10 pixels per millimetre become 254 dpi.
    result.dpiY = fields.value("yres").toDouble() * 25.4;
    Sandbox scratch;
    QString bytes = source;
    // Deeper samples (ImageMagick's loader gives 16 bits) are cut to their top byte.
    if (fields.value("format") != "uchar") {
        bytes = scratch.file("msb.v");
        if (!runTool("vips", {"msb", source, bytes}))
            return std::nullopt;
    }
    const QString raw = scratch.file("pixels.raw");
    if (width <= 0 || height <= 0 || !runTool("vips", {"rawsave", bytes, raw}))
        return std::nullopt;
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray samples = file.readAll();
    // imageFromBands reads without bounds checks, so the size must match exactly: 10 by 4 pixels
    // in 3 bands need 120 bytes.
    if (samples.size() != qsizetype(width) * height * result.bands)
        return std::nullopt;
    result.image = imageFromBands(samples, width, height, result.bands);
    return result;
}

QVariantMap exiftoolTags(const QString& path)
{
    const auto json = runTool("exiftool", {"-j", "-n", "-G1", "-a", path});
    if (!json)
        return {};
    // exiftool prints an array with one object per file; output that does not parse gives an empty
    // map.
    return QJsonDocument::fromJson(*json).array().first().toObject().toVariantMap();
}

} // namespace testsupport
