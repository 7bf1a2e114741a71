#pragma once
// The full decode of a picture on a thread of its own, for a caller that
// shows a reduced picture, or nothing yet, meanwhile: an image source's first
// image, or any other decode handed in. The result is handed to a callback on
// the thread of a context object, which runs the event loop; the caller's
// logic stays there.
//
// Ending the load stops the decode (a decoder that can stop part-way does so)
// and waits for its thread: nothing runs on after the load, and no result of
// it arrives any more.

#include "platform/imageio/CGImageSource.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QObject;

class ImageSourceLoad {
public:
    // image is null when the decode failed, failure then says why.
    using Done = std::function<void(CGImageRef image, const QString& failure)>;
    // Runs on the load's thread. Null with the reason in failure when it
    // fails; once stop is set it may give up part-way, and what it gives is
    // dropped.
    using Decode = std::function<CGImageRef(QString& failure, const std::atomic<bool>& stop)>;

    // Takes the source for good: nothing else may use it from now on.
    explicit ImageSourceLoad(CGImageSourceRef source);
    // What decode holds is let go of on the load's thread once it has run.
    explicit ImageSourceLoad(Decode decode);
    ~ImageSourceLoad();
    ImageSourceLoad(const ImageSourceLoad&) = delete;
    ImageSourceLoad& operator=(const ImageSourceLoad&) = delete;

    // Starts the decode once; done is called on the context's thread unless
    // the load has ended by then. The context outlives the load.
    void start(QObject* context, Done done);
    // Waits until the decode has ended and its result is posted to the context.
    void wait();

private:
    Decode decode_;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    std::thread thread_;
};
