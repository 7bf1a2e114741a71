/*
 * Lays out and draws styled text with Core Text. Text becomes an attributed string with colour,
 * alignment and font, then a framesetter breaks it into lines inside a path, and the frame is
 * either drawn or measured. The fitting calls measure the same text at growing sizes on copies and
 * set the font on the real string once the size is known. The graphics port calls convert
 * QuickDraw rectangles, begin a context for the one call and hand over to the Quartz versions.
 * Nothing is kept between calls.
 */
#include "toolkit/CTGlue.h"

#include "platform/carbon/QDCGContext.h"
#include "toolkit/CGcommonprocs.h"
#include "toolkit/CGglue.h"

#include <algorithm>

namespace {

// A finite number large enough that the frame's height does not cut off lines. It never shows in
// the result, since heights are summed from the lines themselves.
constexpr CGFloat kUnlimitedHeight = 3.4e37;

CFRange wholeRange(const CFAttributedStringRef& string) { return CFRangeMake(0, CFAttributedStringGetLength(string)); }

// The text with its colour and paragraph style over the whole of it.
CFMutableAttributedStringRef styledString(const QString& text, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha,
                                          SInt16 justification)
{
    // Attributes can be set on a mutable string only, hence the copy. No font is set here: callers
    // add it, because the fitting path does not know the size yet.
    CFMutableAttributedStringRef string = CFAttributedStringCreateMutableCopy(0, CFAttributedStringCreate(text));
    const CFRange all = wholeRange(string);
    CFAttributedStringSetAttribute(string, all, kCTForegroundColorAttributeName,
                                   CGCOMMONPROCS_CREATECGCOLOR(red, green, blue, alpha));
    CFAttributedStringSetAttribute(string, all, kCTParagraphStyleAttributeName,
                                   CTGLUE_CREATEJUSTIFICATIONSTYLESETTING(justification));
    return string;
}

CTFrameRef frameOf(const CFAttributedStringRef& string, const CGPathRef& path)
{
    // A range of length 0 tells the framesetter to go on until the text or the path runs out, so
    // this lays out the whole string and not an empty part.
    return CTFramesetterCreateFrame(CTFramesetterCreateWithAttributedString(string), CFRangeMake(0, 0), path);
}

CTFrameRef frameWithFont(const CFAttributedStringRef& string, const QString& fontName, CGFloat size, CFIndex length,
                         const CGPathRef& path)
{
    // Works on a copy so that trying one size after another leaves the caller's string without a
    // font. Characters from length onwards keep the attributes they had.
    CFMutableAttributedStringRef copy = CFAttributedStringCreateMutableCopy(0, string);
    CFAttributedStringSetAttribute(copy, CFRangeMake(0, length), kCTFontAttributeName,
                                   CTFontCreateWithName(fontName, size));
    return frameOf(copy, path);
}

// The port's QuickDraw rectangle in the Quartz space of a context begun on it.
CGRect inPortSpace(CGrafPtr port, const Rect& r)
{
    // The port's bounds are needed to turn the y axis over. Text and clip rectangles go through
    // the same conversion and so stay in line with each other.
    Rect bounds;
    GetPortBounds(port, &bounds);
    return CGGLUE_QDRECTTOGCRECT(r, bounds);
}

} // namespace

CFMutableAttributedStringRef CTGlueCreateAttributedText(const QString& text, const QString& fontName, CGFloat size,
                                                        CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha,
                                                        SInt16 justification, bool firstLineBold)
{
    CFMutableAttributedStringRef string = styledString(text, red, green, blue, alpha, justification);
    const CTFontRef plain = CTFontCreateWithName(fontName, size);
    if (!firstLineBold) {
        CFAttributedStringSetAttribute(string, wholeRange(string), kCTFontAttributeName, plain);
        return string;
    }
    // Only character 13 ends the first line; a line feed does not. In "Title" + return + "Body" it
    // is found at 5, so 0 to 4 are bold and the plain range starts at 5 with length 5, the return
    // included. Without a return the plain range is empty.
    const qsizetype found = text.indexOf(QChar(13));
    const CFIndex firstLineEnd = found < 0 ? text.size() : found;
    CFAttributedStringSetAttribute(string, CFRangeMake(0, firstLineEnd), kCTFontAttributeName,
                                   CTFontCreateWithName(fontName + QStringLiteral(" Bold"), size));
    CFAttributedStringSetAttribute(string, CFRangeMake(firstLineEnd, text.size() - firstLineEnd), kCTFontAttributeName,
                                   plain);
    return string;
}

void CTGLUE_CTDRAWTEXTINTOCGRECTANDCONTEXT(const QString& text, CGRect rect, CGContext* context,
                                           const QString& fontName, CGFloat size, CGFloat red, CGFloat green,
                                           CGFloat blue, CGFloat alpha, SInt16 justification, bool firstLineBold)
{
    const CFAttributedStringRef string =
        CTGlueCreateAttributedText(text, fontName, size, red, green, blue, alpha, justification, firstLineBold);
    CTFrameDraw(frameOf(string, CGPathCreateWithRect(rect)), context);
}

void CTGLUE_CTDRAWTEXTFITTINGRECTINCONTEXT(const QString& text, const QString& fontName, CGRect rect,
                                           CGContext* context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha,
                                           SInt16 justification)
{
    // One path serves for both measuring and drawing, so the lines break in the drawing as they
    // did when the size was found.
    const CGPathRef path = CGPathCreateWithRect(rect);
    CFMutableAttributedStringRef string = styledString(text, red, green, blue, alpha, justification);
    SInt32 lines = 0;
    const CGFloat size =
        CTGLUE_CALCULATEMAXFONTSIZEFITTINGPATHFORATTRIBUTEDSTRING(string, fontName, rect, path, text.size(), lines);
    // The search put fonts on its own copies only, so the string still needs the chosen one before
    // it is drawn.
    CFAttributedStringSetAttribute(string, wholeRange(string), kCTFontAttributeName,
                                   CTFontCreateWithName(fontName, size));
    CTFrameDraw(frameOf(string, path), context);
    CGContextFlush(context);
}

CGFloat CTGLUE_CALCULATEMAXFONTSIZEFITTINGPATHFORATTRIBUTEDSTRING(const CFAttributedStringRef& string,
                                                                  const QString& fontName, CGRect rect,
                                                                  const CGPathRef& path, CFIndex length,
                                                                  SInt32& lineCount)
{
    // Wider than the rectangle on purpose: storing it in width makes the loop condition false and
    // ends the search.
    const CGFloat tooWide = rect.size.width + 10;
    CGFloat size = 4.0, width = 0, height = 0;
    SInt32 firstLineCount = -1;
    lineCount = 0;
    // Keeps the font range inside the string, and a negative length becomes 0.
    length = std::clamp<CFIndex>(length, 0, CFAttributedStringGetLength(string));
    // With a rectangle 200 wide and 50 high, text that fits up to 20 and is too wide at 21 leaves
    // the loop with size 22, giving 20. When the height itself stops the loop, as with height 10,
    // 9 is the last size tried and the result is 8. At a height of 4 or less nothing is laid out
    // and the result is 2.
    while (size < rect.size.height && width < rect.size.width && height < rect.size.height) {
        const CTFrameRef frame = frameWithFont(string, fontName, size, length, path);
        // Fewer visible characters than asked for means the path cut the text off. The bounds
        // would cover just the visible lines and look as if they fitted, so this is tested first.
        if (CTFrameGetVisibleStringRange(frame).length < length) {
            width = tooWide;
        } else {
            SInt32 lines = 0;
            const CGRect bounds = CTGLUE_GETCTFRAMEBOUNDS(frame, lines);
            height = bounds.size.height;
            width = bounds.size.width;
            // The first measured size sets the line count that later sizes must keep. Text on two
            // lines at 4 that wraps to three at 15 ends the search there, and the result is 14.
            if (firstLineCount < 0)
                firstLineCount = lineCount = lines;
            else if (lines != firstLineCount)
                width = tooWide;
        }
        size += 1.0;
    }
    // The loop adds 1 after the last try, so taking off 2 lands one point below that try. If even
    // 4 does not fit, this gives 3.
    return size - 2.0;
}

CGRect CTGLUE_GETCTDRAWINGBOUNDSFORPATH(const CFAttributedStringRef& string, const QString& fontName, CFIndex length,
                                        CGFloat size, const CGPathRef& path)
{
    // The line count is required by the call but not handed on. The length is not clamped here, so
    // it must lie within the string.
    SInt32 lines = 0;
    return CTGLUE_GETCTFRAMEBOUNDS(frameWithFont(string, fontName, size, length, path), lines);
}

CGRect CTGLUE_GETCTFRAMEBOUNDS(const CTFrameRef& frame, SInt32& lineCount)
{
    CGFloat width = 0, height = 0;
    const std::vector<CTLineRef>& lines = CTFrameGetLines(frame);
    for (const CTLineRef& line : lines) {
        CGFloat ascent = 0, descent = 0, leading = 0;
        width = std::max<CGFloat>(width, CTLineGetTypographicBounds(line, &ascent, &descent, &leading));
        height += ascent + descent + leading;
    }
    lineCount = static_cast<SInt32>(lines.size());
    return CGRectMake(0, 0, width, height);
}

CGSize CTGLUE_CALCULATEHEIGHTFORSTRINGANDWIDTH(const CFAttributedStringRef& string, float width)
{
    SInt32 lines = 0;
    // The string must already carry its font. The width returned is that of the widest line after
    // wrapping, which may be less than the width asked for.
    const CGRect bounds = CTGLUE_GETCTFRAMEBOUNDS(
        frameOf(string, CGPathCreateWithRect(CGRectMake(0, 0, width, kUnlimitedHeight))), lines);
    return bounds.size;
}

CTParagraphStyleRef CTGLUE_CREATEJUSTIFICATIONSTYLESETTING(SInt16 justification)
{
    CTTextAlignment alignment = kCTTextAlignmentLeft;
    if (justification == 2)
        alignment = kCTTextAlignmentCenter;
    else if (justification == 3)
        alignment = kCTTextAlignmentRight;
    return CTParagraphStyleCreate({{kCTParagraphStyleSpecifierAlignment, alignment}});
}

void CTGLUE_CTDRAWTEXTINTOQDRECTANDGW(const QString& text, Rect rect, CGrafPtr port, const QString& fontName,
                                      CGFloat size, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha,
                                      SInt16 justification, bool firstLineBold)
{
    // The context lives until the end of the function, so it must be made before the drawing that
    // uses it.
    const QDPortContext context(port);
    CTGLUE_CTDRAWTEXTINTOCGRECTANDCONTEXT(text, inPortSpace(port, rect), context.get(), fontName, size, red, green,
                                          blue, alpha, justification, firstLineBold);
}

void CTGLUE_CTDRAWTEXTINTOQDRECTANDGWWITHCLIP(const QString& text, Rect rect, CGrafPtr port, Rect clip,
                                              const QString& fontName, CGFloat size, CGFloat red, CGFloat green,
                                              CGFloat blue, CGFloat alpha, SInt16 justification, bool firstLineBold)
{
    const QDPortContext context(port);
    CGContextSaveGState(context.get());
    // Clipping has to come before the drawing it limits, and between save and restore, because a
    // clip can only be narrowed and is undone by restoring the state.
    CGContextClipToRect(context.get(), inPortSpace(port, clip));
    CTGLUE_CTDRAWTEXTINTOCGRECTANDCONTEXT(text, inPortSpace(port, rect), context.get(), fontName, size, red, green,
                                          blue, alpha, justification, firstLineBold);
    CGContextRestoreGState(context.get());
}

void CTGLUE_CTDRAWTEXTFITTINGINGWBOX(const QString& text, const QString& fontName, Rect box, CGrafPtr port, CGFloat red,
                                     CGFloat green, CGFloat blue, CGFloat alpha, SInt16 justification)
{
    const QDPortContext context(port);
    CGContextSaveGState(context.get());
    CTGLUE_CTDRAWTEXTFITTINGRECTINCONTEXT(text, fontName, inPortSpace(port, box), context.get(), red, green, blue,
                                          alpha, justification);
    CGContextRestoreGState(context.get());
}
