#pragma once
// Coloured tile patterns for filling: a cell drawn once by the caller's
// callback and repeated over the fill at the horizontal and vertical steps.
// The tiles lie in the context's base space (y up, from its lower-left corner,
// whatever the current transform), moved by the pattern's matrix. Rectangle and
// path fills use the pattern once it is set; setting a fill colour ends it.

#include "platform/quartz/CGAffineTransform.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGGeometry.h"

#include <memory>

class CGContext;

// The three spacing kinds are accepted; tiles are always laid at the exact steps.
enum CGPatternTiling : int {
    kCGPatternTilingNoDistortion,
    kCGPatternTilingConstantSpacingMinimalDistortion,
    kCGPatternTilingConstantSpacing
};

using CGPatternDrawPatternCallback = void (*)(void* info, CGContext* context);
using CGPatternReleaseInfoCallback = void (*)(void* info);

struct CGPatternCallbacks {
    unsigned int version = 0;
    CGPatternDrawPatternCallback drawPattern = nullptr;
    CGPatternReleaseInfoCallback releaseInfo = nullptr;
};

class CGPattern {
public:
    CGPattern(void* info, CGRect bounds, CGAffineTransform matrix, CGFloat xStep, CGFloat yStep,
              const CGPatternCallbacks& callbacks);
    ~CGPattern();
    CGPattern(const CGPattern&) = delete;
    CGPattern& operator=(const CGPattern&) = delete;

    // One cell, xStep × yStep pixels (at least 1), as the callback draws it,
    // its bounds' origin at the cell's lower-left corner; alpha scales it.
    QImage drawCell(CGFloat alpha) const;
    const CGAffineTransform& matrix() const { return matrix_; }
    CGSize step() const { return {xStep_, yStep_}; }

private:
    void* info_;
    CGRect bounds_;
    CGAffineTransform matrix_;
    CGFloat xStep_, yStep_;
    CGPatternCallbacks callbacks_;
};
using CGPatternRef = std::shared_ptr<const CGPattern>;

// Nil without a drawing callback or for steps that are not positive. Only
// coloured patterns exist: isColored false answers nil too.
CGPatternRef CGPatternCreate(void* info, CGRect bounds, CGAffineTransform matrix, CGFloat xStep, CGFloat yStep,
                             CGPatternTiling tiling, bool isColored, const CGPatternCallbacks* callbacks);
inline void CGPatternRelease(CGPatternRef& pattern) { pattern.reset(); }

// The pattern space; only a coloured one (no base space) is known.
CGColorSpaceRef CGColorSpaceCreatePattern(const CGColorSpaceRef& baseSpace);
// A space other than a pattern space ends a pattern fill.
void CGContextSetFillColorSpace(CGContext* c, const CGColorSpaceRef& space);
// components: the alpha of a coloured pattern (nil for 1). A nil pattern ends the pattern fill.
void CGContextSetFillPattern(CGContext* c, const CGPatternRef& pattern, const CGFloat* components);
