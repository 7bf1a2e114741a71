#pragma once
// Drawing split into bands of rows on the pixel pool, for pictures of a
// window's size drawn again at every step of a drag.
//
// Each band gets a context over the whole image, y up and scaled by the ratio
// as one made for all of it would be, clipped to the band's rows alone: the
// painter works out every fill and every placed image from the same numbers
// as over the whole image and only writes fewer rows, so the pixels come out
// as drawing the whole gives them. A clip that cuts columns would not do: the
// painter trims a shape to the clip's sides before it works out its edges.
// Strokes are not drawn so either: their ends are trimmed to any clip.

#include "platform/quartz/CGContext.h"

#include <QImage>

#include <functional>

// Calls draw(context, top, bottom) for bands [top, bottom) covering rows
// [first, last) of image, several at once, each context as above; image
// holds the working format. The bands are few enough rows that the painter
// draws each on its task's thread rather than handing it to threads of its own.
void drawInRowBands(QImage& image, qreal ratio, int first, int last,
                    const std::function<void(CGContext* context, int top, int bottom)>& draw);
