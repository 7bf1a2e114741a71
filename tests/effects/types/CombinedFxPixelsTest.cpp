// The looks and the shaded material at their defaults on a small photo-like
// picture, held to pixels kept in tests/data/looks (with
// LUMAVISTA_WRITE_LOOK_FIXTURES set the run writes them afresh instead), and
// at the ends of their sliders on degenerate and translucent pictures.

#include "effects/kernels/shadermanager.h"
#include "effects/stack/FxRegistry.h"
#include "effects/types/UCombinedFx.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "support/testutils.h"
#include "toolkit/EasyFile.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The types these tests hold: the shaded material and every look.
QStringList typesUnderTest()
{
    QStringList names{QStringLiteral("TFxShadedMaterial")};
    for (const FxTypeRow& row : fxRegistry().rows())
        if (row.family == QLatin1String("Looks"))
            names.append(row.className);
    return names;
}

// Sky above ground, a soft sun, and a fixed fine texture, as a photograph has.
QImage photoLike()
{
    QImage picture(48, 36, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int grain = int((std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u) % 17) - 8;
            const double sun = std::max(0.0, 1 - std::hypot(x - 34, y - 9) / 7);
            const auto channel = [&](double sky, double ground) {
                const double base = y < 22 ? sky - y * 3 : ground + (y - 22) * 2;
                return std::clamp(int(base + sun * 120 + grain), 0, 255);
            };
            picture.setPixel(x, y, qRgb(channel(110, 120), channel(150, 100), channel(230, 60)));
        }
    return picture;
}

// Turned by a fine angle inside a frame of its own size: transparent corners,
// translucent edges.
QImage finelyTurned(const QImage& picture)
{
    QImage turned(picture.size(), QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(picture.width() / 2.0, picture.height() / 2.0);
    painter.rotate(7);
    painter.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
    return turned;
}

class CombinedFxPixels : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        U_SHADERMANAGER_GSHADERS = {EASYFILE_GETCGIMAGEFROMBUNDLE("Metallic", "png", "shaders")};
        U_SHADERMANAGER_GSHADERNAMES = {QStringLiteral("Metallic")};
        ASSERT_TRUE(U_SHADERMANAGER_GSHADERS.first());
        const FxTypeRow* row = fxRegistry().byClassName(GetParam());
        ASSERT_TRUE(row);
        fx = row->make();
        fx->setDefaultValues();
        fx->completeInit();
    }
    void TearDown() override
    {
        U_SHADERMANAGER_GSHADERS.clear();
        U_SHADERMANAGER_GSHADERNAMES.clear();
    }
    QImage applied(const QImage& picture) const
    {
        return testsupport::imageAfterKernel([this](CGContext* c) { fx->applyFxToContext(c); }, picture);
    }

    TFxGenericRef fx;
};

TEST_P(CombinedFxPixels, AtTheDefaultsGivesTheKeptPixels)
{
    const QImage out = applied(photoLike());
    const QString path = testsupport::fixturePath(QStringLiteral("looks/%1.png").arg(GetParam()));
    if (qEnvironmentVariableIsSet("LUMAVISTA_WRITE_LOOK_FIXTURES")) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(out.save(path));
        GTEST_SKIP() << "wrote " << path.toStdString();
    }
    const QImage kept(path);
    ASSERT_FALSE(kept.isNull()) << path.toStdString();
    // A level or two of rounding may move; a changed look moves far more.
    EXPECT_LE(testsupport::maxChannelDifference(out, kept), 2);
    EXPECT_LT(testsupport::meanChannelDifference(out, kept), 0.25);
    EXPECT_GT(testsupport::maxChannelDifference(out, photoLike()), 0);
}

TEST_P(CombinedFxPixels, AtTheSliderEndsOnDegeneratePicturesKeepsColourWithinAlpha)
{
    const QImage pictures[] = {testsupport::solidImage(1, 1, qRgb(120, 80, 40)), testsupport::distinctPicture(1, 500),
                               testsupport::distinctPicture(500, 1), finelyTurned(photoLike())};
    for (float value : {0.0f, 100.0f}) {
        testsupport::setParameters(*fx, {value, value, value, value, value, value});
        fx->setProperty("useGrain", value > 0);
        for (const QImage& picture : pictures) {
            SCOPED_TRACE(::testing::Message() << picture.width() << " x " << picture.height() << " at " << value);
            const QImage out = applied(picture);
            ASSERT_EQ(out.size(), picture.size());
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    const QRgb p = out.pixel(x, y);
                    ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), qAlpha(p)) << x << "," << y;
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, CombinedFxPixels, ::testing::ValuesIn(typesUnderTest()),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

} // namespace
