// Zero-filling large buffers without holding memory for the zeros.
#pragma once

#include <cstddef>

namespace platform {

// Sets the bytes at data to zero. The whole pages inside go back to the system and read as zeros
// until something is written to them, so a large buffer of zeros holds almost no memory and the next
// zeroing of it costs almost nothing. data must be this process's own heap memory (private, anonymous).
void ZeroFill(void* data, size_t bytes);

}  // namespace platform
