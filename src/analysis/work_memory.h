// Memory for the work arrays of the analysis commands, kept between commands: a channel of a million
// samples needs arrays of megabytes, and taking them from the system afresh for every command costs
// more than the command's arithmetic (every page is faulted in and zeroed again).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace work_memory {

// A block of at least `bytes`, from the kept blocks when one fits.
void* Take(std::size_t bytes);
// Keeps a block for the next command (the largest few only; the others go back to the system).
void Give(void* block, std::size_t bytes);
// Gives every kept block back to the system.
void Release();
// Bytes kept at the moment.
std::size_t KeptBytes();

}  // namespace work_memory

template <typename T>
class WorkAllocator {
public:
    using value_type = T;
    WorkAllocator() = default;
    template <typename U>
    WorkAllocator(const WorkAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(work_memory::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) { work_memory::Give(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const WorkAllocator<U>&) const {
        return true;
    }
};

// The analysis commands' arrays of values and of codes.
using WorkArray = std::vector<double, WorkAllocator<double>>;
using WorkCodes = std::vector<int16_t, WorkAllocator<int16_t>>;
using WorkFloats = std::vector<float, WorkAllocator<float>>;
