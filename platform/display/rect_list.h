#pragma once

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace platform::display {

// A list of rectangles that keeps the first few in place: most regions are one
// rectangle or a handful, and building or copying one then allocates nothing.
class RectList {
public:
    static constexpr std::size_t kInline = 8;

    RectList() = default;
    RectList(const RectList& other) { *this = other; }
    RectList& operator=(const RectList& other) {
        if (this != &other)
            assign(other);
        return *this;
    }
    RectList(RectList&& other) noexcept { *this = std::move(other); }
    RectList& operator=(RectList&& other) noexcept {
        if (this == &other)
            return *this;
        if (other.size_ > kInline) {
            heap_ = std::move(other.heap_);
            size_ = other.size_;
        } else {
            assign(other);
        }
        other.heap_.clear();
        other.size_ = 0;
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    RECT* begin() { return data(); }
    RECT* end() { return data() + size_; }
    const RECT* begin() const { return data(); }
    const RECT* end() const { return data() + size_; }
    RECT& operator[](std::size_t i) { return data()[i]; }
    const RECT& operator[](std::size_t i) const { return data()[i]; }

    void push_back(const RECT& r) {
        if (size_ < kInline) {
            inline_[size_++] = r;
            return;
        }
        if (size_ == kInline)
            heap_.assign(inline_.begin(), inline_.end());
        heap_.push_back(r);
        ++size_;
    }
    // Keeps the first n (n <= size()).
    void truncate(std::size_t n) {
        if (size_ > kInline && n <= kInline) {
            std::copy(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(n),
                      inline_.begin());
            heap_.clear();
        } else if (size_ > kInline) {
            heap_.resize(n);
        }
        size_ = n;
    }
    void clear() { truncate(0); }

private:
    void assign(const RectList& other) {
        if (other.size_ > kInline) {
            heap_ = other.heap_;
        } else {
            heap_.clear();
            std::copy(other.inline_.begin(),
                      other.inline_.begin() + static_cast<std::ptrdiff_t>(other.size_),
                      inline_.begin());
        }
        size_ = other.size_;
    }

    // Up to kInline the rectangles live in inline_ and heap_ is empty; past it, all live in heap_.
    RECT* data() { return size_ <= kInline ? inline_.data() : heap_.data(); }
    const RECT* data() const { return size_ <= kInline ? inline_.data() : heap_.data(); }

    std::array<RECT, kInline> inline_; // only the first size_ are set
    std::vector<RECT> heap_;
    std::size_t size_ = 0;
};

} // namespace platform::display
