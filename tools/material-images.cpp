// Draws the bundled material images (lit spheres) into the folder given as the
// first argument. Run through scripts/make-material-images; the results are committed.

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Material {
    const char* name;
    QColor base;       // diffuse colour
    QColor highlight;  // specular colour
    double shininess;  // specular exponent
    double reflection; // 0 matte to 1 mirror-like: a horizon band reflected in the sphere
};

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// One lit sphere filling the square; the light comes from the upper left.
QImage sphere(const Material& m, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    const double lx = -0.45, ly = 0.55, lz = 0.70;
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    for (int row = 0; row < size; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < size; ++col) {
            const double x = (col + 0.5) / size * 2.0 - 1.0;
            const double y = 1.0 - (row + 0.5) / size * 2.0;
            const double r2 = std::min(1.0, x * x + y * y);
            const double z = std::sqrt(1.0 - r2);
            const double diffuse = clamp01((x * lx + y * ly + z * lz) / ll);
            // Half-vector of the light and a viewer on the z axis.
            const double hx = lx / ll, hy = ly / ll, hz = lz / ll + 1.0;
            const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
            const double specular = std::pow(clamp01((x * hx + y * hy + z * hz) / hl), m.shininess);
            // The reflected view ray's height decides sky (light) or ground (dark).
            const double ry = 2.0 * z * y;
            const double horizon = 0.5 + 0.5 * std::tanh(ry * 6.0);
            double channel[3];
            const double base[3] = {m.base.redF(), m.base.greenF(), m.base.blueF()};
            const double high[3] = {m.highlight.redF(), m.highlight.greenF(), m.highlight.blueF()};
            for (int c = 0; c < 3; ++c) {
                const double lit = base[c] * (0.18 + 0.82 * diffuse);
                const double mirrored = base[c] * (0.25 + 0.9 * horizon);
                channel[c] = clamp01((1.0 - m.reflection) * lit + m.reflection * mirrored + high[c] * specular);
            }
            line[col] =
                qRgb(int(channel[0] * 255.0 + 0.5), int(channel[1] * 255.0 + 0.5), int(channel[2] * 255.0 + 0.5));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: material-images FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const Material materials[] = {
        {"Metallic", QColor(168, 172, 180), QColor(255, 255, 255), 60.0, 0.7},
        {"Gold", QColor(212, 166, 60), QColor(255, 240, 190), 40.0, 0.6},
        {"Copper", QColor(184, 104, 64), QColor(255, 210, 180), 30.0, 0.5},
        {"Plastic", QColor(40, 90, 170), QColor(255, 255, 255), 90.0, 0.0},
        {"Chalk", QColor(225, 222, 214), QColor(0, 0, 0), 1.0, 0.0},
    };
    for (const Material& m : materials) {
        const QString path = folder.filePath(QString::fromLatin1(m.name) + QStringLiteral(".png"));
        if (!sphere(m, 128).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
