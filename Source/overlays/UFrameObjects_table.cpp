// The registry rows of the frame types, in the frame list's order: panel
// (interface file, readable name, slider labels, colour wells), defaults
// (product word, s1 …, colours).

#include "overlays/OverlayRegistry.h"
#include "overlays/UFrameObjects.h"

QList<OverlayTypeRow> frameTypes()
{
    const QStringList threeRings{"Outer", "Middle", "Inner"};
    return {
        overlayType<TFrameNone>({"frameNone", "None"}, {"noFrame", {100, 100, 100}}),
        overlayType<TFrameSimpleOneColor>({"frameSimpleOneColor", "Simple One Color", {"Width"}, 1},
                                          {"simpleOneColor", {10, 100, 100}, {kOpaqueWhite}}),
        overlayType<TFrameStylishOneColor>({"frameStylishOneColor", "Stylish One Color", {"Outer", "Gap", "Inner"}, 1},
                                           {"stylishOneColor", {20, 10, 5}, {kOpaqueWhite}}),
        overlayType<TFrameSimpleTwoColor>({"frameSimpleTwoColor", "Simple Two Color", {"Outer", "Inner"}, 2},
                                          {"simpleTwoColor", {20, 20, 5}, {kOpaqueWhite, kOpaqueBlack}}),
        overlayType<TFrameStylishTwoColor>({"frameStylishTwoColor", "Stylish Two Color", threeRings, 2},
                                           {"stylishTwoColor", {20, 10, 5}, {kOpaqueWhite, kOpaqueBlack}}),
    };
}
