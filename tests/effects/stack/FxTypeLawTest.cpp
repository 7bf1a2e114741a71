// Laws every effect type of the registry keeps: a type added later is held to
// them by its row alone.

#include "effects/stack/FxRegistry.h"
#include "platform/appkit/NSColor.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "support/testutils.h"

#include <QHash>
#include <QLabel>
#include <QMetaProperty>
#include <QSet>
#include <QSlider>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using testsupport::FxParameters;
using testsupport::parametersOf;

// Values for s1 to s6 in order. They include both slider ends, 0 and 100, and a fraction, so an
// archive that cut 41.5 to an integer would be noticed.
const FxParameters kFarSettings{3, 97, 41.5f, 0, 100, 12};

// Runs while the parameterised suite is being registered, before any SetUp, so the registry must
// be able to list its rows without the fakes having been reset.
std::vector<QString> registeredClasses()
{
    std::vector<QString> names;
    for (const FxTypeRow& row : fxRegistry().rows())
        names.push_back(row.className);
    return names;
}

// Far settings, odd colours, and the type's own fields changed: a uint to 2, a
// bool flipped.
void moveAwayFromTheDefaults(TFxGeneric& fx)
{
    testsupport::setParameters(fx, kFarSettings);
    // Types that do not derive from TFxGenericColor have no such colours and skip this step.
    if (auto* colours = dynamic_cast<TFxGenericColor*>(&fx)) {
        colours->color1 = NSColor::colorWithDeviceRed(0.2, 0.9, 0.4, 1);
        colours->color2 = NSColor::colorWithDeviceRed(0.7, 0.1, 0.6, 1);
        colours->color3 = NSColor::colorWithDeviceRed(0.5, 0.5, 0.1, 1);
    }
    const QMetaObject* type = fx.metaObject();
    // Qt numbers inherited properties first, so starting at TFxGeneric's count visits just the
    // properties declared by the classes below it. The sliders set above are therefore not touched
    // again, and properties of other types than uint and bool keep their values.
    for (int i = TFxGeneric::staticMetaObject.propertyCount(); i < type->propertyCount(); ++i) {
        QMetaProperty field = type->property(i);
        if (field.typeId() == QMetaType::UInt)
            field.write(&fx, 2u);
        else if (field.typeId() == QMetaType::Bool)
            field.write(&fx, !field.read(&fx).toBool());
    }
}

// Every colour byte at most its alpha: premultiplied pixels stay well-formed.
void expectColourWithinAlpha(const QImage& image)
{
    // In this format pixel() returns the stored, premultiplied bytes, which is what the comparison
    // needs: alpha 128 with red 200 fails, alpha 128 with red 128 passes.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb p = pixels.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) > qAlpha(p)) {
                // Stops at the first bad pixel, since a broken kernel could otherwise report one
                // failure per pixel.
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << p;
                return;
            }
        }
}

class FxTypeLaw : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        testsupport::handDownFxImages();
        // The fakes and images are put in place before the effect is made. A failed assertion here
        // keeps the test body from running, so the tests may use row and fx without checking them.
        row = fxRegistry().byClassName(GetParam());
        ASSERT_TRUE(row);
        fx = row->make();
        fx->setDefaultValues();
    }

    // Takes the effect as an argument so that a decoded or freshly made one is drawn in exactly
    // the same way as fx.
    static QImage appliedBy(TFxGeneric& effect, const QImage& picture)
    {
        return testsupport::imageAfterKernel([&](CGContext* context) { effect.applyFxToContext(context); }, picture);
    }
    QImage applied(const QImage& picture) const { return appliedBy(*fx, picture); }

    const FxTypeRow* row = nullptr;
    TFxGenericRef fx;
    // Alpha from 0 to 255 along x; and the same colours opaque.
    const QImage translucent = testsupport::gradientImage(24, 16);
    // Members are initialised in declaration order, so this has to stay below translucent, from
    // which it is converted.
    const QImage opaque =
        translucent.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
};

TEST_P(FxTypeLaw, BuildsThePanelOfItsRowAndTakesItsDefaults)
{
    QWidget* panel = fx->view();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->objectName(), row->panel.nibName);
    const auto* title = panel->findChild<QLabel*>(QStringLiteral("fxName"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), row->panel.title);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(panel->findChild<QSlider*>(QStringLiteral("slider%1").arg(i)) != nullptr,
                  i <= row->panel.sliderLabels.size())
            << i;
    EXPECT_EQ(fx->archiveClassName(), row->className);
    // The base type is left out of this comparison; its panel is still held to the row by the
    // object name checked above.
    if (row->className != QLatin1String("TFxGeneric")) {
        EXPECT_EQ(fx->myNibName(), row->panel.nibName);
    }
    EXPECT_EQ(fx->myProductname, row->defaults.productName);
    EXPECT_EQ(fx->isSizeDependent, row->defaults.sizeDependent);
}

TEST_P(FxTypeLaw, RoundTripsThroughTheKeyedArchive)
{
    // Without this step a decoder that ignored the archive and left the defaults in place could
    // pass.
    moveAwayFromTheDefaults(*fx);
    const TFxGenericRef decoded = testsupport::roundTripFx<TFxGeneric>(fx);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->archiveClassName(), row->className);
    EXPECT_EQ(parametersOf(*decoded), parametersOf(*fx));
    EXPECT_EQ(decoded->isSizeDependent, row->defaults.sizeDependent);
    // Whatever else the type encodes comes back too: the decoded effect draws alike.
    decoded->completeInit();
    EXPECT_EQ(testsupport::maxChannelDifference(applied(opaque), appliedBy(*decoded, opaque)), 0);
}

TEST_P(FxTypeLaw, DrawsIntoANilContextWithoutHarm)
{
    const FxParameters before = parametersOf(*fx);
    fx->applyFxToContext(nullptr);
    EXPECT_EQ(parametersOf(*fx), before);

    // A new effect at its defaults serves as the reference: if drawing into nothing had changed
    // state that the six parameters do not show, the two pictures would differ.
    const TFxGenericRef fresh = row->make();
    fresh->setDefaultValues();
    EXPECT_EQ(testsupport::maxChannelDifference(applied(opaque), appliedBy(*fresh, opaque)), 0);
}

// At the defaults and at settings far from them.
TEST_P(FxTypeLaw, KeepsColourWithinAlphaAndGivesTheSamePixelsOnASecondRun)
{
    const std::pair<const char*, const QImage*> pictures[]{{"opaque", &opaque}, {"translucent", &translucent}};
    // The list is built before the loop body first runs, so its first entry still holds the
    // defaults although setParameters then overwrites the effect.
    for (const FxParameters& settings : {parametersOf(*fx), kFarSettings}) {
        testsupport::setParameters(*fx, settings);
        for (const auto& [name, picture] : pictures) {
            SCOPED_TRACE(::testing::Message() << name << " at s1 = " << settings[0]);
            const QImage once = applied(*picture);
            ASSERT_EQ(once.size(), picture->size());
            expectColourWithinAlpha(once);
            // Both runs use the same effect object, so anything carried over from the first
            // drawing, such as an advancing random sequence, would show here.
            EXPECT_EQ(testsupport::maxChannelDifference(applied(*picture), once), 0);
        }
    }
}

// The add menu lists the actions by the rows' positions: two rows at one
// position would leave their order to the order of the tables.
TEST(FxRegistryLaw, EveryAddActionHasAMenuPositionOfItsOwn)
{
    QHash<int, QString> atPosition;
    QSet<QString> actions;
    for (const FxTypeRow& row : fxRegistry().rows()) {
        // Rows without an add action have no place in the menu, so their positions are not
        // checked.
        if (row.addAction.isEmpty())
            continue;
        SCOPED_TRACE(row.className.toStdString());
        EXPECT_GT(row.menuPosition, 0);
        EXPECT_FALSE(atPosition.contains(row.menuPosition))
            << "shares it with " << atPosition.value(row.menuPosition).toStdString();
        // Recorded after the check, so that a later row with the same position can name the one
        // that holds it.
        atPosition.insert(row.menuPosition, row.className);
        EXPECT_FALSE(actions.contains(row.addAction));
        actions.insert(row.addAction);
    }
}

// Class names become the test names, so they must be unique and made of characters that gtest
// accepts there.
INSTANTIATE_TEST_SUITE_P(Registry, FxTypeLaw, ::testing::ValuesIn(registeredClasses()),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

} // namespace
