#pragma once
// The Gaussian blur of a rendered band, counting the surround as transparent.
// Up to σ 8 it convolves with the sampled Gaussian over ±⌈3σ⌉; wider ones are
// three box passes with fractional end weights, sized so that a step comes out
// as the Gaussian's does (least squares), and cost the same per pixel at any σ. The box passes keep exact integer
// running sums, so a pixel comes out the same whichever band it is rendered in.

#include "platform/coreimage/CIImage.h"

// The widest blur worked out: far beyond what any setting gives on any
// picture, and narrow enough that its plan holds in 32 bits and its buffers
// in memory. A filter handed a wider one cannot run.
inline constexpr double kCIWidestBlur = 1e4;

// How many pixels beyond an output pixel the blur reads on each side; 0 for σ ≤ 0.
int CIBlurReach(double sigma);

// The blur over area of a band that holds area grown by CIBlurReach(sigma) on
// every side; σ ≤ 0 gives the band's pixels over area. The result's coverage
// is the band's coverage blurred likewise.
CIBitmap CIBlurred(const CIBitmap& band, QRect area, double sigma);

// The same for a leaf image's 8-bit picture (y up), read straight from its
// rows; σ > 0. The pixels are those CIBlurred gives on the leaf's rendered band.
CIBitmap CIBlurredPicture(const QImage& picture, QRect area, double sigma);
// Its pixels alone, covering the whole area, for a caller that sets the coverage itself.
CIBitmap CIBlurredPicturePixels(const QImage& picture, QRect area, double sigma);

// The same divided by the blurred coverage, so that a flat picture stays flat
// up to its border (the blur weighted by the share of it that falls inside).
// The result covers what the band covered over area.
CIBitmap CIBlurredWithin(const CIBitmap& band, QRect area, double sigma);
