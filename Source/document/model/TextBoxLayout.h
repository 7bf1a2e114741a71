#pragma once
// Where the three text boxes lie over a picture, shared by the text tool's view
// and the model's text stage so that both lay the text out alike: each box is
// a third of the picture's rect, its text laid out in the crop's pixels and
// scaled to the rect along each axis.

#include "platform/quartz/CGGeometry.h"

#include <array>
#include <optional>

struct TextBoxLayout {
    // Lower, middle and upper box, y up.
    std::array<CGRect, 3> frames;
    // Box units per layout unit, along x and y.
    CGSize scale;
    // The layout area of each box, in layout units: (0, 0, width, height / 3).
    CGRect content;
};

// The boxes over the picture's rect r for a crop of wid × hig pixels; none
// when the crop is below one pixel in either direction.
std::optional<TextBoxLayout> textBoxesOverPicture(CGRect r, CGFloat wid, CGFloat hig);
// Three equal bands of r laid out at one unit per point.
TextBoxLayout textBoxesUnscaled(CGRect r);
