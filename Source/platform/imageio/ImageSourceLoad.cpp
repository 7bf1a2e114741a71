#include "platform/imageio/ImageSourceLoad.h"

#include <QMetaObject>
#include <QObject>

ImageSourceLoad::ImageSourceLoad(CGImageSourceRef source) : source_(std::move(source)) {}

ImageSourceLoad::~ImageSourceLoad()
{
    *stop_ = true;
    wait();
}

void ImageSourceLoad::start(QObject* context, Done done)
{
    if (thread_.joinable() || !source_)
        return;
    thread_ = std::thread([source = std::move(source_), stop = stop_, context, done = std::move(done)]() mutable {
        QString failure;
        CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0, &failure, stop.get());
        source.reset();
        if (*stop)
            return;
        // The flag drops a result that arrives after the load has ended.
        QMetaObject::invokeMethod(
            context,
            [stop, done = std::move(done), image = std::move(image), failure] {
                if (!*stop)
                    done(image, failure);
            },
            Qt::QueuedConnection);
    });
}

void ImageSourceLoad::wait()
{
    if (thread_.joinable())
        thread_.join();
}
