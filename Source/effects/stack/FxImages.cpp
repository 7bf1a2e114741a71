/*
 * Keeps one shared set of images; a reference from fxImages also shows what a later setFxImages
 * stores.
 */
#include "effects/stack/FxImages.h"

namespace {

FxImages& images()
{
    static FxImages handedDown;
    return handedDown;
}

} // namespace

void setFxImages(const FxImages& handedDown) { images() = handedDown; }

const FxImages& fxImages() { return images(); }
