/*
 * Breaks an attributed string into lines that fit a box and draws them. The range is split into
 * paragraphs, each laid out by its own QTextLayout, while a running top carries the height used
 * from one to the next. Layout runs downwards from the box's top edge; line origins are given
 * upwards from its bottom, and CTFrameDraw flips the painter to match. Work stops at the first
 * line that does not fit, and the visible range tells the caller where to go on.
 */
#include "platform/quartz/CTFramesetter.h"

#include "platform/quartz/CGContextInternal.h"

#include <QTextCharFormat>
#include <QTextOption>

#include <algorithm>

namespace {

// Core Text's font where a string sets none.
const CTFontRef& defaultFont()
{
    static const CTFontRef font = CTFontCreateWithName(QStringLiteral("Helvetica"), 12);
    return font;
}

struct Paragraph {
    CFIndex start = 0;     // in the string
    CFIndex length = 0;    // without its end
    CFIndex endLength = 0; // 0 for the last paragraph without an end, 2 for CR LF
};

// Splits [start, end) at its paragraph ends. "ab\r\ncd" gives {0, 2, 2} and {4, 2, 0}. Text that
// finishes with an end gets no empty paragraph after it, while two ends in a row do give an empty
// one between them.
std::vector<Paragraph> paragraphsOf(const QString& text, CFIndex start, CFIndex end)
{
    std::vector<Paragraph> paragraphs;
    CFIndex from = start;
    for (CFIndex i = start; i < end; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n' && c != QChar::ParagraphSeparator)
            continue;
        // A CR LF pair counts as one end only if both lie in the range; the index then skips the
        // LF, which would otherwise start an empty paragraph.
        const CFIndex endLength = (c == u'\r' && i + 1 < end && text.at(i + 1) == u'\n') ? 2 : 1;
        paragraphs.push_back({from, i - from, endLength});
        i += endLength - 1;
        from = i + 1;
    }
    if (from < end)
        paragraphs.push_back({from, end - from, 0});
    return paragraphs;
}

CTFontRef fontAt(const CFAttributedString& s, CFIndex i)
{
    CTFontRef font = s.get<CTFontRef>(i, kCTFontAttributeName);
    return font ? font : defaultFont();
}

QTextCharFormat formatAt(const CFAttributedString& s, CFIndex i)
{
    QTextCharFormat format;
    format.setFont(fontAt(s, i)->font);
    if (const CGColorRef color = s.get<CGColorRef>(i, kCTForegroundColorAttributeName))
        format.setForeground(color->toQColor());
    else
        format.setForeground(QColor(Qt::black));
    return format;
}

Qt::Alignment alignmentOf(CTTextAlignment alignment)
{
    switch (alignment) {
    case kCTTextAlignmentRight: return Qt::AlignRight;
    case kCTTextAlignmentCenter: return Qt::AlignHCenter;
    case kCTTextAlignmentJustified: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

std::shared_ptr<QTextLayout> layoutOf(const CFAttributedString& s, const Paragraph& p)
{
    auto layout = std::make_shared<QTextLayout>(s.string.mid(p.start, p.length));
    // An empty paragraph takes its line height from the font of its end.
    const CFIndex fontIndex = std::min<CFIndex>(p.start, std::max<CFIndex>(0, s.string.size() - 1));
    layout->setFont(fontAt(s, fontIndex)->font);
    QList<QTextLayout::FormatRange> formats;
    // Neighbours with equal formats are merged into one range. Ranges count from the paragraph's
    // start, attributes from the string's, hence p.start + i.
    for (CFIndex i = 0; i < p.length; ++i) {
        const QTextCharFormat format = formatAt(s, p.start + i);
        if (!formats.isEmpty() && formats.last().format == format)
            ++formats.last().length;
        else
            formats.append({static_cast<int>(i), 1, format});
    }
    layout->setFormats(formats);
    // The style at the paragraph's first character decides the alignment for all of it.
    QTextOption option(
        alignmentOf(CTParagraphStyleGetAlignment(s.get<CTParagraphStyleRef>(p.start, kCTParagraphStyleAttributeName))));
    // A word wider than the box is broken inside rather than running over the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    return layout;
}

// Lays the paragraph's lines out below top; false when a line no longer fitted.
bool layOutParagraph(const CFAttributedString& s, const Paragraph& p, CGSize box, CGFloat& top, CTFrame& frame)
{
    auto layout = layoutOf(s, p);
    bool fitted = true;
    layout->beginLayout();
    for (int n = 0;; ++n) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        // The width is what fills the line with text, so it must be set before the metrics are
        // read.
        line.setLineWidth(box.width);
        // Leading is left out of the test, since nothing follows the last line. With ascent 9,
        // descent 3 and leading 2, a box 26 high takes two lines: the second starts at 14 and ends
        // at 26.
        if (top + line.ascent() + line.descent() > box.height) {
            fitted = false;
            break;
        }
        line.setPosition(QPointF(0, top));
        // The last line also takes the paragraph's end characters, so line ranges follow on
        // without gaps. "ab" with CR LF gives a range of 4.
        const bool last = line.textStart() + line.textLength() >= p.length;
        CTLine l;
        l.range = CFRangeMake(p.start + line.textStart(), line.textLength() + (last ? p.endLength : 0));
        // The baseline measured up from the box's lower edge: in a box 100 high, a first line with
        // ascent 9 has y = 91.
        l.origin = CGPointMake(0, box.height - (top + line.ascent()));
        l.ascent = line.ascent();
        l.descent = line.descent();
        l.leading = line.leading();
        l.width = line.horizontalAdvance();
        // Each line shares the layout, which keeps it alive for CTFrameDraw; lineInLayout finds
        // the line in it again.
        l.layout = layout;
        l.lineInLayout = n;
        frame.lines.push_back(std::make_shared<CTLine>(l));
        top += line.ascent() + line.descent() + line.leading();
    }
    layout->endLayout();
    return fitted;
}

} // namespace

CTFramesetterRef CTFramesetterCreateWithAttributedString(const CFAttributedStringRef& string)
{
    if (!string)
        return nullptr;
    // The framesetter holds its own copy, so later edits to the caller's string do not change its
    // frames.
    return std::make_shared<const CTFramesetter>(CTFramesetter{CFAttributedStringCreateMutableCopy(0, string)});
}

CTFrameRef CTFramesetterCreateFrame(const CTFramesetterRef& framesetter, CFRange stringRange, const CGPathRef& path)
{
    if (!framesetter || !path)
        return nullptr;
    const CFAttributedString& s = *framesetter->string;
    const CFIndex size = s.string.size();
    const CFIndex start = std::clamp<CFIndex>(stringRange.location, 0, size);
    // A length of 0 means up to the end of the string. Location 5 and length 10 in a string of 8
    // give 5 to 8.
    const CFIndex end = stringRange.length > 0 ? std::min(size, start + stringRange.length) : size;

    auto frame = std::make_shared<CTFrame>();
    // Just the bounding box counts: lines do not follow the outline of another shape.
    frame->bounds = CGRectStandardize(CGPathGetBoundingBox(path));
    CGFloat top = 0;
    // Going on after a paragraph that did not fit could place later, smaller text where the
    // missing lines belong.
    for (const Paragraph& p : paragraphsOf(s.string, start, end))
        if (!layOutParagraph(s, p, frame->bounds.size, top, *frame))
            break;
    // If no line fitted, the visible range is empty at start; a caller that pages through text
    // must check for this or it will not advance.
    const CFIndex visibleEnd =
        frame->lines.empty() ? start : frame->lines.back()->range.location + frame->lines.back()->range.length;
    frame->visibleRange = CFRangeMake(start, visibleEnd - start);
    return frame;
}

CFRange CTFrameGetVisibleStringRange(const CTFrameRef& frame)
{
    return frame ? frame->visibleRange : CFRangeMake(0, 0);
}

const std::vector<CTLineRef>& CTFrameGetLines(const CTFrameRef& frame)
{
    // Static, so the returned reference stays valid for a nil frame. Otherwise it lasts as long as
    // the frame.
    static const std::vector<CTLineRef> none;
    return frame ? frame->lines : none;
}

// Each out pointer may be null; for a nil line the others are set to 0.
double CTLineGetTypographicBounds(const CTLineRef& line, CGFloat* ascent, CGFloat* descent, CGFloat* leading)
{
    if (ascent)
        *ascent = line ? line->ascent : 0;
    if (descent)
        *descent = line ? line->descent : 0;
    if (leading)
        *leading = line ? line->leading : 0;
    return line ? line->width : 0;
}

void CTFrameDraw(const CTFrameRef& frame, CGContext* context)
{
    if (!frame || !context || frame->lines.empty())
        return;
    auto painter = CGContextInternal::userPainter(context);
    // Lines were laid out downwards from the box's top edge.
    painter->translate(frame->bounds.origin.x, frame->bounds.origin.y + frame->bounds.size.height);
    // Turns y downwards from the box's top. With the box at y = 50 and 100 high, a baseline 9
    // below the top lands at 141, which is 50 plus the line's origin of 91.
    painter->scale(1, -1);
    // Drawn at (0, 0) because setPosition already stored each line's distance from the top.
    for (const CTLineRef& line : frame->lines)
        line->layout->lineAt(line->lineInLayout).draw(painter.get(), QPointF(0, 0));
}
