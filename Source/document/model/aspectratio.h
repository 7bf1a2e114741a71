#pragma once
// Aspect-ratio knowledge of the crop tool: the preset table behind the aspect
// menu, the naming of a ratio, and fitting rectangles to a ratio. Stateless.
//
// The aspect menu's codes and what they do are AspectRules' (AspectCode);
// menu code i uses preset type i + 1.

#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGGeometry.h"

// Anchors of ASPECTRATIO_KEEPASPECTFORCGRECT: the point that stays put
// (crop handle numbers, y axis up).
enum : SInt16 {
    kKeepCenter = 0,
    kKeepTopLeft = 1,
    kKeepTopRight = 3,
    kKeepBottomRight = 5,
    kKeepBottomLeft = 7,
};

// Modes of ASPECTRATIO_KEEPASPECTFORCGRECT; any other value keeps the width.
enum : SInt16 {
    kKeepAuto = 0,
    kKeepWidth = 1,
    kKeepHeight = 2,
};

// The preset pair of type 1 to 25; (0, 0) for any other type.
void ASPECTRATIO_CROPTYPE2ASPECT(SInt16 type, float& h, float& v);

// "r name": the ratio of the longer to the shorter side with two truncated
// decimals, a blank and the ratio's name. Sides below 1 count as 1.
Str255 ASPECTRATIO_ASPECT2TEXT(float a, float b);

// True when ratio is within 1e-7 of longer / shorter of x and y (sides below 1 count as 1).
bool ASPECTRATIO_ASPECTISCLOSEENOUGHTO(float ratio, float x, float y);

// The rect resized to width : height = ratio, the anchor point staying where it
// is. A ratio of 0 or less leaves the rect; an unknown anchor leaves it too and
// raises a caution alert.
CGRect ASPECTRATIO_KEEPASPECTFORCGRECT(float ratio, CGRect rect, SInt16 anchor, SInt16 mode);

// The largest rectangle of ratio h : v centred in rect; the rect itself when a side is 0 or less.
CGRect ASPECTRATIO_CALCLARGESTCGRECTWITHASPECTTHATFITSINTOCGRECT(CGRect rect, float h, float v);

// The QuickDraw rect (y down) with its width kept and its height set to the
// ratio h : v; anchor 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left
// corner stays. Sides below 1 or another anchor leave the rect.
Rect ASPECTRATIO_ENFORCEASPECTFORRECT(Rect r, double h, double v, SInt16 anchor);
