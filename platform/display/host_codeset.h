#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::display {

// The character set a terminal takes (the locale's codeset): UTF-8, written and read by the
// platform itself, or EUC-JP or Shift_JIS, through iconv (opened only for these).
class HostCodeset {
public:
    enum class Kind { Utf8, EucJp, ShiftJis };

    // Nothing for a set the platform cannot write (its name is for the message).
    static std::unique_ptr<HostCodeset> ForName(std::string_view codeset);
    ~HostCodeset();
    HostCodeset(const HostCodeset&) = delete;
    HostCodeset& operator=(const HostCodeset&) = delete;

    Kind kind() const { return kind_; }
    bool utf8() const { return kind_ == Kind::Utf8; }

    // Appends ch in this set and gives the cells a terminal draws it in (1 or 2), or 0 and
    // appends nothing when the set cannot hold ch or a terminal gives it no cell of its own.
    int encode(char32_t ch, std::string& out);

    // Input: how many bytes follow a first byte of b to make one character (0 for a
    // character of one byte), or nothing when b starts none; and whether b may follow.
    std::optional<std::size_t> followers(unsigned char b) const;
    bool follows(unsigned char b) const;
    // Bytes of this set as UTF-8; nothing when they are not all of this set.
    std::optional<std::string> toUtf8(std::string_view bytes);

private:
    struct Handles;
    HostCodeset(Kind kind, std::unique_ptr<Handles> handles);
    int cells(char32_t ch, std::string_view bytes) const;

    Kind kind_;
    std::unique_ptr<Handles> handles_;
    struct Encoded {
        std::string bytes;
        int cells = 0;
    };
    std::unordered_map<char32_t, Encoded> cache_;
};

} // namespace platform::display
