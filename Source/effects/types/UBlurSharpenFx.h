#pragma once
// Effect types that blur, clean or sharpen the picture, each with one filter
// procedure. None of them is size-dependent.

#include "effects/stack/UFxGeneric.h"

// Blurs the whole picture; s1 the strength, relative to its size.
class TFxGaussBlur : public TFxGeneric {
    Q_OBJECT
};

// Blurs along one direction; s1 the length, s2 the angle.
class TFxMotionBlur : public TFxGeneric {
    Q_OBJECT
};

// Blurs towards a centre; s1 and s2 place it (s2 counts from the top), s3 the amount.
class TFxZoomBlur : public TFxGeneric {
    Q_OBJECT
};

// Smooths the noise below s1 and sharpens the rest by s2.
class TFxNoiseReduce : public TFxGeneric {
    Q_OBJECT
};

// Sharpens the brightness by s1.
class TFxLuminanceSharpen : public TFxGeneric {
    Q_OBJECT
};

// Raises the contrast of edges; s1 the radius, s2 the intensity.
class TFxUnsharpenMask : public TFxGeneric {
    Q_OBJECT
};
