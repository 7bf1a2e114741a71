// Draws the application's built-in images into the folder given as the first
// argument. Run through scripts/make-resource-images; the results are committed.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace {

// Sizes are in pixels and not points, so the drawings do not depend on the screen's resolution.
QFont sans(int pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("Nimbus Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QImage transparent(int width, int height)
{
    // A new QImage has undefined pixels, so the fill is needed before anything is drawn over it.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The word mark "qo/r" over "luma vista", in dark grey on a clear ground.
QImage qorLogo()
{
    QImage image = transparent(640, 320);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 44));
    p.setFont(sans(200, QFont::Bold));
    // The two lines meet at y = 230: this one is aligned to the bottom of its rectangle, the next
    // to the top of its own.
    p.drawText(QRect(0, 0, 640, 230), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("qo/r"));
    p.setFont(sans(64, QFont::Normal));
    p.drawText(QRect(0, 230, 640, 80), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("luma vista"));
    return image;
}

// A yellow triangle with an exclamation mark.
QImage warningSign()
{
    QImage image = transparent(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(24, 3);
    triangle.lineTo(45, 43);
    triangle.lineTo(3, 43);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(90, 70, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 204, 0));
    p.drawPath(triangle);
    // The outline is for the triangle only; with the pen left on, the mark would get a brown
    // border.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    // Bar and dot are both 5 wide from 21.5, so their middle is 24, right below the triangle's
    // tip. The bar ends at 31 and the dot begins at 34.
    p.drawRoundedRect(QRectF(21.5, 15, 5, 16), 2.5, 2.5);
    p.drawEllipse(QRectF(21.5, 34, 5, 5));
    return image;
}

// An empty histogram frame saying that there is nothing to show yet.
QImage noData()
{
    QImage image(256, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(64, 64, 64));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(96, 96, 96));
    // Seven lines, at 32 to 224, divide the width into eight equal columns; the edges get none.
    for (int x = 32; x < 256; x += 32)
        p.drawLine(x, 0, x, 127);
    p.setPen(QColor(200, 200, 200));
    p.setFont(sans(22, QFont::Normal));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("no data"));
    return image;
}

// A round sample badge with partial transparency, to be replaced by the user's own logo.
QImage sampleLogo()
{
    QImage image = transparent(256, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The centre lies up and left of the badge's own, (128, 128), which makes it look lit from
    // there.
    QRadialGradient fill(QPointF(100, 90), 170);
    fill.setColorAt(0, QColor(255, 255, 255, 230));
    fill.setColorAt(1, QColor(150, 160, 175, 200));
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255, 240), 8));
    // The pen is 8 wide and reaches 4 beyond the ellipse on each side, so the ring covers 8 to 248
    // and is not cut off by the image.
    p.drawEllipse(QRectF(12, 12, 232, 232));
    p.setPen(QColor(40, 40, 44, 230));
    p.setFont(sans(58, QFont::Bold));
    p.drawText(QRect(0, 70, 256, 70), Qt::AlignCenter, QStringLiteral("qo/r"));
    p.setFont(sans(30, QFont::Normal));
    p.drawText(QRect(0, 140, 256, 40), Qt::AlignCenter, QStringLiteral("your logo"));
    return image;
}

// A smooth grey relief: a few soft waves and bumps, mid-grey on average, as a
// displacement map needs.
QImage displaceMask()
{
    const int size = 512;
    QImage image(size, size, QImage::Format_Grayscale8);
    const double pi = 3.14159265358979323846;
    for (int y = 0; y < size; ++y) {
        // Rows are fetched one by one because QImage fixes where each begins, and writing goes
        // straight to the bytes, one per pixel.
        uchar* row = image.scanLine(y);
        for (int x = 0; x < size; ++x) {
            // Position as a fraction of the side, from 0 up to just below 1, so the shape does not
            // depend on the size. The three waves together stay within 0.35 + 0.25 + 0.2 = 0.8
            // either way.
            const double u = double(x) / size;
            const double v = double(y) / size;
            double h = 0.35 * std::sin(2 * pi * (2 * u + 0.5 * v)) + 0.25 * std::sin(2 * pi * (3 * v - u))
                       + 0.2 * std::cos(2 * pi * (5 * u + 4 * v));
            // Centre and radius of each bump, as fractions of the side.
            for (const auto& [cx, cy, r] : {std::tuple{0.3, 0.35, 0.12}, {0.7, 0.6, 0.16}, {0.5, 0.85, 0.09}}) {
                const double d2 = (u - cx) * (u - cx) + (v - cy) * (v - cy);
                // A bump adds 0.6 at its centre and fades out with distance, while the 0.2 comes
                // off everywhere: the net effect of one bump is +0.4 in its middle and −0.2 far
                // away.
                h += 0.6 * std::exp(-d2 / (2 * r * r)) - 0.2;
            }
            // A height of 0 gives 127.5, rounded to 128, and a height of 1 gives 217.5, rounded to
            // 218. Heights beyond about ±1.42 leave the range of a byte and are held at 0 or 255,
            // as the cast would otherwise wrap them round.
            row[x] = uchar(std::lround(std::clamp(127.5 + 90 * h, 0.0, 255.0)));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before the first image is drawn, since text painting uses Qt's font system.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The first part becomes the file name, spaces and capitals included. The whole set is drawn
    // here, before the first file is written.
    const std::pair<const char*, QImage> images[] = {{"qor logo full", qorLogo()},
                                                     {"warning-1", warningSign()},
                                                     {"nodata", noData()},
                                                     {"samplelogo", sampleLogo()},
                                                     {"QOR DISPLACE MASK", displaceMask()}};
    for (const auto& [name, image] : images) {
        const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        // save() does not create the folder, so it has to exist. The first failure ends the run
        // with status 1 and leaves the files already written.
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
