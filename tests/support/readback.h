#pragma once
// Reading written files back with tools independent of our own code: libvips
// for pixels and resolution, exiftool for metadata. Tests skip when a tool is
// not installed (scripts/install-deps installs both).

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace testsupport {

struct ReadBack {
    // Straight (not premultiplied) Format_ARGB32, opaque where the file has no alpha.
    QImage image;
    int bands = 0;
    double dpiX = 0.0;
    double dpiY = 0.0;
};

bool haveTool(const QString& program);

// Runs a program with arguments; its standard output, or nullopt when it fails.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments);

// The file as vips reads it; loadOptions go in brackets after the name ("dpi=98").
std::optional<ReadBack> readWithVips(const QString& path, const QString& loadOptions = {});

// exiftool -j -n for the file: tag name (with its group, "IFD0:Orientation") to value.
QVariantMap exiftoolTags(const QString& path);

} // namespace testsupport
