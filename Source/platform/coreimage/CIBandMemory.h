#pragma once
// Memory for the pixels of rendered bands. A drawing renders band after band
// of the same sizes; blocks handed back while it runs are kept and handed out
// again, so a band does not fault in fresh pages the kernel has to clear. What
// is kept is freed when the outermost drawing ends.

#include <cstddef>
#include <new>

namespace cibandmemory {

// At least bytes, from the kept blocks when one fits; throws std::bad_alloc.
void* acquire(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;

} // namespace cibandmemory

// While one lives, blocks handed back are kept for reuse; the last to end frees them.
class CIBandMemoryScope {
public:
    CIBandMemoryScope();
    ~CIBandMemoryScope();
    CIBandMemoryScope(const CIBandMemoryScope&) = delete;
    CIBandMemoryScope& operator=(const CIBandMemoryScope&) = delete;
};

template <typename T>
struct CIBandAllocator {
    using value_type = T;
    CIBandAllocator() = default;
    template <typename U>
    CIBandAllocator(const CIBandAllocator<U>&) noexcept
    {}
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(cibandmemory::acquire(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { cibandmemory::release(p, n * sizeof(T)); }
    friend bool operator==(const CIBandAllocator&, const CIBandAllocator&) { return true; }
};
