#pragma once
// Where the logo and the notice go over a picture shown in a frame: one
// geometry for the logo and notice tool's view and for the model's stage, so
// the stage puts them exactly where the view shows them, scaled to its size.
// Positions are fractions of the free space (the frame's side less the
// rect's): logoX counts from the right edge, noticeX from the left, logoY and
// noticeY from the bottom.

#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGImage.h"

#include <QString>

#include <optional>

class TDataModel;

// The logo's side is half the frame's diagonal times logoSize along its
// longer side; a logo without pixels is 1 × 1.
CGRect logoRectInFrame(const TDataModel& model, CGRect frame);
CGFloat noticeWidthInFrame(const TDataModel& model, CGRect frame);
// The notice's rect, as high as its font size.
CGRect noticeRectInFrame(const TDataModel& model, CGRect frame, double fontSize);

// How far along the free space the rect's offset from the frame lies, within
// 0 to 1; none when there is no free space.
std::optional<float> freeSpaceFraction(CGFloat offset, CGFloat frameSide, CGFloat rectSide);
// The offset held so that the rect moved by it stays inside the frame; 0
// along an axis where the rect is at least as large as the frame or the
// offset is not a number.
CGPoint dragOffsetWithinFrame(CGRect rect, CGRect frame, CGPoint offset);

// The notice's font size: the last size, in steps of 0.5 from 1.5, at which
// the text in Helvetica is no wider than the width; 23.5 when the sizes pass
// the width first (an empty text), 1 for a null text. In full Unicode;
// measured with the font's own metrics, the same in every context.
double noticeFittingSize(const QString& text, CGFloat width);
// The text in Helvetica at the size, filled and stroked in the colour at the alpha.
void drawNoticeText(CGContext* context, const QString& text, double size, CGPoint at, const CGColor& colour,
                    CGFloat alpha);
// The model's notice in the rect (as high as its font size) in its colour at
// noticeAlpha, over a shadow one point right and down in the contrasting
// colour when noticeContrast is set.
void drawNotice(CGContext* context, const TDataModel& model, CGRect notice);
