#pragma once
// What the crop view shows under its crop, kept at the view's size in device
// pixels: the background with the display picture on it. While neither
// changes, a paint copies its rows instead of filling the view and
// compositing the picture again.

#include "platform/quartz/CGContext.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>

class CropBackdrop {
public:
    // What the backdrop was drawn for.
    struct Key {
        std::uint64_t picture = 0; // a count that changes with every new display picture
        const void* image = nullptr;
        QSize pixels;
        QRect work; // the view's work bounds in those pixels
        qreal ratio = 0;
        int colorScheme = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    bool holds(const Key& key) const { return !pixels_.isNull() && key_ == key; }
    // Draws it for the key: draw paints into a context of the key's size,
    // scaled by its ratio; it is called for several bands of rows at once.
    void build(const Key& key, const std::function<void(CGContext*)>& draw);
    // Copies its pixels within area into the image at into with that stride
    // (whose rows the caller took once, before any threads).
    void copyInto(uchar* into, qsizetype intoStride, const QRect& area) const;
    void clear();

private:
    Key key_;
    QImage pixels_;
};
