#pragma once
// A picture's load run to its end, its result delivered as the event loop
// would deliver it.

#include "platform/imageio/ImageSourceLoad.h"

#include <QString>

#include <optional>

namespace testsupport {

struct LoadResult {
    CGImageRef image;
    QString failure;
};

// None where the load delivered nothing.
std::optional<LoadResult> loadToEnd(ImageSourceLoad& load);

} // namespace testsupport
