/*
 * Starts the load, waits for its work, then delivers the events posted to the local context, so
 * the callback fills result before it returns.
 */
#include "support/loadtoend.h"

#include <QCoreApplication>
#include <QObject>

namespace testsupport {

std::optional<LoadResult> loadToEnd(ImageSourceLoad& load)
{
    QObject context;
    std::optional<LoadResult> result;
    load.start(&context, [&](CGImageRef image, const QString& failure) {
        result = LoadResult{std::move(image), failure};
    });
    load.wait();
    QCoreApplication::sendPostedEvents(&context);
    return result;
}

} // namespace testsupport
