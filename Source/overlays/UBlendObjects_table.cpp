// The registry rows of the blend types, in the blend list's order: panel
// (interface file, readable name, slider labels, colour wells), defaults
// (product word, s1 …, colours).

#include "overlays/OverlayRegistry.h"
#include "overlays/UBlendObjects.h"

// Values fill s1, s2 and on by position, and the drawing code reads them by those numbers, so
// reordering a row's values changes the picture, not just the panel.
QList<OverlayTypeRow> blendTypes()
{
    // Shared by both ramp types, whose mask routines take s1 to s6 in this same order.
    const QStringList ramp{"Start", "End", "Length", "Horizontal", "Vertical", "Angle"};
    // Perspective's 100, 100, 100, 100, 50, 50 put the corners on those of the context with no
    // shift, so the picture keeps its shape. Page curl's direction 14 becomes 0.14 · 2π − π, about
    // −2.26 radians. Fixed alpha's 0 gives grey 1, which is fully opaque. The oval gradient has
    // seven labels but eight values, as its mask routine also takes s8.
    return {
        overlayType<TBlendOpaque>({"blendOpaque", "Opaque"}, {"opaqueBlend", {100, 100, 100}}),
        // The fixed alpha shares the opaque blend's product word.
        overlayType<TBlendFixedAlpha>({"blendFixedAlpha", "Fixed Alpha", {"Transparency"}},
                                      {"opaqueBlend", {0, 100, 100}}),
        overlayType<TBlendDirectional>({"blendDirectional", "Directional", ramp},
                                       {"directionalBlend", {0, 100, 25, 50, 50, 0}}),
        overlayType<TBlendDualDirectional>({"blendDualDirectional", "Dual Directional", ramp},
                                           {"dualDirectionalBlend", {0, 100, 25, 50, 50, 0}}),
        overlayType<TBlendOvalGradient>(
            {"blendOvalGradient",
             "Oval Gradient",
             {"Inside", "Outside", "Inner Radius", "Horizontal", "Vertical", "Radius", "Oval"}},
            {"ovalGradientBlend", {100, 0, 25, 50, 50, 30, 50, 0}}),
        overlayType<TBlendPerspectiveProject>(
            {"blendPerspectiveProject",
             "Perspective",
             {"Top Width", "Bottom Width", "Left Height", "Right Height", "Horizontal Shift", "Vertical Shift"}},
            {"perspectiveProject", {100, 100, 100, 100, 50, 50}}),
        overlayType<TBlendPageCurl>({"blendPageCurl", "Page Curl", {"Curl", "Direction", "Radius", "Shading"}, 1},
                                    {"pageCurl", {25, 14, 7, 7}, {kOpaqueWhite}}),
        overlayType<TBlendInvisibleFrame>({"blendInvisibleFrame", "Invisible Frame", {"Width", "Transparency"}},
                                          {"invisibleFrameBlend", {10, 100}}),
    };
}
