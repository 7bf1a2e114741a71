#include "platform/imageio/ImageSourceLoad.h"

#include "platform/imageio/DecoderProcess.h"
#include "platform/imageio/IntakeLimits.h"
#include "platform/quartz/ImageBuffer.h"

#include <QMetaObject>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

// The loads whose thread still runs.
class RunningLoads {
public:
    void started()
    {
        const std::lock_guard lock(mutex_);
        ++running_;
    }
    void finished()
    {
        const std::lock_guard lock(mutex_);
        --running_;
    }
    int running() const
    {
        const std::lock_guard lock(mutex_);
        return running_;
    }

private:
    mutable std::mutex mutex_;
    int running_ = 0;
};

// Shared with each load, so that it outlives the statics for the threads still running at the end.
const std::shared_ptr<RunningLoads>& runningLoads()
{
    static const auto loads = std::make_shared<RunningLoads>();
    return loads;
}

} // namespace

// What a load and its thread share. The thread posts only under the lock
// while the load has not ended, so the context is alive whenever it does; the
// callbacks are only called, and let go of, on the owner's side.
struct ImageSourceLoad::Handover {
    std::atomic<bool> stop = false;
    std::shared_ptr<RunningLoads> loads = runningLoads();
    std::mutex mutex;
    bool ended = false;
    bool finished = false;
    QObject* context = nullptr;
    MaskedDone done;
    Shown shown;
    Cut cut;
    // A decode in a process: the process, to kill at the end, and what it learned.
    std::weak_ptr<DecoderProcess> process;
    std::optional<IsolatedDecodeLearned> learned;
};

namespace {

using Handover = ImageSourceLoad::Handover;

// Calls the handover's callback with the arguments on the context's thread
// unless the load has ended by then.
template <typename Callback, typename... Arguments>
void post(const std::shared_ptr<Handover>& handover, Callback Handover::*callback, Arguments... arguments)
{
    const std::lock_guard lock(handover->mutex);
    if (handover->ended)
        return;
    QMetaObject::invokeMethod(
        handover->context,
        [handover, callback, arguments...] {
            std::unique_lock lock(handover->mutex);
            if (handover->ended)
                return;
            // A copy: the call may end the load.
            const Callback call = (*handover).*callback;
            lock.unlock();
            if (call)
                call(arguments...);
        },
        Qt::QueuedConnection);
}

// Counts the load's thread as finished once it has let go of everything it held.
class FinishedAtEnd {
public:
    explicit FinishedAtEnd(std::shared_ptr<Handover> handover) : handover_(std::move(handover)) {}
    ~FinishedAtEnd()
    {
        const std::lock_guard lock(handover_->mutex);
        handover_->finished = true;
        handover_->loads->finished();
    }
    FinishedAtEnd(const FinishedAtEnd&) = delete;
    FinishedAtEnd& operator=(const FinishedAtEnd&) = delete;

private:
    std::shared_ptr<Handover> handover_;
};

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

// A mask that cannot be had leaves the picture without one, as making it
// where the picture is installed would.
CGImageRef masked(const ImageSourceLoad::Mask& mask, const CGImageRef& image, const std::atomic<bool>& stop)
{
    if (!mask || !image || stop)
        return nullptr;
    try {
        return mask(image);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The load's thread; what it holds is let go of here.
void runLoad(ImageSourceLoad::Decode decode, ImageSourceLoad::Preview preview, ImageSourceLoad::Mask mask,
             const std::shared_ptr<Handover>& handover)
{
    const std::atomic<bool>& stop = handover->stop;
    const PrefillStop prefillStop(stop);
    if (preview && !stop) {
        CGImageRef image = previewed(preview, stop);
        preview = nullptr;
        if (image)
            post(handover, &Handover::shown, std::move(image));
    }
    if (stop)
        return;
    QString failure;
    CGImageRef image = decoded(decode, failure, stop);
    decode = nullptr;
    CGImageRef imageMask = masked(mask, image, stop);
    mask = nullptr;
    post(handover, &Handover::done, std::move(image), std::move(imageMask), failure);
}

// The load's thread for a decode in a process: what the process says is
// posted as it comes, until it finishes or the load ends and kills it.
void runIsolated(const IsolatedDecodeRequest& request, ImageSourceLoad::Mask mask,
                 const std::shared_ptr<Handover>& handover)
{
    const auto process = std::make_shared<DecoderProcess>(request);
    {
        const std::lock_guard lock(handover->mutex);
        if (handover->ended)
            return;
        handover->process = process;
    }
    for (;;) {
        DecoderProcess::Said said = process->next();
        switch (said.kind) {
        case DecoderProcess::Said::Kind::Learned: {
            const std::optional<QSize> uncut = said.learned.uncutPage;
            {
                const std::lock_guard lock(handover->mutex);
                handover->learned = std::move(said.learned);
            }
            if (uncut)
                post(handover, &Handover::cut, *uncut);
            break;
        }
        case DecoderProcess::Said::Kind::Preview: post(handover, &Handover::shown, std::move(said.picture)); break;
        case DecoderProcess::Said::Kind::Finished: {
            CGImageRef imageMask = masked(mask, said.picture, handover->stop);
            post(handover, &Handover::done, std::move(said.picture), std::move(imageMask), said.failure);
            return;
        }
        }
    }
}

} // namespace

ImageSourceLoad::ImageSourceLoad(CGImageSourceRef source, QSize display) : handover_(std::make_shared<Handover>())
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
    : decode_(std::move(decode)), preview_(std::move(preview)), handover_(std::make_shared<Handover>())
{}

ImageSourceLoad::ImageSourceLoad(IsolatedDecodeRequest request, Cut cut)
    : request_(std::move(request)), handover_(std::make_shared<Handover>())
{
    handover_->cut = std::move(cut);
}

ImageSourceLoad::~ImageSourceLoad()
{
    handover_->stop = true;
    MaskedDone done;
    Shown shown;
    Cut cut;
    std::shared_ptr<DecoderProcess> process;
    {
        const std::lock_guard lock(handover_->mutex);
        handover_->ended = true;
        done = std::move(handover_->done);
        shown = std::move(handover_->shown);
        cut = std::move(handover_->cut);
        process = handover_->process.lock();
    }
    // The load's thread reaps it, and is the last to hold it.
    if (process)
        process->end();
    if (thread_.joinable())
        thread_.detach();
}

void ImageSourceLoad::start(QObject* context, Done done, Shown shown)
{
    start(
        context, {},
        [done = std::move(done)](CGImageRef image, CGImageRef, const QString& failure) {
            if (done)
                done(std::move(image), failure);
        },
        std::move(shown));
}

void ImageSourceLoad::start(QObject* context, Mask mask, MaskedDone done, Shown shown)
{
    if (thread_.joinable() || (!decode_ && !request_))
        return;
    {
        const std::lock_guard lock(handover_->mutex);
        handover_->context = context;
        handover_->done = std::move(done);
        handover_->shown = std::move(shown);
    }
    // Counted before it runs, so that the program's end cannot miss it.
    handover_->loads->started();
    if (request_) {
        thread_ = std::thread(
            [request = *std::exchange(request_, std::nullopt), mask = std::move(mask), handover = handover_]() mutable {
                const FinishedAtEnd finished(handover);
                runIsolated(request, std::move(mask), handover);
            });
        return;
    }
    thread_ = std::thread([decode = std::move(decode_), preview = std::move(preview_), mask = std::move(mask),
                           handover = handover_]() mutable {
        const FinishedAtEnd finished(handover);
        runLoad(std::move(decode), std::move(preview), std::move(mask), handover);
    });
}

void ImageSourceLoad::wait()
{
    if (thread_.joinable())
        thread_.join();
}

std::optional<IsolatedDecodeLearned> ImageSourceLoad::learned() const
{
    const std::lock_guard lock(handover_->mutex);
    return handover_->learned;
}

void ImageSourceLoad::exitProgram(int status)
{
    if (runningLoads()->running() == 0)
        std::exit(status);
    std::fflush(nullptr);
    std::_Exit(status);
}
