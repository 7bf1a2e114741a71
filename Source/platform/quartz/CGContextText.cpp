/*
 * Draws strings as glyph outlines. Mac OS Roman bytes are turned into a QString first, so both
 * kinds of text end in CGContextShowUnicodeText, which lays the glyphs along a pen, paints them as
 * one device-space path and then moves the text position past them. Fonts are loaded at one
 * reference size and scaled when drawn, so a cached outline serves any font size. The text
 * position is the translation part of the text matrix, which is how one call carries on where the
 * last ended.
 */
#include "platform/core/MacRoman.h"
#include "platform/quartz/CGContextInternal.h"
#include "platform/quartz/CGContextUnicodeText.h"

#include <QFont>
#include <QHash>

#include <cstring>

using namespace cgcontext;

namespace {

QRawFont fontNamed(const QString& name)
{
    // Looking a family up through fontconfig is slow; fitting loops select the same font often.
    static QHash<QString, QRawFont> cache;
    auto found = cache.find(name);
    if (found == cache.end()) {
        QFont font(name);
        // The requested size plays no part here, which is why the name alone is enough as the
        // cache key.
        font.setPixelSize(int(kCGFontReferenceSize));
        found = cache.insert(name, QRawFont::fromFont(font));
    }
    return *found;
}

// FreeType loads a glyph afresh each time it is asked for one; captions and
// fitting searches ask for the same glyphs over and over.
struct GlyphData {
    QPointF advance;
    QPainterPath outline;
};

GlyphData glyphData(const QRawFont& font, quint32 glyph)
{
    static QHash<QString, QHash<quint32, GlyphData>> cache;
    // The line break keeps family and style apart in the key. Pixel size is not in it, so fonts
    // passed here must share one size, as those from fontNamed do.
    QHash<quint32, GlyphData>& known = cache[font.familyName() + u'\n' + font.styleName()];
    auto found = known.find(glyph);
    if (found == known.end()) {
        const QPointF advance =
            font.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics).value(0);
        found = known.insert(glyph, {advance, font.pathForGlyph(glyph)});
    }
    // Returned by value, since a later insert may rehash the table and leave a reference dangling.
    return *found;
}

// Text matrix first, then the CTM: with Qt's operand order the left transform is applied first.
QTransform textSpace(const CGContext* c) { return CGAffineTransformToQTransform(textMatrix(c)) * c->gstate().ctm; }

} // namespace

void CGContextSelectFont(CGContext* c, const char* name, CGFloat size, CGTextEncoding)
{
    // A null name leaves both the font and the size as they were. The encoding argument is
    // ignored; the name is read as Mac OS Roman.
    if (!c || !name)
        return;
    state(c).font = fontNamed(MacRomanToQString(name, std::strlen(name)));
    state(c).fontSize = size;
}

void CGContextSetFontSize(CGContext* c, CGFloat size)
{
    if (c)
        state(c).fontSize = size;
}
void CGContextSetCharacterSpacing(CGContext* c, CGFloat spacing)
{
    if (c)
        state(c).characterSpacing = spacing;
}
void CGContextSetTextDrawingMode(CGContext* c, CGTextDrawingMode mode)
{
    if (c)
        state(c).textMode = mode;
}
void CGContextSetTextMatrix(CGContext* c, const CGAffineTransform& t)
{
    if (c)
        textMatrix(c) = t;
}

CGAffineTransform CGContextGetTextMatrix(const CGContext* c) { return c ? textMatrix(c) : CGAffineTransformIdentity; }

void CGContextSetTextPosition(CGContext* c, CGFloat x, CGFloat y)
{
    if (!c)
        return;
    // Only the translation changes, so a scale or slant set through CGContextSetTextMatrix is
    // kept. Setting the whole matrix, by contrast, also resets the position.
    textMatrix(c).tx = x;
    textMatrix(c).ty = y;
}

CGPoint CGContextGetTextPosition(const CGContext* c)
{
    return c ? CGPoint{textMatrix(c).tx, textMatrix(c).ty} : CGPointZero;
}

void CGContextShowText(CGContext* c, const char* bytes, std::size_t length)
{
    // A null context is not checked here because CGContextShowUnicodeText does so.
    if (bytes && length > 0)
        CGContextShowUnicodeText(c, MacRomanToQString(bytes, length));
}

void CGContextShowUnicodeText(CGContext* c, const QString& text)
{
    if (!c || text.isEmpty() || !c->gstate().font.isValid())
        return;
    const QList<quint32> glyphs = c->gstate().font.glyphIndexesForString(text);
    const CGFloat scale = c->gstate().fontSize / kCGFontReferenceSize;
    const CGTextDrawingMode mode = c->gstate().textMode;
    const bool paints = mode != kCGTextInvisible && mode != kCGTextClip;

    // Glyph outlines are y-down; text space is y-up.
    QPainterPath outline;
    CGFloat pen = 0;
    // The loop runs even when nothing is painted, because invisible text must still move the text
    // position.
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const GlyphData glyph = glyphData(c->gstate().font, glyphs[i]);
        if (paints)
            outline.addPath(QTransform(scale, 0, 0, -scale, pen, 0).map(glyph.outline));
        // Spacing is added unscaled, after the last glyph too. At half the reference size, an
        // advance of 40 with spacing 1 moves the pen by 21.
        pen += glyph.advance.x() * scale + c->gstate().characterSpacing;
    }
    if (paints) {
        const bool fill = mode == kCGTextFill || mode == kCGTextFillStroke || mode == kCGTextFillClip
                          || mode == kCGTextFillStrokeClip;
        const bool stroke = mode == kCGTextStroke || mode == kCGTextFillStroke || mode == kCGTextStrokeClip
                            || mode == kCGTextFillStrokeClip;
        const QPainterPath devicePath = textSpace(c).map(outline);
        // The final branch can only mean stroke alone, since the modes with neither fill nor
        // stroke were ruled out by paints.
        const CGPathDrawingMode pathMode = fill && stroke ? kCGPathFillStroke : fill ? kCGPathFill : kCGPathStroke;
        CGContextInternal::paintDevicePath(c, devicePath, pathMode);
    }
    // The pen's travel goes through the text matrix: with a scale of 2 and position (10,5), a pen
    // of 21 ends at (52,5). This must follow the painting, which reads the same matrix.
    const CGPoint moved = CGPointApplyAffineTransform({pen, 0}, textMatrix(c));
    textMatrix(c).tx = moved.x;
    textMatrix(c).ty = moved.y;
}

void CGContextShowTextAtPoint(CGContext* c, CGFloat x, CGFloat y, const char* bytes, std::size_t length)
{
    // The position is set even if the text turns out to be empty or null.
    CGContextSetTextPosition(c, x, y);
    CGContextShowText(c, bytes, length);
}

void CGContextShowUnicodeTextAtPoint(CGContext* c, CGFloat x, CGFloat y, const QString& text)
{
    CGContextSetTextPosition(c, x, y);
    CGContextShowUnicodeText(c, text);
}
