#include "platform/quartz/PixelRows.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Small enough that one band of a wide picture still spreads over the cores.
constexpr std::int64_t kPixelsPerBand = 1 << 16;

// Above zero, loops started on this thread run serially: inside a task (the
// pool's threads are busy with the loop around it) and under SerialPixelLoops.
thread_local int tSerialDepth = 0;

// One loop, on its caller's stack until every task has ended. Guarded by the pool's mutex.
struct Job {
    std::size_t count = 0;
    void* task = nullptr;
    pixelloops::TaskCall call = nullptr;
    std::size_t next = 0;       // the first index no thread has taken
    std::size_t unfinished = 0; // indices not yet ended, taken or not
    std::exception_ptr error;
};

class Pool {
public:
    Pool()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        threads_.reserve(cores - 1);
        try {
            for (unsigned i = 1; i < cores; ++i)
                threads_.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            // Fewer threads: the loops spread over those that started.
        }
    }

    ~Pool()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_.notify_all();
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    int threads() const { return int(threads_.size()) + 1; }

    // The caller takes tasks too, so the loop ends even while every pool thread
    // is busy with another caller's loop.
    void run(Job& job)
    {
        std::unique_lock lock(mutex_);
        queue_.push_back(&job);
        lock.unlock();
        for (std::size_t i = std::min(job.count - 1, threads_.size()); i > 0; --i)
            work_.notify_one();
        lock.lock();
        while (job.next < job.count)
            runTask(job, lock);
        ended_.wait(lock, [&] { return job.unfinished == 0; });
        if (job.error)
            std::rethrow_exception(job.error);
    }

private:
    // Takes the job's next index and runs it outside the lock. A job whose
    // every index is taken leaves the queue.
    void runTask(Job& job, std::unique_lock<std::mutex>& lock)
    {
        const std::size_t index = job.next++;
        if (job.next == job.count)
            queue_.erase(std::find(queue_.begin(), queue_.end(), &job));
        const bool failed = job.error != nullptr;
        lock.unlock();
        std::exception_ptr error;
        if (!failed) {
            const SerialPixelLoops serial;
            try {
                job.call(job.task, index);
            } catch (...) {
                error = std::current_exception();
            }
        }
        lock.lock();
        if (error && !job.error)
            job.error = error;
        if (--job.unfinished == 0)
            ended_.notify_all();
    }

    void serve()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            runTask(*queue_.front(), lock);
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;  // a job is queued, or the pool stops
    std::condition_variable ended_; // a job's last task has ended
    std::deque<Job*> queue_;        // jobs with indices left to take, oldest first
    bool stopping_ = false;
    std::vector<std::jthread> threads_; // last: they stop before what they use goes
};

Pool& pool()
{
    static Pool shared;
    return shared;
}

} // namespace

namespace pixelloops {

void run(std::size_t count, void* task, TaskCall call)
{
    if (count == 0)
        return;
    if (count == 1 || tSerialDepth > 0 || pool().threads() == 1) {
        for (std::size_t i = 0; i < count; ++i)
            call(task, i);
        return;
    }
    Job job{count, task, call, 0, count, {}};
    pool().run(job);
}

int rowBandCount(int rows, std::int64_t pixelsPerRow)
{
    if (rows <= 1 || tSerialDepth > 0)
        return 1;
    const std::int64_t pixels = std::int64_t(rows) * std::max<std::int64_t>(pixelsPerRow, 1);
    if (pixels < 2 * kPixelsPerBand)
        return 1;
    return int(std::clamp<std::int64_t>(pixels / kPixelsPerBand, 1, std::min<std::int64_t>(pixelLoopThreads(), rows)));
}

} // namespace pixelloops

int pixelLoopThreads() { return pool().threads(); }

SerialPixelLoops::SerialPixelLoops() { ++tSerialDepth; }

SerialPixelLoops::~SerialPixelLoops() { --tSerialDepth; }
