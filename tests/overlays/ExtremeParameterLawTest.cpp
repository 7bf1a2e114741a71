// Laws every effect, blend and frame type keeps whatever number code sets on
// one of its sliders (documents cannot carry these: decoding replaces them):
// it draws without a crash, and every pixel it leaves keeps its colour within
// its alpha.

#include "effects/stack/FxRegistry.h"
#include "overlays/UBlendObjects.h"
#include "overlays/UFrameObjects.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "support/overlaytestutils.h"
#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// NaN and the infinities are not finite at all. ±1e30 is finite but far outside the range of an
// int, and its square overflows a float, so it reaches arithmetic that a plain check for finite
// values would let through.
const float kExtremes[]{std::numeric_limits<float>::quiet_NaN(), kInfinity, -kInfinity, 1e30f, -1e30f};

struct Drawn {
    QString what;
    QImage image;
};

// Feeds both suites from their registries, so a new row is tested without a change here. The names
// also become test names, which GoogleTest wants unique and made of letters, digits and
// underscores.
std::vector<QString> classesOf(const auto& registry)
{
    std::vector<QString> names;
    for (const auto& row : registry.rows())
        names.push_back(row.className);
    return names;
}

// Uses EXPECT rather than ASSERT, so a bad first image does not hide the verdict on the second;
// the label tells which one failed.
void expectWellFormed(const std::vector<Drawn>& drawn, QSize size)
{
    for (const Drawn& d : drawn) {
        EXPECT_EQ(d.image.size(), size) << d.what.toStdString();
        EXPECT_TRUE(testsupport::colourWithinAlpha(d.image)) << d.what.toStdString();
    }
}

class FxExtremeParameters : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        testsupport::handDownFxImages();
    }
};

// On a picture whose alpha runs from 0 to 255, and on its opaque copy.
TEST_P(FxExtremeParameters, DrawWellFormedPixels)
{
    const FxTypeRow* row = fxRegistry().byClassName(GetParam());
    ASSERT_TRUE(row);
    const QImage translucent = testsupport::gradientImage(24, 16);
    // RGB32 holds no alpha, so the way there and back ends with alpha 255 in every pixel, in the
    // premultiplied format again.
    const QImage opaque =
        translucent.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int slider = 0; slider < 6; ++slider)
        for (const float value : kExtremes) {
            SCOPED_TRACE(::testing::Message() << "s" << slider + 1 << " = " << value);
            // A new object for each value keeps the other sliders at their defaults and lets no
            // state from the previous value leak in: 6 sliders × 5 values make 30 objects, each
            // drawn twice.
            const TFxGenericRef fx = row->make();
            fx->setDefaultValues();
            testsupport::FxParameters parameters = testsupport::parametersOf(*fx);
            parameters[std::size_t(slider)] = value;
            // Set straight on the object, since a trip through an archive would replace or limit
            // the value before it reached the drawing code.
            testsupport::setParameters(*fx, parameters);
            const auto apply = [&](CGContext* context) { fx->applyFxToContext(context); };
            expectWellFormed({{QStringLiteral("translucent"), testsupport::imageAfterKernel(apply, translucent)},
                              {QStringLiteral("opaque"), testsupport::imageAfterKernel(apply, opaque)}},
                             translucent.size());
        }
}

INSTANTIATE_TEST_SUITE_P(Registry, FxExtremeParameters, ::testing::ValuesIn(classesOf(fxRegistry())),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

// A blend reshapes a picture and draws its mask; a frame draws its rings into a cleared layer.
std::vector<Drawn> drawnBy(TOverlayGeneric& object, const QImage& picture)
{
    const CGRect whole = CGRectMake(0, 0, picture.width(), picture.height());
    if (auto* blend = dynamic_cast<TBlendGeneric*>(&object)) {
        CGContextRef composite = testsupport::contextWithImage(picture);
        // Only some blends reshape the composite; the others leave the picture as it was, and it
        // is checked all the same. The mask is drawn in either case.
        if (blend->requiresImageTransformation())
            blend->applyImageTransformationForBlend(composite);
        CGContextRef mask = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(whole, true);
        blend->applyBlendToContext(mask);
        return {{QStringLiteral("composite"), *CGBitmapContextGetQImage(composite)},
                {QStringLiteral("mask"), *CGBitmapContextGetQImage(mask)}};
    }
    CGContextRef layer = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(whole, true);
    // The cast is to a reference, so an object that is neither blend nor frame throws
    // std::bad_cast and fails the test instead of passing undrawn.
    dynamic_cast<TFrameGeneric&>(object).applyFrameToContext(layer);
    return {{QStringLiteral("layer"), *CGBitmapContextGetQImage(layer)}};
}

class OverlayExtremeParameters : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

TEST_P(OverlayExtremeParameters, DrawWellFormedPixels)
{
    const OverlayTypeRow* row = overlayRegistry().byClassName(GetParam());
    ASSERT_TRUE(row);
    const QImage picture = testsupport::gradientImage(24, 16);
    for (int slider = 0; slider < TOverlayGeneric::kParameters; ++slider)
        for (const float value : kExtremes) {
            SCOPED_TRACE(::testing::Message() << "s" << slider + 1 << " = " << value);
            const std::shared_ptr<TOverlayGeneric> object = row->make();
            // Loading comes before the parameters are read and changed, so that nothing it sets
            // can overwrite the extreme value.
            loadOverlayObject(object.get());
            testsupport::OverlayParameters parameters = testsupport::parametersOf(*object);
            parameters[std::size_t(slider)] = value;
            testsupport::setParameters(*object, parameters);
            expectWellFormed(drawnBy(*object, picture), picture.size());
        }
}

// The parameter is a class name and doubles as the test's suffix, so a failure names the overlay
// type at once.
INSTANTIATE_TEST_SUITE_P(Registry, OverlayExtremeParameters, ::testing::ValuesIn(classesOf(overlayRegistry())),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

} // namespace
