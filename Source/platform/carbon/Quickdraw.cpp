/*
 * Draws with QPainter, or directly on the pixels, into the current port, a file-wide pointer that
 * SetPort replaces. Rectangles arrive in port coordinates and are shifted to image coordinates
 * before painting. CopyBits stands apart: it works on raw bit maps, whatever the current port is,
 * and during a recording it repeats into the picture what it puts in the recorded port. The shared
 * state has no lock, so callers must keep these calls from running at the same time.
 */
#include "platform/carbon/Quickdraw.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Not owned: a port must stop being current before it is destroyed.
CGrafPtr current = nullptr;

// The picture being recorded and the port it records.
std::shared_ptr<Picture> recording;
CGrafPtr recordedPort = nullptr;

QColor qcolor(const RGBColor& c) { return QColor::fromRgba64(c.red, c.green, c.blue); }

// QRect's two-point form includes its last pixel while Rect's right and bottom lie just outside,
// hence the 1 taken off. In a port whose left is 10, left 10 and right 14 become columns 0 to 3.
QRect local(const GrafPort& port, const Rect& r)
{
    return QRect(QPoint(r.left - port.portRect.left, r.top - port.portRect.top),
                 QPoint(r.right - port.portRect.left - 1, r.bottom - port.portRect.top - 1));
}

QFont portFont(const GrafPort& port)
{
    QFont font(port.fontName);
    // Qt does not accept a pixel size of zero or less.
    font.setPixelSize(std::max<int>(1, port.textSize));
    return font;
}

// XORs the colour bits of every pixel of the area with the pattern.
void xorArea(GrafPort& port, const Rect& r, QRgb pattern)
{
    // These writes bypass QPainter's clipping, so the area is cut to the image first; an empty one
    // runs no loop.
    const QRect area = local(port, r).intersected(port.pixels.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(port.pixels.scanLine(y));
        // The mask spares the top byte, which keeps the pixel opaque; a second pass with the same
        // pattern restores the colour.
        for (int x = area.left(); x <= area.right(); ++x)
            row[x] ^= pattern & 0x00FFFFFF;
    }
}

void fillArea(GrafPort& port, const Rect& r, const QColor& color)
{
    QPainter painter(&port.pixels);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(local(port, r), color);
}

void paintInPenMode(const Rect& r)
{
    if (!current || EmptyRect(r))
        return;
    // In patXor a white foreground inverts every colour bit and a black one changes nothing.
    if (current->pen.pnMode == patXor)
        xorArea(*current, r, qcolor(current->foreColor).rgb());
    else
        fillArea(*current, r, qcolor(current->foreColor));
}

QImage wrap(const BitMap& map)
{
    // The QImage uses the caller's memory without copying, so painting on it writes into the bit
    // map, whose memory must outlive it.
    return QImage(static_cast<uchar*>(map.baseAddr), map.bounds.right - map.bounds.left,
                  map.bounds.bottom - map.bounds.top, map.rowBytes, QImage::Format_RGB32);
}

} // namespace

void GetPort(CGrafPtr* port)
{
    if (port)
        *port = current;
}
void SetPort(CGrafPtr port) { current = port; }

Rect* GetPortBounds(CGrafPtr port, Rect* bounds)
{
    if (bounds)
        *bounds = port ? port->portRect : Rect{};
    return bounds;
}

BitMap GetPortBitMapForCopyBits(CGrafPtr port)
{
    if (!port)
        return {};
    // bits() first detaches an image that is shared, so writes through the map reach this port
    // alone. The address holds only while the port keeps that image.
    return {port->pixels.bits(), SInt32(port->pixels.bytesPerLine()), port->portRect};
}

void RGBForeColor(const RGBColor& color)
{
    if (current)
        current->foreColor = color;
}
void RGBBackColor(const RGBColor& color)
{
    if (current)
        current->backColor = color;
}
void GetForeColor(RGBColor* color)
{
    if (current && color)
        *color = current->foreColor;
}
void GetPenState(PenState* state)
{
    if (current && state)
        *state = current->pen;
}
void SetPenState(const PenState& state)
{
    if (current)
        current->pen = state;
}
void PenMode(SInt16 mode)
{
    if (current)
        current->pen.pnMode = mode;
}
void MoveTo(SInt16 h, SInt16 v)
{
    if (current)
        current->pen.pnLoc = {v, h};
}
void TextSize(SInt16 size)
{
    if (current)
        current->textSize = size;
}

void PaintRect(const Rect& r) { paintInPenMode(r); }

// Ignores the pen mode: the background colour replaces what is there.
void EraseRect(const Rect& r)
{
    if (current && !EmptyRect(r))
        fillArea(*current, r, qcolor(current->backColor));
}

void InvertRect(const Rect& r)
{
    if (current && !EmptyRect(r))
        xorArea(*current, r, 0x00FFFFFF);
}

void FrameRect(const Rect& r)
{
    if (!current || EmptyRect(r))
        return;
    const int pw = current->pen.pnSize.h, ph = current->pen.pnSize.v;
    // Opposite sides would meet or overlap, so the whole rectangle is painted once; with a pen of
    // 1 this covers widths up to 2.
    if (r.right - r.left <= 2 * pw || r.bottom - r.top <= 2 * ph) {
        paintInPenMode(r);
        return;
    }
    // Four pieces that do not overlap, so that an exclusive-or frame undoes itself.
    Rect top = r, bottom = r, left = r, right = r;
    top.bottom = SInt16(r.top + ph);
    bottom.top = SInt16(r.bottom - ph);
    // The sides run only between top and bottom. For a 10 by 10 rectangle at 0 and a pen of 1, the
    // top takes row 0, the bottom row 9 and the sides rows 1 to 8.
    left.top = right.top = top.bottom;
    left.bottom = right.bottom = bottom.top;
    left.right = SInt16(r.left + pw);
    right.left = SInt16(r.right - pw);
    for (const Rect& piece : {top, bottom, left, right})
        paintInPenMode(piece);
}

SInt16 StringWidth(const Str255& text)
{
    if (!current)
        return 0;
    return SInt16(QFontMetrics(portFont(*current)).horizontalAdvance(text.toQString()));
}

void DrawString(const Str255& text)
{
    if (!current)
        return;
    const QString string = text.toQString();
    {
        QPainter painter(&current->pixels);
        painter.setFont(portFont(*current));
        painter.setPen(qcolor(current->foreColor));
        painter.drawText(
            QPoint(current->pen.pnLoc.h - current->portRect.left, current->pen.pnLoc.v - current->portRect.top),
            string);
    }
    current->pen.pnLoc.h = SInt16(current->pen.pnLoc.h + StringWidth(text));
}

void DrawPicture(const PicHandle& picture, const Rect& r)
{
    if (!current || !picture || picture->image.isNull() || EmptyRect(r))
        return;
    QPainter painter(&current->pixels);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(local(*current, r)), picture->image);
}

Rect* QDGetPictureBounds(const PicHandle& picture, Rect* bounds)
{
    if (bounds)
        *bounds = picture ? picture->picFrame : Rect{};
    return bounds;
}

PicHandle OpenCPicture(const OpenCPicParams& params)
{
    if (recording || !current)
        return nullptr;
    const Rect& frame = params.srcRect;
    QImage image(std::max(0, frame.right - frame.left), std::max(0, frame.bottom - frame.top),
                 QImage::Format_ARGB32_Premultiplied);
    // Marks what no CopyBits reaches; DrawPicture blends, so the port shows through there.
    image.fill(Qt::transparent);
    recording = std::make_shared<Picture>(Picture{std::move(image), frame});
    recordedPort = current;
    // The caller's handle shares the picture still being filled, so it is complete only after
    // ClosePicture, which drops just this file's share.
    return recording;
}

void ClosePicture()
{
    recording.reset();
    recordedPort = nullptr;
}

void CopyBits(const BitMap& source, const BitMap& destination, const Rect& srcRect, const Rect& dstRect, SInt16,
              const void*)
{
    if (!source.baseAddr || !destination.baseAddr || EmptyRect(srcRect) || EmptyRect(dstRect))
        return;
    const QImage from = wrap(source);
    QImage to = wrap(destination);
    auto inMap = [](const BitMap& map, const Rect& r) {
        return QRect(r.left - map.bounds.left, r.top - map.bounds.top, r.right - r.left, r.bottom - r.top);
    };
    {
        QPainter painter(&to);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(inMap(destination, dstRect), from, inMap(source, srcRect));
    }
    // A bit map does not name its port, so the recorded one is recognised by the address of its
    // pixels. constBits() reads that address without detaching the image, which could change it.
    if (recording && recordedPort && destination.baseAddr == recordedPort->pixels.constBits()) {
        const Rect& frame = recording->picFrame;
        QPainter painter(&recording->image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // With a frame starting at left 20, a copy to left 25 lands in column 5 of the picture;
        // the painter clips what falls outside.
        painter.drawImage(QRect(dstRect.left - frame.left, dstRect.top - frame.top, dstRect.right - dstRect.left,
                                dstRect.bottom - dstRect.top),
                          // A port's pixels are opaque, whatever their first byte holds.
                          from.copy(inMap(source, srcRect)).convertToFormat(QImage::Format_ARGB32));
    }
}
