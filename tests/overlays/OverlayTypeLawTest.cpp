// Laws every blend and frame type of the registry keeps: a type added later is
// held to them by its row alone.

#include "overlays/UBlendObjects.h"
#include "overlays/UFrameObjects.h"
#include "platform/appkit/NSColorWell.h"
#include "support/fakes.h"
#include "support/overlaytestutils.h"
#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::OverlayParameters;
using testsupport::parametersOf;

// Takes the class names straight from the registry, so adding a row there also adds one instance
// of each law below.
std::vector<QString> registeredClasses()
{
    std::vector<QString> names;
    for (const OverlayTypeRow& row : overlayRegistry().rows())
        names.push_back(row.className);
    return names;
}

// What the object draws on a picture of its side: a blend its mask into a grey
// context after reshaping the picture, a frame its rings into a cleared layer.
std::pair<QImage, QImage> drawnBy(TOverlayGeneric& object)
{
    // The sides differ, 23 by 17, so swapping width and height would change the result.
    const QImage picture = testsupport::distinctPicture(23, 17);
    if (auto* blend = dynamic_cast<TBlendGeneric*>(&object)) {
        CGContextRef composite = testsupport::contextWithImage(picture);
        // The reshaping comes before the mask and works on the composite, which is returned as
        // well. Comparing two results therefore covers both the reshaped picture and the mask.
        if (blend->requiresImageTransformation())
            blend->applyImageTransformationForBlend(composite);
        CGContextRef mask = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, 23, 17), true);
        blend->applyBlendToContext(mask);
        return {*CGBitmapContextGetQImage(composite), *CGBitmapContextGetQImage(mask)};
    }
    // The cast to a reference throws std::bad_cast for an object that is neither blend nor frame,
    // so a type of some third kind fails its test instead of passing undrawn.
    auto& frame = dynamic_cast<TFrameGeneric&>(object);
    CGContextRef layer = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 23, 17), true);
    frame.applyFrameToContext(layer);
    // A frame has no reshaping step, so the untouched picture fills the first half of the pair and
    // only the layer can differ.
    return {picture, *CGBitmapContextGetQImage(layer)};
}

// Gives each test a fresh object made from the row whose class name is the test parameter. A
// failed assertion in SetUp() keeps the test body from running, so the bodies use row and object
// without checking them.
class OverlayTypeLaw : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        row = overlayRegistry().byClassName(GetParam());
        ASSERT_TRUE(row);
        object = row->make();
        // Has to come before the test bodies: the first law reads the panel through viewIfLoaded()
        // and fails if there is none yet.
        loadOverlayObject(object.get());
    }

    const OverlayTypeRow* row = nullptr;
    std::shared_ptr<TOverlayGeneric> object;
};

TEST_P(OverlayTypeLaw, BuildsThePanelOfItsRowAndTakesItsDefaults)
{
    QWidget* panel = object->viewIfLoaded();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->objectName(), row->panel.nibName);
    const bool blend = row->family == kBlendFamily;
    const auto* title = panel->findChild<QLabel*>(QString::fromLatin1(blend ? "blendName" : "frameName"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), row->panel.title);
    EXPECT_TRUE(panel->findChild<QWidget*>(QString::fromLatin1(blend ? "resetblend" : "resetFrame")));
    // Checks presence and absence alike. A row with three slider labels must have slider1 to
    // slider3 and no slider from 4 up to kParameters.
    for (int i = 1; i <= TOverlayGeneric::kParameters; ++i)
        EXPECT_EQ(panel->findChild<QSlider*>(QStringLiteral("slider%1").arg(i)) != nullptr,
                  i <= row->panel.sliderLabels.size())
            << i;
    const NSColorRef colours[] = {object->color1, object->color2, object->color3};
    const NSColorWell* wells[] = {object->color1Well, object->color2Well, object->color3Well};
    // Wells and default colours are counted separately in the row, so a well may lack a colour or
    // a colour a well. The two are compared only where both exist.
    for (int i = 0; i < TOverlayGeneric::kColours; ++i) {
        EXPECT_EQ(wells[i] != nullptr, i < row->panel.colourWells) << i;
        EXPECT_EQ(bool(colours[i]), i < row->defaults.colours.size()) << i;
        if (wells[i] && colours[i]) {
            EXPECT_EQ(wells[i]->color(), colours[i]) << i;
        }
    }
    EXPECT_EQ(object->myNibName(), row->panel.nibName);
    EXPECT_EQ(object->archiveClassName(), row->className);
    EXPECT_EQ(object->myProductname, row->defaults.productName);
    EXPECT_FALSE(object->isSizeDependent);
    EXPECT_EQ(panel->property("myMaster").value<QObject*>(), object.get());
}

TEST_P(OverlayTypeLaw, RoundTripsThroughTheKeyedArchiveAndDrawsAlike)
{
    // The values differ from one another, so two parameters stored in each other's place would
    // show, and 41.5 would show a loss of the fraction.
    testsupport::setParameters(*object, {3, 97, 41.5f, 0, 100, 12, 60, 33});
    // Replaces the default colour, so a decoder that merely left the defaults in place would draw
    // differently. Types without a first colour keep none.
    if (object->color1)
        object->color1 = NSColor::colorWithDeviceRed(0.2, 0.9, 0.4, 1);
    const auto [decoded, error] = testsupport::roundTripOverlay(object);
    ASSERT_EQ(error, QString());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->archiveClassName(), row->className);
    EXPECT_EQ(parametersOf(*decoded), parametersOf(*object));
    // The parameters were compared before the panel exists and the drawing is compared after it. A
    // panel that put its own defaults over the decoded values would thus show in the picture.
    decoded->view();
    decoded->completeInit();
    EXPECT_EQ(drawnBy(*decoded), drawnBy(*object));
}

TEST_P(OverlayTypeLaw, DrawsIntoANilContextWithoutHarmAndAgainAlike)
{
    const OverlayParameters before = parametersOf(*object);
    if (auto* blend = dynamic_cast<TBlendGeneric*>(object.get())) {
        blend->applyBlendToContext(nullptr);
        blend->applyImageTransformationForBlend(nullptr);
    } else {
        dynamic_cast<TFrameGeneric&>(*object).applyFrameToContext(nullptr);
    }
    EXPECT_EQ(parametersOf(*object), before);
    // Both calls draw with the same object, so anything the first drawing leaves behind in it that
    // alters the second makes the pair unequal.
    EXPECT_EQ(drawnBy(*object), drawnBy(*object));
}

// The class name becomes the test name. GoogleTest accepts only letters, digits and underscores
// there and wants no repeats, so class names in the registry have to keep to that.
INSTANTIATE_TEST_SUITE_P(Registry, OverlayTypeLaw, ::testing::ValuesIn(registeredClasses()),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

} // namespace
