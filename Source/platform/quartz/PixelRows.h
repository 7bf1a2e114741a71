#pragma once
// Pixel loops spread over all cores. One pool of threads, started on first use
// and kept for the life of the program, serves every loop: starting threads per
// call cost more than the work of a display-size loop.
//
// Tasks must not depend on one another (each writes only its own rows), so the
// result is the same as one serial run. A loop started from inside a task, or
// while a SerialPixelLoops lives on the thread, runs serially on that thread.
//
// The callable is inlined into one small function per call site and handed to
// the pool by address, so a loop costs no allocation and no std::function.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace pixelloops {

using TaskCall = void (*)(void* task, std::size_t index);

// Runs call(task, i) for every i in [0, count) on the pool and this thread.
void run(std::size_t count, void* task, TaskCall call);
// How many bands a loop over rows of this many pixels is cut into.
int rowBandCount(int rows, std::int64_t pixelsPerRow);

} // namespace pixelloops

// The threads a loop may run on: the pool's and the calling one.
int pixelLoopThreads();

// Calls task(i) once for every i in [0, count), spread over the pool's threads
// and the calling thread, and returns when all have ended. The first exception
// a task throws is rethrown here, once every task has ended.
template <typename Task>
void forEachPixelTask(std::size_t count, Task&& task)
{
    using Callable = std::remove_reference_t<Task>;
    pixelloops::run(count, const_cast<void*>(static_cast<const void*>(std::addressof(task))),
                    [](void* t, std::size_t i) { (*static_cast<Callable*>(t))(i); });
}

// Splits rows [0, rows) into bands, one call band(first, last) each; small
// images stay in one band on the calling thread.
template <typename Band>
void forEachRowBand(int rows, std::int64_t pixelsPerRow, Band&& band)
{
    const int bands = pixelloops::rowBandCount(rows, pixelsPerRow);
    if (bands <= 1) {
        if (rows > 0)
            band(0, rows);
        return;
    }
    forEachPixelTask(std::size_t(bands), [&](std::size_t i) {
        band(int(std::int64_t(rows) * std::int64_t(i) / bands), int(std::int64_t(rows) * std::int64_t(i + 1) / bands));
    });
}

// While one lives, every pixel loop started on this thread runs serially on it.
class SerialPixelLoops {
public:
    SerialPixelLoops();
    ~SerialPixelLoops();
    SerialPixelLoops(const SerialPixelLoops&) = delete;
    SerialPixelLoops& operator=(const SerialPixelLoops&) = delete;
};
