/*
 * Checks the effects that cover a picture with a material picked from a menu. The materials live
 * in two global lists, which the fixture fills with two solid colours, so the colour of a result
 * tells which material was used. Tests place the panel with completeInit, choose from the menu,
 * apply the effect and compare; others send the choice or the sliders through a coder. TFxSculpt
 * goes through the same loops as TFxShadedMaterial, being reached through a reference to that
 * type.
 */
#include "effects/kernels/shadermanager.h"
#include "effects/types/UColorSpecialFx.h"
#include "effects/types/UCombinedFx.h"
#include "support/MapKeyedCoder.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "support/testutils.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using testsupport::newFx;

// Solid materials, so that the colour of a result tells which one was applied.
const QRgb kMetallic = qRgb(160, 160, 170), kGold = qRgb(220, 180, 40);

class ShadedMaterial : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        useMaterials({{"Metallic", kMetallic}, {"Gold", kGold}});
    }
    // The lists are global and outlive the fixture, so they are emptied again to keep these
    // materials out of other tests.
    void TearDown() override { useMaterials({}); }

    // Image and name belong together by their index, so both lists are cleared and filled in step.
    // The first entry, Metallic, is the one the tests expect as the default.
    static void useMaterials(const QList<std::pair<QString, QRgb>>& materials)
    {
        U_SHADERMANAGER_GSHADERS.clear();
        U_SHADERMANAGER_GSHADERNAMES.clear();
        for (const auto& [name, colour] : materials) {
            U_SHADERMANAGER_GSHADERS.append(CGImageCreateWithQImage(testsupport::solidImage(32, 32, colour)));
            U_SHADERMANAGER_GSHADERNAMES.append(name);
        }
    }
    // The picture after the effect, and whether every pixel has the colour.
    static QImage applied(TFxGeneric& fx)
    {
        return testsupport::imageAfterKernel([&](CGContext* c) { fx.applyFxToContext(c); }, picture());
    }
    // Compares with a solid image of the same size, so a single pixel that is off by one in one
    // channel is enough to fail.
    static bool allOf(const QImage& image, QRgb colour)
    {
        return testsupport::maxChannelDifference(image, testsupport::solidImage(image.width(), image.height(), colour))
               == 0;
    }
    static QImage picture() { return testsupport::distinctPicture(12, 10); }
};

TEST_F(ShadedMaterial, TheMenuListsTheMaterialsOncePlacedAndSelectsTheDefault)
{
    for (const TFxGenericRef& fx : {TFxGenericRef(newFx<TFxShadedMaterial>()), TFxGenericRef(newFx<TFxSculpt>())}) {
        auto& shaded = dynamic_cast<TFxShadedMaterial&>(*fx);
        ASSERT_TRUE(shaded.theShader);
        // The menu is read after completeInit, the step that the tests take to stand for placing
        // the panel. A count of 2 also rules out that the names are listed twice.
        fx->completeInit();
        EXPECT_EQ(shaded.theShader->count(), 2);
        EXPECT_EQ(shaded.theShader->currentText(), QStringLiteral("Metallic"));
        EXPECT_TRUE(allOf(applied(*fx), kMetallic)) << fx->archiveClassName().toStdString();

        testsupport::FxChangeRecorder changes;
        shaded.theShader->setCurrentIndex(1);
        // QComboBox sends activated for a choice made by the user, not for setCurrentIndex, so the
        // signal is emitted by hand to play the user's part.
        emit shaded.theShader->activated(1);
        EXPECT_EQ(changes.posted, (QList<QObject*>{fx.get()}));
        EXPECT_TRUE(allOf(applied(*fx), kGold));
        EXPECT_EQ(shaded.chosenMatrial, QStringLiteral("Gold"));
        // A reset selects the default material again.
        fx->resetFX();
        EXPECT_EQ(shaded.theShader->currentText(), QStringLiteral("Metallic"));
    }
}

TEST_F(ShadedMaterial, TheMaterialRoundTripsAndAnUnknownOneFallsBackToTheDefault)
{
    for (const TFxGenericRef& fx : {TFxGenericRef(newFx<TFxShadedMaterial>()), TFxGenericRef(newFx<TFxSculpt>())}) {
        auto& shaded = dynamic_cast<TFxShadedMaterial&>(*fx);
        fx->completeInit();
        shaded.theShader->setCurrentIndex(1);
        // No activated signal is sent here. The effect is applied once between the choice and the
        // archiving, and Gold must still be the name that is stored.
        applied(*fx);

        const auto decoded = testsupport::roundTripFx<TFxShadedMaterial>(fx);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->chosenMatrial, QStringLiteral("Gold"));
        decoded->completeInit();
        EXPECT_EQ(decoded->theShader->currentText(), QStringLiteral("Gold"));
        EXPECT_TRUE(allOf(applied(*decoded), kGold));

        // A name no material has, or no name at all (in any case of letters: GOLD is Gold).
        for (const QVariant& stored :
             {QVariant(QStringLiteral("Velvet")), QVariant(), QVariant(7), QVariant(QStringLiteral("GOLD"))}) {
            testsupport::MapKeyedCoder coder;
            fx->encodeAllValues(coder);
            // Written after encodeAllValues, so that it replaces the material the effect has
            // stored under this key while the rest of the data stays valid.
            coder.encodeObject(QStringLiteral("material"), stored);
            auto again = newFx<TFxShadedMaterial>();
            again->decodeAllValues(coder);
            again->completeInit();
            const bool gold = stored == QVariant(QStringLiteral("GOLD"));
            EXPECT_EQ(again->theShader->currentText(), gold ? QStringLiteral("Gold") : QStringLiteral("Metallic"))
                << stored.toString().toStdString();
        }
    }
}

TEST_F(ShadedMaterial, WithoutAnyMaterialThePictureStays)
{
    // SetUp has already filled the lists, so they are emptied before the effects are made and
    // their menus are built. With nothing to apply, the picture must come back unchanged in each
    // pixel.
    useMaterials({});
    for (const TFxGenericRef& fx : {TFxGenericRef(newFx<TFxShadedMaterial>()), TFxGenericRef(newFx<TFxSculpt>())}) {
        fx->completeInit();
        EXPECT_EQ(testsupport::maxChannelDifference(applied(*fx), picture()), 0)
            << fx->archiveClassName().toStdString();
    }
}

TEST_F(ShadedMaterial, DecodedSlidersAreHeldToTheirRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    testsupport::MapKeyedCoder coder;
    // Expected are -20 → 0, 150 → 100 and NaN → 0, while 100, 0 and 42.5 pass unchanged. NaN needs
    // its own row because it compares false with both limits, so a plain clamp would let it
    // through.
    const float stored[] = {-20, 150, nan, 100, 0, 42.5f};
    for (int i = 0; i < 6; ++i)
        coder.encodeFloat(QStringLiteral("s%1").arg(i + 1), stored[i]);
    auto fx = newFx<TFxSculpt>();
    fx->decodeAllValues(coder);
    EXPECT_EQ(testsupport::parametersOf(*fx), (testsupport::FxParameters{0, 100, 0, 100, 0, 42.5f}));
}

} // namespace
