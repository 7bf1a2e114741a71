#pragma once
// Laying out attributed strings in a path, as Core Text's framesetter does:
// paragraphs end at a carriage return, a line feed or U+2029; lines wrap at
// word boundaries (inside a word that is wider than the path) and fill the
// path's bounding box from its top; the frame holds the lines that fit
// whole. Paths are taken as their bounding boxes.

#include "platform/core/CFBase.h"
#include "platform/quartz/CFAttributedString.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quartz/CGPath.h"

#include <QTextLayout>

#include <memory>
#include <vector>

struct CTLine {
    CFRange range;  // the characters of the line, its paragraph end included
    CGPoint origin; // left end of the baseline before alignment, relative to the frame's bounding box
    CGFloat ascent = 0, descent = 0, leading = 0;
    CGFloat width = 0;                         // the typographic width, trailing blanks included
    std::shared_ptr<const QTextLayout> layout; // of the line's paragraph
    int lineInLayout = 0;
};
using CTLineRef = std::shared_ptr<const CTLine>;

struct CTFrame {
    CGRect bounds; // the path's bounding box
    CFRange visibleRange;
    std::vector<CTLineRef> lines;
};
using CTFrameRef = std::shared_ptr<const CTFrame>;

struct CTFramesetter {
    CFAttributedStringRef string; // a snapshot: later changes to the caller's string do not count
};
using CTFramesetterRef = std::shared_ptr<const CTFramesetter>;

// Nil for nil.
CTFramesetterRef CTFramesetterCreateWithAttributedString(const CFAttributedStringRef& string);
// A length of 0 lays out from the range's start to the end; nil for a nil
// framesetter or path.
CTFrameRef CTFramesetterCreateFrame(const CTFramesetterRef& framesetter, CFRange stringRange, const CGPathRef& path);

CFRange CTFrameGetVisibleStringRange(const CTFrameRef& frame);
// Empty for nil.
const std::vector<CTLineRef>& CTFrameGetLines(const CTFrameRef& frame);
// The typographic width; the out arguments may be null.
double CTLineGetTypographicBounds(const CTLineRef& line, CGFloat* ascent, CGFloat* descent, CGFloat* leading);

// Draws the lines upright at their origins within the frame's bounding box, in
// the context's user space, with their foreground colours (black by default).
void CTFrameDraw(const CTFrameRef& frame, CGContext* context);
