/*
 * Measures and draws single lines of text through the context's text calls. The strings are first
 * reduced to a Label, which points into them. Widths are found by showing the text invisibly and
 * reading how far the text position moved; the fitting search repeats this at growing sizes and
 * caches its result. The port procedures begin a context on the port and turn y over, then hand on
 * to the context procedures, except the boxed one, which measures and draws by itself.
 */
#include "toolkit/CGglue_text.h"

#include "platform/carbon/QDCGContext.h"
#include "toolkit/CGglue.h"
#include "toolkit/commonprocs.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace {

// The text's bytes up to its first NUL; the string keeps them NUL-terminated.
std::string_view cText(Str255& s)
{
    // The length byte is skipped below and strlen needs a terminator, so the string is delimited
    // first. The view points into s and is valid only as long as s is.
    COMMONPROCS_ZERODELIMITSTRING(s);
    const char* bytes = reinterpret_cast<const char*>(s.data() + 1);
    return {bytes, std::strlen(bytes)};
}

// A text and its font name as the context's text calls take them.
struct Label {
    // Both members borrow the strings' bytes, so a label must not outlive the strings it was made
    // from.
    std::string_view text;
    const char* font;
    bool empty() const { return text.empty() || *font == 0; }
};

// Takes references because the label points into the arguments. The callers pass their own
// by-value parameters, which live until they return, and their caller's strings stay unchanged.
Label labelOf(Str255& text, Str255& fontName) { return {cText(text), cText(fontName).data()}; }

// The integer division keeps the high byte: 65535 becomes 255 and then 1.0, 33023 becomes 128 and
// then about 0.502.
CGFloat component(UInt16 value) { return (value / 256) / 255.0; }

void setFillColor(CGContext* c, const RGBColor& color, double alpha)
{
    CGContextSetRGBFillColor(c, component(color.red), component(color.green), component(color.blue), alpha);
}

void setStrokeColor(CGContext* c, const RGBColor& color, double alpha)
{
    CGContextSetRGBStrokeColor(c, component(color.red), component(color.green), component(color.blue), alpha);
}

// Shows the text invisibly at the origin and answers the text position's x.
double advanceAt(CGContext* c, std::string_view text, const char* font, double size)
{
    // The caller must have set the invisible text mode, or this would paint at the origin.
    // Starting at x 0 makes the final position the advance itself.
    CGContextSelectFont(c, font, size, kCGEncodingMacRoman);
    CGContextShowTextAtPoint(c, 0, 0, text.data(), text.size());
    return CGContextGetTextPosition(c).x;
}

// The fitting search counts sizes 1.0 + 0.5 k. The advance never shrinks as the
// size grows, so bisecting finds the step that counting up would stop at.
double sizeOfStep(int step) { return 1.0 + 0.5 * step; }

// A text whose advance does not grow with its size (zero-width characters)
// would be searched forever; the search stops at eight times the width.
int lastStep(SInt16 maxWid) { return std::max(1, 16 * static_cast<int>(maxWid)); }

int firstTooWideStep(CGContext* c, std::string_view text, const char* font, SInt16 maxWid)
{
    // A text exactly maxWid wide still fits.
    const auto tooWide = [&](int step) { return advanceAt(c, text, font, sizeOfStep(step)) > maxWid; };
    // Step 0 is never tried, so the answer is at least 1. A maxWid of zero or less makes high 1
    // too, and both loops are skipped.
    int low = 1, high = lastStep(maxWid);
    int probe = 1;
    // Doubles the step until one is too wide, keeping low just above the last that fitted. If 21
    // is the first too wide, 1 to 16 fit and 32 does not, which leaves 17 to 32 to search.
    while (probe < high && !tooWide(probe)) {
        low = probe + 1;
        probe *= 2;
    }
    // Doubling can jump over the limit: for maxWid 3 the limit is 48 while probe reaches 64.
    high = std::min(high, probe);
    // The answer stays within low to high. From 17 to 32 the middles 24, 20, 22 and 21 are tried
    // and 21 is left. If nothing was too wide, the limit itself comes back.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (tooWide(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Redraws ask for the same captions again and again.
using FitKey = std::tuple<std::string, std::string, SInt16, CGFloat>;

int cachedFirstTooWideStep(CGContext* c, std::string_view text, const char* font, SInt16 maxWid)
{
    // One cache serves all contexts, so whatever changes the advance must be in the key or be
    // fixed by the caller, as the character spacing is.
    static std::map<FitKey, int> cache;
    // The key owns copies of the texts, since the views end with the caller's strings. The text
    // matrix's a is included so that a caption under another a is searched afresh.
    FitKey key{std::string(text), std::string(font), maxWid, CGContextGetTextMatrix(c).a};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    // The whole cache is dropped at once, so it never holds more than 513 entries.
    if (cache.size() > 512)
        cache.clear();
    const int step = firstTooWideStep(c, text, font, maxWid);
    cache.emplace(std::move(key), step);
    return step;
}

// Leaves font, text mode and both colours set on the context; a caller that wants them back must
// save the state around it.
void showFilledAndStroked(CGContext* c, SInt16 x, SInt16 y, double size, const Label& label, const RGBColor& fillColor,
                          const RGBColor& strokeColor, double alpha)
{
    CGContextSelectFont(c, label.font, size, kCGEncodingMacRoman);
    CGContextSetTextDrawingMode(c, kCGTextFillStroke);
    setFillColor(c, fillColor, alpha);
    setStrokeColor(c, strokeColor, alpha);
    CGContextShowTextAtPoint(c, x, y, label.text.data(), label.text.size());
}

} // namespace

double CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(CGContext* context, SInt16 maxWid, SInt16, SInt16, Str255 text,
                                                 Str255 fontName)
{
    const Label label = labelOf(text, fontName);
    if (!context || label.empty())
        return 1.0;
    // Both settings must come before the search: the spacing is part of the advance, and the
    // invisible mode keeps the trial texts from showing.
    CGContextSetCharacterSpacing(context, 1.0);
    CGContextSetTextDrawingMode(context, kCGTextInvisible);
    // A cache hit does not touch the context, which is why the measurement is repeated after it.
    const double tooWide = sizeOfStep(cachedFirstTooWideStep(context, label.text, label.font, maxWid));
    // Leaves the font and text position as the last step of the search does.
    advanceAt(context, label.text, label.font, tooWide);
    // One step back from the first size that was too wide: step 21 is 11.5, so 11.0 fits. Step 1
    // gives 1.0, which is returned without having been measured.
    return tooWide - 0.5;
}

void CGGLUE_DRAWTEXTATPOSITIONINCONTEXTWITHCOLORANDALPHA(CGContext* context, SInt16 x, SInt16 y, double size,
                                                         Str255 text, Str255 fontName, const RGBColor& color,
                                                         double alpha)
{
    const Label label = labelOf(text, fontName);
    if (!context || label.empty())
        return;
    // Saved only after the early return, so each save meets its restore. The fill and stroke mode
    // set below ends with it.
    CGContextSaveGState(context);
    CGContextSetAllowsAntialiasing(context, true);
    CGContextSetShouldAntialias(context, true);
    showFilledAndStroked(context, x, y, size, label, color, color, alpha);
    CGContextRestoreGState(context);
    CGContextFlush(context);
}

double CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(CGContext* context, SInt16 maxWid, SInt16 x, SInt16 y, Str255 text,
                                            Str255 fontName, const RGBColor& color, double alpha)
{
    // The search must run first on the same context, because the spacing of 1.0 it leaves makes
    // the drawn text as wide as the measured one.
    const double size = CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(context, maxWid, x, y, text, fontName);
    CGGLUE_DRAWTEXTATPOSITIONINCONTEXTWITHCOLORANDALPHA(context, x, y, size, text, fontName, color, alpha);
    return size;
}

void CGGLUE_DRAWTEXTATPOSITIONINCONTEXTWITHTWOCOLORSANDALPHA(CGContext* context, SInt16 x, SInt16 y, double size,
                                                             Str255 text, Str255 fontName, const RGBColor& fillColor,
                                                             const RGBColor& strokeColor, double alpha)
{
    const Label label = labelOf(text, fontName);
    if (!context || label.empty())
        return;
    showFilledAndStroked(context, x, y, size, label, fillColor, strokeColor, alpha);
    CGContextFlush(context);
}

void CGGLUE_DRAWTEXTWITHSIZECENTEREDINCONTEXT(CGContext* context, Str255 text, Str255 fontName, double size,
                                              double centerX, double centerY, const RGBColor& color, double alpha)
{
    if (!context)
        return;
    const Label label = labelOf(text, fontName);
    CGContextSaveGState(context);
    if (!label.empty()) {
        CGContextSetCharacterSpacing(context, 1.0);
        // Measuring has to happen in the invisible mode, and the fill mode must be set before the
        // text is shown for real.
        CGContextSetTextDrawingMode(context, kCGTextInvisible);
        const double advance = advanceAt(context, label.text, label.font, size);
        CGContextSetTextDrawingMode(context, kCGTextFill);
        setFillColor(context, color, alpha);
        // An advance of 50 around centre 100 starts at x 75. At size 12 the baseline for centre
        // 100 is 100 - 6 + 2 = 96.
        CGContextShowTextAtPoint(context, centerX - advance / 2, centerY - size / 2 + size / 6, label.text.data(),
                                 label.text.size());
    }
    CGContextRestoreGState(context);
}

double CGGLUE_DRAWTEXTFITTINGWIDTHINGW(CGrafPtr port, SInt16 maxWid, SInt16 x, SInt16 y, Str255 text, Str255 fontName,
                                       const RGBColor& color, double alpha)
{
    COMMONPROCS_ASSERT(port, "NIL theGW in DrawTextFittingWidthInGW");
    Rect bounds;
    GetPortBounds(port, &bounds);
    const QDPortContext context(port);
    // The port counts y downwards and the context upwards: with bottom 200, y 30 becomes 170.
    return CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(context.get(), maxWid, x, static_cast<SInt16>(bounds.bottom - y), text,
                                                fontName, color, alpha);
}

void CGGLUE_GWDRAWTEXTWITHSIZECENTEREDINRECT(CGrafPtr port, double size, Rect rect, Str255 text, Str255 fontName,
                                             const RGBColor& color, double alpha)
{
    COMMONPROCS_ASSERT(port, "NIL theGW in GWDrawTextWithSizeCenteredInRect");
    Rect bounds;
    GetPortBounds(port, &bounds);
    // Halves are whole numbers: a rectangle from 10 to 21 has its centre at 10 + 5 = 15.
    // Vertically, with port bottom 200 and a rectangle from 40 to 60, the centre is 200 - (60 -
    // 10) = 150.
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const double centerX = rect.left + width / 2;
    const double centerY = bounds.bottom - (rect.bottom - height / 2);
    const QDPortContext context(port);
    CGGLUE_DRAWTEXTWITHSIZECENTEREDINCONTEXT(context.get(), text, fontName, size, centerX, centerY, color, alpha);
}

void CGGLUE_CGDRAWJUSTIFIEDTEXTINGWBOX(CGrafPtr port, Rect box, SInt16 justification, double size, Str255 text,
                                       Str255 fontName, const RGBColor& color, double alpha, SInt16 mode)
{
    const Label label = labelOf(text, fontName);
    if (label.text.empty() || !port)
        return;
    Rect bounds;
    GetPortBounds(port, &bounds);
    const QDPortContext scope(port);
    CGContext* c = scope.get();
    CGContextSaveGState(c);
    // Set inside the saved state, so the clip ends with the restore below.
    CGContextClipToRect(c, CGGLUE_QDRECTTOGCRECT(box, bounds));
    CGContextSetShouldAntialias(c, false);
    CGContextSetCharacterSpacing(c, 1.0);
    CGContextSetTextDrawingMode(c, kCGTextInvisible);
    const double advance = advanceAt(c, label.text, label.font, size);
    const int width = box.right - box.left, height = box.bottom - box.top;
    double x = box.left + 1;
    // The centred case works in whole points: in a box from 0 to 101 an advance of 40.6 starts at
    // 50 - 20 = 30. Set right, the same text starts at 100 - 40.6 = 59.4.
    if (justification == 2)
        x = box.left + width / 2 - static_cast<int>(advance) / 2;
    else if (justification == 3)
        x = box.right - 1 - advance;
    // Puts the baseline half the size below the box's middle: with port bottom 200, a box from 100
    // to 120 and size 12 it is 80 + 10 - 6 = 84.
    const double y = (bounds.bottom - box.bottom) + height / 2 - static_cast<int>(size) / 2;
    CGContextSelectFont(c, label.font, size, kCGEncodingMacRoman);
    // Replaces the invisible mode used for measuring, without which nothing would show.
    CGContextSetTextDrawingMode(c, mode == 1 ? kCGTextFill : mode == 2 ? kCGTextStroke : kCGTextFillStroke);
    setFillColor(c, color, alpha);
    setStrokeColor(c, color, alpha);
    CGContextShowTextAtPoint(c, x, y, label.text.data(), label.text.size());
    CGContextRestoreGState(c);
}
