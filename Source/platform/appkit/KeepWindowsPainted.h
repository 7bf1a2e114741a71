#pragma once
// Slow work the user waits for (reading a large document, encoding and
// writing a large image) runs on a worker thread while the main thread goes
// on painting its windows and answering the desktop; user input, closing a
// window included, waits until the work is done, so nothing the caller holds
// can change meanwhile, and the pointer shows the program is busy. The
// work must be pure: no widgets, no alerts, no objects tied to a thread.
// Off the main thread, or without an application, it simply runs in place.

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

void runKeepingWindowsPainted(const std::function<void()>& work);

template <class Work>
std::invoke_result_t<Work> keepingWindowsPainted(Work work)
{
    std::optional<std::invoke_result_t<Work>> result;
    runKeepingWindowsPainted([&] { result.emplace(work()); });
    return std::move(*result);
}
