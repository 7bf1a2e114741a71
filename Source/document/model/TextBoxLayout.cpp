/*
 * Splits a picture's rect into three equal bands, stacked upwards from its origin, with one scale
 * and layout area for all three.
 */
#include "document/model/TextBoxLayout.h"

namespace {

TextBoxLayout bands(CGRect r, CGSize scale, CGRect content)
{
    const CGFloat third = r.size.height / 3;
    TextBoxLayout layout{{}, scale, content};
    for (int k = 0; k < 3; ++k)
        layout.frames[std::size_t(k)] = CGRectMake(r.origin.x, r.origin.y + k * third, r.size.width, third);
    return layout;
}

} // namespace

std::optional<TextBoxLayout> textBoxesOverPicture(CGRect r, CGFloat wid, CGFloat hig)
{
    // The negated test also refuses sizes that are not numbers.
    if (!(wid >= 1 && hig >= 1))
        return std::nullopt;
    const CGFloat boxHig = hig / 3;
    // For a 300 × 150 rect and a 600 × 900 crop, each box lays out 600 × 300 units at scale 0.5 by
    // 1/6.
    return bands(r, CGSizeMake(r.size.width / wid, r.size.height / 3 / boxHig), CGRectMake(0, 0, wid, boxHig));
}

TextBoxLayout textBoxesUnscaled(CGRect r)
{
    return bands(r, CGSizeMake(1, 1), CGRectMake(0, 0, r.size.width, r.size.height / 3));
}
