// A fixed-size ring for one producer thread and one consumer thread, without locks.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace FMOD {

template <typename T, size_t N>
class SpscQueue {
    static_assert((N & (N - 1)) == 0, "the capacity must be a power of two");

public:
    // Producer: appends item; false when the ring is full.
    bool push(const T& item) {
        uint64_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == N) return false;
        items_[tail & (N - 1)] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer: takes the oldest item; false when the ring is empty.
    bool pop(T& item) {
        uint64_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        item = items_[head & (N - 1)];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, N> items_{};       // the ring's storage
    std::atomic<uint64_t> head_{0};  // count of items popped
    std::atomic<uint64_t> tail_{0};  // count of items pushed
};

}  // namespace FMOD
