#pragma once
// Memory for the pixels of rendered bands. A drawing renders band after band
// of the same sizes; blocks handed back while it runs are kept and handed out
// again, so a band does not fault in fresh pages the kernel has to clear. What
// is kept is freed when the outermost drawing ends.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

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

// Elements made without a value are zeroed, unless fillNew is false: then they
// keep whatever the block held, for buffers whose every element is written first.
template <typename T>
struct CIBandAllocator {
    using value_type = T;
    CIBandAllocator() = default;
    explicit CIBandAllocator(bool fillNew) noexcept : fill(fillNew) {}
    template <typename U>
    CIBandAllocator(const CIBandAllocator<U>& other) noexcept : fill(other.fill)
    {}
    template <typename U>
    void construct(U* p)
    {
        static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>);
        if (fill)
            ::new (static_cast<void*>(p)) U();
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(cibandmemory::acquire(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { cibandmemory::release(p, n * sizeof(T)); }
    friend bool operator==(const CIBandAllocator&, const CIBandAllocator&) { return true; }
    bool fill = true;
};
