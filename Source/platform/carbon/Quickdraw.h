#pragma once
// The older drawing model: graphics ports over a QImage (y down, integer
// coordinates), a current port with its pen, colours and text size, and
// pictures. A port's pixels are 32-bit xRGB (QImage::Format_RGB32, alpha always
// 0xFF). The drawing calls act on the current port and do nothing when there is none.

#include "platform/carbon/Str255.h"
#include "platform/core/MacTypes.h"

#include <QImage>
#include <QString>

#include <memory>

inline constexpr SInt16 srcCopy = 0;
inline constexpr SInt16 patCopy = 8;
inline constexpr SInt16 patXor = 10;

// Every bit map is 32-bit xRGB.
struct BitMap {
    void* baseAddr = nullptr;
    SInt32 rowBytes = 0;
    Rect bounds;
};

struct PenState {
    Point pnLoc;
    Point pnSize{1, 1};
    SInt16 pnMode = patCopy;
};

class GrafPort {
public:
    GrafPort(QImage pixels, const Rect& bounds) : pixels(std::move(pixels)), portRect(bounds) {}
    QImage pixels;
    Rect portRect; // port coordinates of the pixels' top-left corner and size
    RGBColor foreColor{0, 0, 0};
    RGBColor backColor{0xFFFF, 0xFFFF, 0xFFFF};
    PenState pen;
    QString fontName = QStringLiteral("Helvetica");
    SInt16 textSize = 12;
    bool pixelsLocked = false;
    std::shared_ptr<unsigned char[]> buffer; // memory the pixels live in, when not their own
};
using CGrafPtr = GrafPort*;
using GDHandle = void*;

// A picture: an image drawn scaled into the rectangle asked for.
struct Picture {
    QImage image;
    Rect picFrame;
};
using PicHandle = std::shared_ptr<const Picture>;

using Fixed = SInt32;

struct OpenCPicParams {
    Rect srcRect;
    Fixed hRes = 72 << 16;
    Fixed vRes = 72 << 16;
    SInt16 version = -2;
};

void GetPort(CGrafPtr* port);
void SetPort(CGrafPtr port);
Rect* GetPortBounds(CGrafPtr port, Rect* bounds);
BitMap GetPortBitMapForCopyBits(CGrafPtr port);

void RGBForeColor(const RGBColor& color);
void RGBBackColor(const RGBColor& color);
void GetForeColor(RGBColor* color);
void GetPenState(PenState* state);
void SetPenState(const PenState& state);
void PenMode(SInt16 mode);
void MoveTo(SInt16 h, SInt16 v);
void TextSize(SInt16 size);

// Fill with the foreground colour (in the pen mode: patXor inverts what the colour covers).
void PaintRect(const Rect& r);
void EraseRect(const Rect& r);
void InvertRect(const Rect& r);
// The outline, one pen wide, inside the rectangle.
void FrameRect(const Rect& r);
// Draws at the pen, on the base line, and moves the pen by the text's width.
void DrawString(const Str255& text);
SInt16 StringWidth(const Str255& text);

void DrawPicture(const PicHandle& picture, const Rect& r);
Rect* QDGetPictureBounds(const PicHandle& picture, Rect* bounds);
// Records a picture of the frame srcRect (in the current port's coordinates):
// until ClosePicture, what CopyBits puts into the current port inside the frame
// goes into the picture too. One recording at a time: nil when one is open or
// there is no current port.
PicHandle OpenCPicture(const OpenCPicParams& params);
void ClosePicture();

// Copies srcRect of one bit map to dstRect of another, scaling to fit (srcCopy).
void CopyBits(const BitMap& source, const BitMap& destination, const Rect& srcRect, const Rect& dstRect, SInt16 mode,
              const void* maskRegion);
