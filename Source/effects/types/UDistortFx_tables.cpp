// The registry rows of the UDistortFx effect types: menu position
// and add action, panel (interface file, title, slider labels, colour wells,
// own controls), defaults (product word, s1 …, colours, size dependence).

#include "effects/kernels/bendCtx.h"
#include "effects/kernels/bumpCtx.h"
#include "effects/kernels/kaleidoscopeCtx.h"
#include "effects/kernels/linearBumpCtx.h"
#include "effects/kernels/opArtCtx.h"
#include "effects/kernels/pinchCtx.h"
#include "effects/kernels/splashCtx.h"
#include "effects/kernels/twirlCtx.h"
#include "effects/kernels/vortexCtx.h"
#include "effects/stack/FxRegistry.h"
#include "effects/types/UDistortFx.h"
#include "platform/appkit/NSImageView.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// The map's well, which takes a dropped image, and the tiling switch.
void addDisplaceControls(QVBoxLayout* panel)
{
    auto* well = new NSImageView;
    // viewDidLoad looks the control up by this object name, so the two strings must stay equal;
    // the same goes for the check box below.
    well->setObjectName(QStringLiteral("theImageWell"));
    // Without this the well would only display the map and refuse a drop.
    well->setEditable(true);
    well->setFixedSize(120, 90);
    panel->addWidget(well, 0, Qt::AlignHCenter);
    auto* tile = new QCheckBox(QStringLiteral("Tile"));
    tile->setObjectName(QStringLiteral("tilize"));
    panel->addWidget(tile);
}

} // namespace

// Builds the distortion rows, menu positions 61 to 71. Slider labels and default values pair up by
// position: Bend's {50, 50, 10, 0} starts Across and Up at 50, Radius at 10 and Angle at 0. A row
// ending in a sliderKernel needs no drawing code in its class; Hole and Displace have none,
// because their classes override applyFxToContext to pass a colour or a map as well.
QList<FxTypeRow> fxDistortTypes()
{
    // The panel and default lists are positional, so skipped entries need placeholders: the empty
    // colour list in Bend's defaults lets kSizeDependent land in its own place, and the 0 colour
    // wells of Displace let its controls function follow. Hole asks for 1 well and supplies one
    // colour to match. Displace sets four values but labels only Scale, the s1 that its kernel
    // call uses.
    return withFamily<FxTypeRow>(
        "Distort",
        {
            fxType<TFxBend>(61, "addBendFx", {"fxBend", "Bend", {"Across", "Up", "Radius", "Angle"}},
                            {"bend", {50, 50, 10, 0}, {}, kSizeDependent}, sliderKernel<BENDCTX_BENDFX>),
            fxType<TFxBump>(62, "addBumpFx", {"fxBump", "Bump", {"Across", "Up", "Radius", "Scale"}},
                            {"bump", {50, 50, 50, 0}, {}, kSizeDependent}, sliderKernel<BUMPCTX_BUMPFX>),
            fxType<TFxHole>(63, "addHoleFx", {"fxHole", "Hole", {"Across", "Up", "Radius"}, 1},
                            {"hole", {50, 50, 50}, {kOpaqueBlack}}),
            fxType<TFxLinearBump>(64, "addLinearBumpFx",
                                  {"fxLinearBump", "Linear Bump", {"Across", "Up", "Radius", "Scale", "Angle"}},
                                  {"linearBump", {50, 50, 50, 50, 0}}, sliderKernel<LINEARBUMPCTX_LINEARBUMPFX>),
            fxType<TFxPinch>(65, "addPinchFx", {"fxPinch", "Pinch", {"Across", "Up", "Radius", "Scale"}},
                             {"pinch", {50, 50, 50, 30}}, sliderKernel<PINCHCTX_PINCHFX>),
            fxType<TFxSplash>(66, "addSplashFx", {"fxSplash", "Splash", {"Across", "Up", "Radius"}},
                              {"splash", {50, 50, 50}}, sliderKernel<SPLASHCTX_SPLASHFX>),
            fxType<TFxTwirl>(67, "addTwirlFx", {"fxTwirl", "Twirl", {"Across", "Up", "Radius", "Angle"}},
                             {"twirl", {50, 50, 50, 30}}, sliderKernel<TWIRLCTX_TWIRLFX>),
            fxType<TFxVortex>(68, "addVortexFx", {"fxVortex", "Vortex", {"Across", "Up", "Radius", "Angle"}},
                              {"vortex", {50, 50, 50, 30}}, sliderKernel<VORTEXCTX_VORTEXFX>),
            fxType<TFxKaleidoscope>(69, "addKaleidoscopeFx",
                                    {"fxKaleidoscope", "Kaleidoscope", {"Across", "Up", "Count", "Angle"}},
                                    {"kaleidoscope", {50, 50, 50, 30}}, sliderKernel<KALEIDOSCOPECTX_KALEIDOSCOPEFX>),
            fxType<TFxOpArt>(70, "addOpArtFx", {"fxOpArt", "Op Art", {"Across", "Up", "Scale", "Angle"}},
                             {"opArt", {50, 50, 50, 30}, {}, kSizeDependent}, sliderKernel<OPARTCTX_OPARTFX>),
            // The map comes with the defaults too.
            fxType<TFxDisplace>(71, "addDisplaceFx", {"fxDisplace", "Displace", {"Scale"}, 0, addDisplaceControls},
                                {"displace", {100, 50, 50, 30}, {}, kSizeDependent}),
        });
}
