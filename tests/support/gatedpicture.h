#pragma once
// A picture for checking that a write leaves the main thread free. It is drawn
// on demand as the write reads it, and its drawing waits until the main thread
// has handled an event posted before the write. A write that works on the
// main thread draws it there instead, without waiting, which is recorded:
// keep a SerialPixelLoops on the main thread during the write, so that such a
// write draws it there rather than on the pool, where it would wait for good.

#include "platform/quartz/CGImage.h"

#include <QImage>

#include <functional>
#include <memory>

namespace testsupport {

class GatedPicture {
public:
    // Drawn from pixels, in the working format.
    explicit GatedPicture(const QImage& pixels);

    // Posts the event that opens the gate; it runs duringWrite first, which
    // must hold what it uses (the event may come after the test on a fault).
    void postOpening(std::function<void()> duringWrite = {});
    const CGImageRef& image() const { return image_; }
    bool drawnOnMainThread() const;
    // Whether the posted event has run.
    bool opened() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    CGImageRef image_;
};

} // namespace testsupport
