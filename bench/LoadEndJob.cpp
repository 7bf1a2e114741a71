// Not a benchmark: opens each named picture file as a document does, starts
// its load, ends the load a while later (1 s unless --after=MS says otherwise)
// as closing the document does, and prints how long the end held the caller.
// Run by hand, with a file whose decode cannot stop part-way: the caller must
// get its thread back at once whatever the decoder does.

#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/ImageSourceLoad.h"
#include "platform/quartz/ImageBuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    imageMemorySetUp();
    QImageReader::setAllocationLimit(2048); // as the program allows
    int afterMs = 1000;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--after="))) {
            afterMs = argument.mid(8).toInt();
            continue;
        }
        QElapsedTimer opened;
        opened.start();
        CGImageSourceRef source = CGImageSourceCreateWithURL(QUrl::fromLocalFile(argument));
        const qint64 openMs = opened.elapsed();
        bool delivered = false;
        auto load = std::make_unique<ImageSourceLoad>(std::move(source), QSize(1920, 1080));
        load->start(&application, [&](CGImageRef, const QString&) { delivered = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        QElapsedTimer ending;
        ending.start();
        load.reset();
        const double endMs = double(ending.nsecsElapsed()) / 1e6;
        QCoreApplication::sendPostedEvents();
        std::printf("%s: opened in %lld ms, ended %d ms in, the end held the caller %.1f ms%s\n", qPrintable(argument),
                    static_cast<long long>(openMs), afterMs, endMs,
                    delivered ? " (a result arrived after the end)" : "");
    }
    ImageSourceLoad::exitProgram(0);
}
