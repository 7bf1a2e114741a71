#pragma once
// Quartz pictures of the older drawing model's pictures, drawn scaled into a
// context. A reference shares the picture, so the picture lives as long as it.

#include "platform/carbon/Quickdraw.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"

#include <memory>

struct QDPict;
using QDPictRef = std::shared_ptr<const QDPict>;

// Nil for no picture.
QDPictRef QDPictCreateWithPicture(const PicHandle& picture);
// The picture's frame size at the origin, one point per pixel; empty for nil.
CGRect QDPictGetBounds(const QDPictRef& pict);
// The picture stretched to rect; paramErr for a nil context or picture.
OSStatus QDPictDrawToCGContext(CGContext* context, CGRect rect, const QDPictRef& pict);
