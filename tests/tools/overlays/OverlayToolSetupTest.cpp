/*
 * Checks that setUpOverlayTools() fills a data model's two lists, theFrames and theBlends, with
 * objects that their views lead back to through the property myMaster. The order of the lists
 * matters, since currentFrame is an index into theFrames that the model goes by when it draws a
 * frame. The second test therefore follows the whole path, from the set-up through
 * applyFrameToContext() to the pixels of a bitmap.
 */
#include "tools/overlays/OverlayToolSetup.h"

#include "document/model/UDataModel.h"
#include "overlays/UBlendObjects.h"
#include "overlays/UFrameObjects.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

namespace {

template <class List>
QStringList classesOf(const List& list)
{
    QStringList names;
    for (const auto& object : list)
        names.append(object->archiveClassName());
    return names;
}

class OverlayToolSetup : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

} // namespace

TEST_F(OverlayToolSetup, FillsTheModelsListsWithLoadedObjectsInListOrder)
{
    TDataModel model;
    // The set-up must leave the chosen index alone; 4 is the last of the five frames.
    model.currentFrame = 4;
    setUpOverlayTools(model);
    EXPECT_EQ(classesOf(model.theFrames), (QStringList{"TFrameNone", "TFrameSimpleOneColor", "TFrameStylishOneColor",
                                                       "TFrameSimpleTwoColor", "TFrameStylishTwoColor"}));
    EXPECT_EQ(model.currentFrame, 4u);
    EXPECT_EQ(
        classesOf(model.theBlends),
        (QStringList{"TBlendOpaque", "TBlendFixedAlpha", "TBlendDirectional", "TBlendDualDirectional",
                     "TBlendOvalGradient", "TBlendPerspectiveProject", "TBlendPageCurl", "TBlendInvisibleFrame"}));
    for (const TBlendGenericRef& blend : model.theBlends)
        EXPECT_EQ(blend->view()->property("myMaster").value<QObject*>(), blend.get());
    for (const TFrameGenericRef& frame : model.theFrames) {
        ASSERT_TRUE(frame->isViewLoaded());
        EXPECT_EQ(frame->view()->property("myMaster").value<QObject*>(), frame.get());
        EXPECT_FALSE(frame->myProductname.isEmpty());
    }
    // A second set-up makes new objects.
    const TFrameGenericRef first = model.theFrames.at(0);
    setUpOverlayTools(model);
    EXPECT_NE(model.theFrames.at(0), first);
}

TEST_F(OverlayToolSetup, TheFrameStageDrawsTheCurrentFrameOfTheList)
{
    TDataModel model;
    setUpOverlayTools(model);
    model.currentFrame = 1;
    CGContextRef bitmap = testsupport::contextWithImage(testsupport::solidImage(1000, 750, 0xFF808080));
    model.applyFrameToContext(bitmap);
    const QImage result = *CGBitmapContextGetQImage(bitmap);
    // On this 1000 × 750 picture the frame is about 12 pixels deep: column 11 is frame, column 13
    // is picture. Rows count from the top, so row 738 is 749 − 738 = 11 rows from the last one and
    // tries the bottom edge at the same depth.
    EXPECT_EQ(result.pixel(11, 375), 0xFFFFFFFFu);
    EXPECT_EQ(result.pixel(13, 375), 0xFF808080u);
    EXPECT_EQ(result.pixel(500, 738), 0xFFFFFFFFu);

    // Index 0 is TFrameNone, which has to leave the bitmap exactly as it was.
    model.currentFrame = 0;
    CGContextRef untouched = testsupport::contextWithImage(testsupport::solidImage(10, 8, 0xFF808080));
    const QImage before = *CGBitmapContextGetQImage(untouched);
    model.applyFrameToContext(untouched);
    EXPECT_EQ(*CGBitmapContextGetQImage(untouched), before);
}
