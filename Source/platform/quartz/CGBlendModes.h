#pragma once
// The blend modes that Qt's painter lacks: hue, saturation, colour and
// luminosity. They follow the PDF rules on the encoded device values: the
// blend B(Cb, Cs) is worked out on unpremultiplied colours and composited as
//   αr = αs + αb − αs·αb,  cr = (1 − αb)·cs + (1 − αs)·cb + αs·αb·B(Cb, Cs),
// with the global alpha folded into αs.

#include "platform/quartz/CGContext.h"

#include <QImage>

bool CGBlendModeIsNonSeparable(CGBlendMode mode);

// Blends source onto backdrop in place; both premultiplied ARGB of one size,
// source already placed (transparent where nothing was painted). Anything else
// is left alone.
void CGBlendNonSeparable(QImage& backdrop, const QImage& source, CGBlendMode mode, CGFloat alpha);
