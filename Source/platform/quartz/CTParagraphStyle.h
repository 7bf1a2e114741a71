/*
 * Folds a list of settings into one immutable, shared paragraph style and reads its alignment
 * back, with natural alignment wherever none was given.
 */
#pragma once
// Paragraph styles of laid-out text; only the alignment is offered.

#include <initializer_list>
#include <memory>

enum CTTextAlignment : unsigned char {
    kCTTextAlignmentLeft = 0,
    kCTTextAlignmentRight = 1,
    kCTTextAlignmentCenter = 2,
    kCTTextAlignmentJustified = 3,
    kCTTextAlignmentNatural = 4,
};

enum CTParagraphStyleSpecifier : unsigned { kCTParagraphStyleSpecifierAlignment = 0 };

struct CTParagraphStyleSetting {
    CTParagraphStyleSpecifier spec = kCTParagraphStyleSpecifierAlignment;
    // A setting that leaves this out still overrides earlier ones: right followed by a default
    // setting ends as natural.
    CTTextAlignment alignment = kCTTextAlignmentNatural;
};

struct CTParagraphStyle {
    CTTextAlignment alignment = kCTTextAlignmentNatural;
};
using CTParagraphStyleRef = std::shared_ptr<const CTParagraphStyle>;

// Later settings of the same specifier win.
inline CTParagraphStyleRef CTParagraphStyleCreate(std::initializer_list<CTParagraphStyleSetting> settings)
{
    CTParagraphStyle style;
    // An empty list leaves the style natural; settings with any other specifier are passed over
    // silently.
    for (const CTParagraphStyleSetting& s : settings)
        if (s.spec == kCTParagraphStyleSpecifierAlignment)
            style.alignment = s.alignment;
    return std::make_shared<const CTParagraphStyle>(style);
}

inline CTTextAlignment CTParagraphStyleGetAlignment(const CTParagraphStyleRef& style)
{
    // A null style reads the same as one created without settings.
    return style ? style->alignment : kCTTextAlignmentNatural;
}
