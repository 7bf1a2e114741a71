// Keeps a rework of the effects engine honest: renders every registered effect
// type at its defaults and at its slider extremes, and every built-in filter at
// its defaults, on generated pictures, and writes each result as a PNG or
// compares it with a folder written before.
//
//   build/bench/bench_effect_drift write FOLDER
//   build/bench/bench_effect_drift compare FOLDER [--tolerance 1]
//
// compare prints one line per case whose largest channel difference is above
// the tolerance, with how many pixels go beyond it, then a summary; it exits
// with 1 when any case of the opaque pictures drifted.

#include "effects/kernels/coreImageKernel.h"
#include "effects/stack/FxRegistry.h"
#include "platform/quartz/CGContext.h"

#include "benchedFilters.h"
#include "effectImages.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Smooth ramps, hard-edged shapes and a fine checker, so that blurs, edges and
// distortions all have something to work on.
QImage picture(int w, int h, bool translucent)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = x * 255 / std::max(1, w - 1), g = y * 255 / std::max(1, h - 1);
            int b = int(127.5 + 127.5 * std::sin(x * 0.11 + y * 0.07));
            if ((x - w / 3) * (x - w / 3) + (y - h / 2) * (y - h / 2) < h * h / 16)
                r = 250, g = 240, b = 20;
            if (x > 2 * w / 3 && y > h / 4 && y < h / 2)
                r = g = b = ((x / 3 + y / 3) % 2) ? 10 : 230;
            const int a = translucent ? 40 + (x * 215) / std::max(1, w - 1) : 255;
            image.setPixel(x, y, qRgba(r * a / 255, g * a / 255, b * a / 255, a));
        }
    return image;
}

struct Case {
    QString name;
    std::function<void(CGContext*)> apply;
};

QList<float> slidersOf(const TFxGeneric& fx) { return {fx.s1, fx.s2, fx.s3, fx.s4, fx.s5, fx.s6}; }

void setSliders(TFxGeneric& fx, const QList<float>& values)
{
    for (int i = 0; i < 6; ++i)
        fx.setProperty(QStringLiteral("s%1").arg(i + 1).toLatin1(), values.at(i));
}

// The type at its defaults, with every used slider at 0 and at 100, and each alone at 0 and at 100.
void addTypeCases(const FxTypeRow& row, std::vector<Case>& cases)
{
    const qsizetype used = std::max<qsizetype>(row.panel.sliderLabels.size(), row.defaults.sliders.size());
    std::vector<std::pair<QString, std::function<void(QList<float>&)>>> settings{{"default", [](QList<float>&) {}}};
    for (const float extreme : {0.0f, 100.0f}) {
        settings.emplace_back(QStringLiteral("all%1").arg(extreme), [used, extreme](QList<float>& s) {
            for (qsizetype i = 0; i < used; ++i)
                s[i] = extreme;
        });
        for (qsizetype i = 0; i < used; ++i)
            settings.emplace_back(QStringLiteral("s%1=%2").arg(i + 1).arg(extreme),
                                  [i, extreme](QList<float>& s) { s[i] = extreme; });
    }
    for (const auto& [name, change] : settings) {
        cases.push_back({row.className + "-" + name, [&row, change](CGContext* context) {
                             const TFxGenericRef fx = row.make();
                             fx->setDefaultValues();
                             QList<float> s = slidersOf(*fx);
                             change(s);
                             setSliders(*fx, s);
                             fx->applyFxToContext(context);
                         }});
    }
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const FxTypeRow& row : fxRegistry().rows())
        addTypeCases(row, cases);
    for (const char* name : kFilters)
        cases.push_back({QStringLiteral("filter-%1").arg(QLatin1String(name)),
                         [name](CGContext* context) { applyCoreImageFilter(context, QLatin1String(name), {}); }});
    return cases;
}

QImage rendered(const Case& c, const QImage& input)
{
    CGContextRef context = CGBitmapContextCreate(nullptr, std::size_t(input.width()), std::size_t(input.height()), 8, 0,
                                                 CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    *CGBitmapContextGetQImage(context) = input.copy();
    c.apply(context);
    return CGBitmapContextGetQImage(context)->copy();
}

// The largest channel difference, and how many pixels differ by more than tolerance in some channel.
struct Difference {
    int largest = 0;
    int pixelsBeyond = 0;
};

Difference difference(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size())
        return {256, a.width() * a.height()};
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Difference d;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i) {
            int worst = 0;
            for (const int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(int((p[i] >> shift) & 0xFF) - int((q[i] >> shift) & 0xFF)));
            d.largest = std::max(d.largest, worst);
            d.pixelsBeyond += worst > tolerance ? 1 : 0;
        }
    }
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3 || (args.at(1) != "write" && args.at(1) != "compare")) {
        std::fputs("usage: bench_effect_drift write|compare FOLDER [--tolerance N]\n", stderr);
        return 2;
    }
    const bool write = args.at(1) == "write";
    const QDir folder(args.at(2));
    const int tolerance = args.size() > 4 && args.at(3) == "--tolerance" ? args.at(4).toInt() : 1;
    if (write)
        QDir().mkpath(folder.path());
    loadEffectImages();
    const std::pair<QString, QImage> pictures[] = {
        {"small", picture(97, 61, false)}, {"large", picture(331, 221, false)}, {"translucent", picture(97, 61, true)}};
    int opaqueDrift = 0, translucentDrift = 0, missing = 0, total = 0;
    std::map<int, int> histogram;
    for (const Case& c : allCases())
        for (const auto& [pictureName, input] : pictures) {
            const QString file = folder.filePath(c.name + "-" + pictureName + ".png").replace('=', '_');
            const QImage out = rendered(c, input);
            ++total;
            if (write) {
                out.save(file);
                continue;
            }
            const QImage before(file);
            if (before.isNull()) {
                ++missing;
                continue;
            }
            const Difference d = difference(out, before, tolerance);
            ++histogram[d.largest];
            if (d.largest > tolerance) {
                std::printf("%-60s %-12s %3d %6d px\n", qPrintable(c.name), qPrintable(pictureName), d.largest,
                            d.pixelsBeyond);
                ++(pictureName == "translucent" ? translucentDrift : opaqueDrift);
            }
        }
    if (write) {
        std::printf("wrote %d results to %s\n", total, qPrintable(folder.path()));
        return 0;
    }
    std::printf("%d results: %d opaque and %d translucent beyond %d level(s), %d missing\n", total, opaqueDrift,
                translucentDrift, tolerance, missing);
    for (const auto& [d, count] : histogram)
        std::printf("  largest difference %3d: %d\n", d, count);
    return opaqueDrift > 0 ? 1 : 0;
}
