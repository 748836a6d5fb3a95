#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hooks on every allocation, from any thread and library (its header is
// not installed with the compiler here).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace vg::test {

// The largest block allocated while `run` runs, by any thread; none where nothing reports the
// allocations (a build without AddressSanitizer, which ./test always builds with).
inline std::optional<std::size_t> largestAllocationDuring(const std::function<void()>& run) {
#if defined(__SANITIZE_ADDRESS__)
    static std::atomic<bool> watching{false};
    static std::atomic<std::size_t> largest{0};
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, std::size_t size) {
            if (!watching.load(std::memory_order_relaxed))
                return;
            std::size_t seen = largest.load(std::memory_order_relaxed);
            while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
            }
        },
        [](const volatile void*) {});
    if (!hooked) {
        run();
        return std::nullopt;
    }
    largest = 0;
    watching = true;
    run();
    watching = false;
    return largest.load();
#else
    run();
    return std::nullopt;
#endif
}

} // namespace vg::test
