#pragma once
// The steps every kernel on the platform's image filters runs: snapshot the
// bitmap, run the named filter on it with the given inputs (after its
// defaults), and draw the output over the bitmap's current pixels. Nothing for
// a nil context; an unknown filter or one without output draws nothing, and
// an input that is not a finite number leaves the bitmap as it was.

#include "platform/coreimage/CIFilter.h"
#include "platform/quartz/CGTypes.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

struct CIKernelInput {
    QString key;
    CIValue value;
};

// The measures of a bitmap the size-relative inputs use (zero for nil).
struct CIKernelFrame {
    explicit CIKernelFrame(CGContext* context);
    double width = 0, height = 0;
    // The length scale: the width over √2 (the height cancels out).
    double lengthScale = 0;
    // √(W·W + H·H), in double precision so that no side is too long for it.
    double diagonal = 0;
    // (W · a / 100, H · b / 100), y up from the lower-left corner.
    CIValue centre(double a, double b) const;
};

// The erase colour of the erase variants: none unless the flag is set.
inline std::optional<CIColor> eraseColour(bool erase, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    return erase ? std::optional(CIColor{red, green, blue, alpha}) : std::nullopt;
}

// Numbers reach the filter as 32-bit floats. With an erase colour the bitmap is
// filled with it right after the snapshot, so it shows where the output covers
// nothing. When the memory for the rendering cannot be had, the bitmap keeps
// the pixels it had before (no erase either).
void applyCoreImageFilter(CGContext* context, const QString& filterName, const std::vector<CIKernelInput>& inputs,
                          const std::optional<CIColor>& erase = std::nullopt);

// Filters that stand in for built-in ones of the same name while they are set
// (tests record what a kernel hands its filter); an empty table ends them.
using CIFilterStandIns = std::map<QString, CIFilterDefinition>;
void setCoreImageFilterStandIns(CIFilterStandIns standIns);
