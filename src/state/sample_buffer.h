// A growable buffer of 16-bit sample codes whose zeros come from the system rather than from writes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

// Behaves as std::vector<int16_t> (growth gives zeros) for what the document's buffers need. Its memory
// comes from calloc, which hands large blocks over as pages nobody has touched: growing over such room
// writes nothing, so a large buffer of zeros costs memory and time only where samples are written.
// Room that held samples is zeroed again (its whole pages given back) when the buffer grows over it.
class SampleBuffer {
public:
    using value_type = int16_t;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = int16_t&;
    using const_reference = const int16_t&;
    using pointer = int16_t*;
    using const_pointer = const int16_t*;
    using iterator = int16_t*;
    using const_iterator = const int16_t*;

    SampleBuffer() noexcept = default;
    explicit SampleBuffer(size_t count) { resize(count); }
    SampleBuffer(size_t count, int16_t value) { assign(count, value); }
    SampleBuffer(std::initializer_list<int16_t> values) { assign(values.begin(), values.end()); }
    template <std::input_iterator It>
    SampleBuffer(It first, It last) {
        assign(first, last);
    }
    // Copies to and from the standard vector, for code that builds or keeps samples apart from a document.
    SampleBuffer(const std::vector<int16_t>& values) { assign(values.begin(), values.end()); }
    explicit operator std::vector<int16_t>() const { return std::vector<int16_t>(begin(), end()); }
    SampleBuffer(const SampleBuffer& other) { assign(other.begin(), other.end()); }
    SampleBuffer(SampleBuffer&& other) noexcept { swap(other); }
    SampleBuffer& operator=(const SampleBuffer& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    SampleBuffer& operator=(SampleBuffer&& other) noexcept {
        SampleBuffer(std::move(other)).swap(*this);
        return *this;
    }
    SampleBuffer& operator=(std::initializer_list<int16_t> values) {
        assign(values.begin(), values.end());
        return *this;
    }
    ~SampleBuffer();

    size_t size() const noexcept { return m_Size; }
    size_t capacity() const noexcept { return m_Capacity; }
    bool empty() const noexcept { return m_Size == 0; }
    int16_t* data() noexcept { return m_Data; }
    const int16_t* data() const noexcept { return m_Data; }
    iterator begin() noexcept { return m_Data; }
    iterator end() noexcept { return m_Data + m_Size; }
    const_iterator begin() const noexcept { return m_Data; }
    const_iterator end() const noexcept { return m_Data + m_Size; }
    const_iterator cbegin() const noexcept { return m_Data; }
    const_iterator cend() const noexcept { return m_Data + m_Size; }
    int16_t& operator[](size_t i) noexcept { return m_Data[i]; }
    const int16_t& operator[](size_t i) const noexcept { return m_Data[i]; }
    // Throws std::out_of_range past the end.
    int16_t& at(size_t i);
    const int16_t& at(size_t i) const;
    int16_t& front() noexcept { return m_Data[0]; }
    int16_t& back() noexcept { return m_Data[m_Size - 1]; }
    const int16_t& front() const noexcept { return m_Data[0]; }
    const int16_t& back() const noexcept { return m_Data[m_Size - 1]; }

    // Room for count codes; throws std::bad_alloc when the memory cannot be had.
    void reserve(size_t count);
    // New codes are zeros.
    void resize(size_t count);
    void resize(size_t count, int16_t value);
    void clear() noexcept { m_Size = 0; }
    void push_back(int16_t value);
    void assign(size_t count, int16_t value);
    template <std::input_iterator It>
    void assign(It first, It last) {
        clear();
        if constexpr (std::forward_iterator<It>) {
            const auto count = static_cast<size_t>(std::distance(first, last));
            reserve(count);
            std::transform(first, last, m_Data, [](auto v) { return static_cast<int16_t>(v); });
            m_Size = count;
            m_Written = std::max(m_Written, count);
        } else {
            for (; first != last; ++first) push_back(static_cast<int16_t>(*first));
        }
    }
    void assign(std::initializer_list<int16_t> values) { assign(values.begin(), values.end()); }
    void swap(SampleBuffer& other) noexcept {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
        std::swap(m_Written, other.m_Written);
    }
    // Gives the memory back.
    void Release() noexcept { SampleBuffer().swap(*this); }

    friend bool operator==(const SampleBuffer& a, const SampleBuffer& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const SampleBuffer& a, const std::vector<int16_t>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    int16_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
    // Codes at and beyond this index have never been written since the memory came from calloc.
    size_t m_Written = 0;
};

inline void swap(SampleBuffer& a, SampleBuffer& b) noexcept { a.swap(b); }
