#pragma once
// A time cap for one input of a fuzz target: the stop flag a decode or a
// render polls is set once the cap has passed, unless the input ended first.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class Deadline {
public:
    Deadline(std::atomic<bool>& stop, std::chrono::milliseconds cap)
        : timer_([this, &stop, cap] {
              std::unique_lock lock(mutex_);
              if (!changed_.wait_for(lock, cap, [this] { return done_; }))
                  stop = true;
          })
    {}
    ~Deadline()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_one();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::jthread timer_; // last: it starts once the rest is set up
};
