// A growable buffer of 16-bit sample codes whose zeros come from the system rather than from writes.
#include "state/sample_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/zero_pages.h"

// Holds one calloc block and remembers how far into it codes may have been stored, so that growth
// clears only that part. Growth beyond the capacity goes through reserve, which moves the codes
// and invalidates pointers into the old block. Shrinking or clearing keeps both the block and the
// m_Written mark.
SampleBuffer::~SampleBuffer() { std::free(m_Data); }

int16_t& SampleBuffer::at(size_t i) {
    if (i >= m_Size) throw std::out_of_range("SampleBuffer::at");
    return m_Data[i];
}

const int16_t& SampleBuffer::at(size_t i) const {
    if (i >= m_Size) throw std::out_of_range("SampleBuffer::at");
    return m_Data[i];
}

void SampleBuffer::reserve(size_t count) {
    if (count <= m_Capacity) return;
    // Keeps the byte counts computed from count from wrapping round.
    if (count > SIZE_MAX / sizeof(int16_t)) throw std::bad_alloc();
    // calloc, not malloc: a fresh large block is pages the system zeroed and nobody has touched.
    auto* fresh = static_cast<int16_t*>(std::calloc(count, sizeof(int16_t)));
    if (fresh == nullptr) throw std::bad_alloc();
    if (m_Size > 0) std::memcpy(fresh, m_Data, m_Size * sizeof(int16_t));
    std::free(m_Data);
    m_Data = fresh;
    m_Capacity = count;
    // Only the copied codes are in the new block; the rest is still calloc's zeros.
    m_Written = m_Size;
}

void SampleBuffer::resize(size_t count) {
    if (count > m_Capacity) reserve(count);
    // Only codes left from an earlier, larger size need clearing. With size 4, m_Written 10 and a
    // new size of 12, codes 4 to 9 are zeroed and 10 and 11 already are zero.
    if (count > m_Size && m_Written > m_Size)
        platform::ZeroFill(m_Data + m_Size, (std::min(count, m_Written) - m_Size) * sizeof(int16_t));
    m_Size = count;
    m_Written = std::max(m_Written, count);
}

void SampleBuffer::resize(size_t count, int16_t value) {
    const size_t from = m_Size;
    resize(count);
    if (count > from && value != 0) std::fill(m_Data + from, m_Data + count, value);
}

void SampleBuffer::push_back(int16_t value) {
    // Doubling keeps repeated appends cheap; 16 starts an empty buffer, whose doubled capacity
    // would still be 0.
    if (m_Size == m_Capacity) reserve(std::max<size_t>(16, m_Capacity * 2));
    m_Data[m_Size++] = value;
    m_Written = std::max(m_Written, m_Size);
}

void SampleBuffer::assign(size_t count, int16_t value) {
    clear();
    resize(count, value);
}
