/*
 * Maps a scheme number to fixed colours; unlisted numbers, negative ones included, get the grey
 * with shading and lines unset.
 */
#include "document/crop/TCropViewColors.h"

CropViewColors cropViewColors(SInt32 scheme)
{
    switch (scheme) {
    case 0: return {{1, 1, 1, 1}, CGColor{0, 0, 0, 0.5}, CGColor{1, 1, 1, 0.75}};
    case 1: return {{0, 0, 0, 1}, CGColor{1, 1, 1, 0.5}, CGColor{0, 0, 0, 0.75}};
    case 2: return {kCropViewGrey, CGColor{1, 0, 0, 0.5}, CGColor{0, 0, 0, 0.75}};
    default: return {kCropViewGrey, std::nullopt, std::nullopt};
    }
}
