#include "platform/imageio/ImageSourceLoad.h"

#include <QMetaObject>
#include <QObject>

ImageSourceLoad::ImageSourceLoad(CGImageSourceRef source)
    : ImageSourceLoad(source ? Decode([source = std::move(source)](QString& failure, const std::atomic<bool>& stop) {
          return CGImageSourceCreateImageAtIndex(source, 0, &failure, &stop);
      })
                             : Decode())
{}

ImageSourceLoad::ImageSourceLoad(Decode decode) : decode_(std::move(decode)) {}

ImageSourceLoad::~ImageSourceLoad()
{
    *stop_ = true;
    wait();
}

void ImageSourceLoad::start(QObject* context, Done done)
{
    if (thread_.joinable() || !decode_)
        return;
    thread_ = std::thread([decode = std::move(decode_), stop = stop_, context, done = std::move(done)]() mutable {
        QString failure;
        CGImageRef image = decode(failure, *stop);
        // The file's data and decoder go here, not on the caller's thread.
        decode = nullptr;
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
