#include "platform/imageio/ImageSourceLoad.h"

#include "platform/imageio/IntakeLimits.h"

#include <QMetaObject>
#include <QObject>

#include <new>

namespace {

// Calls f with the arguments on the context's thread unless the load has ended by then.
template <typename F, typename... Arguments>
void post(QObject* context, const std::shared_ptr<std::atomic<bool>>& stop, const F& f, Arguments... arguments)
{
    QMetaObject::invokeMethod(
        context,
        [stop, f, arguments...] {
            if (!*stop)
                f(arguments...);
        },
        Qt::QueuedConnection);
}

// A decode that ran out of memory fails with the reason, on this thread
// rather than ending the program.
CGImageRef decoded(const ImageSourceLoad::Decode& decode, QString& failure, const std::atomic<bool>& stop)
{
    try {
        return decode(failure, stop);
    } catch (const std::bad_alloc&) {
        failure = ImageIntakeOutOfMemory();
        return nullptr;
    }
}

CGImageRef previewed(const ImageSourceLoad::Preview& preview, const std::atomic<bool>& stop)
{
    try {
        return preview(stop);
    } catch (const std::bad_alloc&) {
        return nullptr; // the full decode says why
    }
}

} // namespace

ImageSourceLoad::ImageSourceLoad(CGImageSourceRef source, QSize display)
{
    if (!source)
        return;
    decode_ = [source](QString& failure, const std::atomic<bool>& stop) {
        return CGImageSourceCreateImageAtIndex(source, 0, &failure, &stop);
    };
    if (!display.isEmpty())
        preview_ = [source, display](const std::atomic<bool>& stop) {
            return CGImageSourceCreateReducedImageAtIndex(source, 0, display, &stop);
        };
}

ImageSourceLoad::ImageSourceLoad(Decode decode, Preview preview)
    : decode_(std::move(decode)), preview_(std::move(preview))
{}

ImageSourceLoad::~ImageSourceLoad()
{
    *stop_ = true;
    wait();
}

void ImageSourceLoad::start(QObject* context, Done done, Shown shown)
{
    if (thread_.joinable() || !decode_)
        return;
    thread_ = std::thread([decode = std::move(decode_), preview = std::move(preview_), stop = stop_, context,
                           done = std::move(done), shown = std::move(shown)]() mutable {
        if (preview) {
            CGImageRef image = previewed(preview, *stop);
            preview = nullptr;
            if (image && shown && !*stop)
                post(context, stop, shown, std::move(image));
        }
        QString failure;
        CGImageRef image = decoded(decode, failure, *stop);
        // The file's data and decoder go here, not on the caller's thread.
        decode = nullptr;
        if (!*stop)
            post(context, stop, done, std::move(image), failure);
    });
}

void ImageSourceLoad::wait()
{
    if (thread_.joinable())
        thread_.join();
}
