/*
 * Converts strings to MacRoman C strings, draws them in a named font, and finds the font size at
 * which a text fits a width. The size is found by trial: the text is shown invisibly at growing
 * sizes and the text position read after each. The combined function measures first and then draws
 * in the same context, so the character spacing set for measuring also applies to the drawing.
 */
#include "toolkit/CGCocoaGlue.h"

#include "platform/core/MacRoman.h"

#include <cmath>
#include <cstring>

std::unique_ptr<char[]> CGCOCOAGLUE_CF2CSTRING(const QString& text)
{
    // Null stands for both empty text and text that does not convert; the drawing function then
    // draws nothing.
    if (text.isEmpty())
        return nullptr;
    const std::optional<std::string> bytes = QStringToMacRoman(text);
    if (!bytes)
        return nullptr;
    // make_unique zero-fills the array, so the two extra bytes end the string without a separate
    // write.
    auto buffer = std::make_unique<char[]>(bytes->size() + 2);
    std::memcpy(buffer.get(), bytes->data(), bytes->size());
    return buffer;
}

void CGCOCOAGLUE_DRAWCFSTRINGATPOSITIONINCONTEXTWITHCOLORANDALPHA(CGContext* context, const QString& text,
                                                                  const QString& fontName, CGFloat x, CGFloat y,
                                                                  double size, CGFloat r, CGFloat g, CGFloat b,
                                                                  CGFloat a)
{
    const auto bytes = CGCOCOAGLUE_CF2CSTRING(text);
    const auto font = CGCOCOAGLUE_CF2CSTRING(fontName);
    if (!context || !bytes || !font)
        return;
    CGContextSaveGState(context);
    CGContextSetAllowsAntialiasing(context, true);
    CGContextSetShouldAntialias(context, true);
    CGContextSelectFont(context, font.get(), float(size), kCGEncodingMacRoman);
    // Filling and stroking in one colour makes the glyphs slightly heavier than a fill alone.
    CGContextSetTextDrawingMode(context, kCGTextFillStroke);
    CGContextSetRGBFillColor(context, r, g, b, a);
    CGContextSetRGBStrokeColor(context, r, g, b, a);
    CGContextShowTextAtPoint(context, x, y, bytes.get(), std::strlen(bytes.get()));
    CGContextRestoreGState(context);
}

double CGCOCOAGLUE_CALCFITTINGCFSTRINGSIZEFORWIDINCONTEXT(CGContext* context, const QString& text,
                                                          const QString& fontName, CGFloat width)
{
    const auto bytes = CGCOCOAGLUE_CF2CSTRING(text);
    const auto font = CGCOCOAGLUE_CF2CSTRING(fontName);
    // The loop below ends only when something exceeds the width, so an infinite width must not
    // reach it.
    if (!context || text.isNull() || !font || !std::isfinite(width))
        return 1.0;
    double size = 1.0;
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    CGContextSetCharacterSpacing(context, 1.0);
    CGContextSetTextDrawingMode(context, kCGTextInvisible);
    // Without glyphs the advance stays 0 and the size always passes the width first.
    if (!bytes)
        return 23.5;
    const std::size_t length = std::strlen(bytes.get());
    CGFloat advance = 0;
    // The first size tried is 1.5. The loop stops at the first size that is too large, and the
    // half step is taken off at the end: if the text first passes the width at 12.5, the answer is
    // 12.0.
    do {
        size += 0.5;
        CGContextSelectFont(context, font.get(), size, kCGEncodingMacRoman);
        CGContextShowTextAtPoint(context, 0, 0, bytes.get(), length);
        advance = CGContextGetTextPosition(context).x;
    } while (advance <= width && size <= width);
    // When the size number itself ends above the width, the answer is a fixed 24.0 - 0.5 = 23.5.
    if (size > width)
        size = 24.0;
    return size - 0.5;
}

double CGCOCOAGLUE_DRAWCFSTRINGFITTINGWIDTHINCONTEXT(CGContext* context, const QString& text, const QString& fontName,
                                                     CGFloat width, CGFloat x, CGFloat y, CGFloat r, CGFloat g,
                                                     CGFloat b, CGFloat a)
{
    // With a nil context or an empty font name this is 1.0, and the draw that follows does
    // nothing.
    const double size = CGCOCOAGLUE_CALCFITTINGCFSTRINGSIZEFORWIDINCONTEXT(context, text, fontName, width);
    CGCOCOAGLUE_DRAWCFSTRINGATPOSITIONINCONTEXTWITHCOLORANDALPHA(context, text, fontName, x, y, size, r, g, b, a);
    return size;
}
