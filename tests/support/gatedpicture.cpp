/*
 * Serves an on-demand image by copying rows from a stored bitmap, while any thread but the main
 * one waits at a semaphore. The draw callback and the posted event each hold the shared State, so
 * both stay valid after the picture object is gone.
 */
#include "support/gatedpicture.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <cstring>

namespace testsupport {

struct GatedPicture::State {
    QImage pixels;
    // Taken from the application object, which must therefore exist before a picture is made.
    QThread* mainThread = QCoreApplication::instance()->thread();
    QSemaphore gate;
    std::atomic<bool> drawnOnMain = false;
    std::atomic<bool> opened = false;
};

namespace {

void draw(GatedPicture::State& state, QImage& rows, int first)
{
    if (QThread::currentThread() == state.mainThread) {
        state.drawnOnMain = true;
    } else {
        // The permit is handed straight back, so the single release in postOpening lets through
        // every drawing thread, now or later.
        state.gate.acquire();
        state.gate.release();
    }
    const auto bytes = std::size_t(rows.width()) * 4;
    for (int y = 0; y < rows.height(); ++y)
        std::memcpy(rows.scanLine(y), state.pixels.constScanLine(first + y), bytes);
}

} // namespace

GatedPicture::GatedPicture(const QImage& pixels) : state_(std::make_shared<State>())
{
    state_->pixels = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image_ = CGImageCreateDrawnOnDemand(state_->pixels.size(), QImage::Format_ARGB32_Premultiplied,
                                        kCGImageAlphaPremultipliedFirst,
                                        [state = state_](QImage& rows, int first) { draw(*state, rows, first); });
}

void GatedPicture::postOpening(std::function<void()> duringWrite)
{
    // Queued even when called on the main thread, so the gate opens only once that thread handles
    // events again.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state = state_, duringWrite = std::move(duringWrite)] {
            if (duringWrite)
                duringWrite();
            state->opened = true;
            state->gate.release();
        },
        Qt::QueuedConnection);
}

bool GatedPicture::drawnOnMainThread() const { return state_->drawnOnMain; }

bool GatedPicture::opened() const { return state_->opened; }

} // namespace testsupport
