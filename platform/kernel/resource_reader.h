#pragma once

// A bounds-checked little-endian reader over a byte span. A read past the end
// fails the reader for good and yields zeros; callers check ok() once at the end
// of a structure.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform::resources {

// A resource name or type: an ordinal, or a UTF-16 name.
struct NameOrOrdinal {
    std::optional<std::uint16_t> ordinal;
    std::u16string name;
    bool empty() const { return !ordinal && name.empty(); }
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool ok() const { return ok_; }
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }

    std::uint8_t byte() {
        if (!need(1))
            return 0;
        return data_[pos_++];
    }
    std::uint16_t word() {
        if (!need(2))
            return 0;
        auto v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::int16_t shortValue() { return static_cast<std::int16_t>(word()); }
    std::uint32_t dword() {
        std::uint32_t lo = word();
        std::uint32_t hi = word();
        return lo | (hi << 16);
    }

    // A zero-terminated UTF-16 text.
    std::u16string text() {
        std::u16string s;
        while (ok_) {
            char16_t c = word();
            if (!ok_ || c == 0)
                break;
            s.push_back(c);
        }
        return s;
    }

    // 0xFFFF and an ordinal, 0x0000 for nothing, or a zero-terminated text.
    NameOrOrdinal nameOrOrdinal() {
        NameOrOrdinal n;
        if (!need(2))
            return n;
        if (data_[pos_] == 0xFF && data_[pos_ + 1] == 0xFF) {
            pos_ += 2;
            n.ordinal = word();
        } else {
            n.name = text();
        }
        return n;
    }

    std::span<const std::uint8_t> bytes(std::size_t count) {
        if (!need(count))
            return {};
        auto s = data_.subspan(pos_, count);
        pos_ += count;
        return s;
    }

    void skip(std::size_t count) { bytes(count); }

    // Moves to the next multiple of four from the start of the span.
    void alignDword() {
        std::size_t pad = (4 - pos_ % 4) % 4;
        if (pad > data_.size() - pos_) {
            pos_ = data_.size(); // a structure may end unpadded at the very end
            return;
        }
        pos_ += pad;
    }

    void fail() { ok_ = false; }

private:
    bool need(std::size_t count) {
        if (!ok_ || count > data_.size() - pos_) {
            ok_ = false;
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace platform::resources
