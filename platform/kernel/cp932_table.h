#pragma once

// CP932's characters and their code points, both ways: tables made from the build machine's
// iconv by tools/cp932-table and kept in cp932_table.cpp, so that no converter is loaded.

#include <cstdint>

namespace platform::codepage::cp932 {

// A pair is a lead byte (0x81-0x9F, 0xE0-0xFC: 60 of them) and a trail byte (0x40-0xFC).
inline constexpr int kLeadCount = 60;
inline constexpr unsigned char kTrailFirst = 0x40;
inline constexpr unsigned char kTrailLast = 0xFC;
inline constexpr int kTrailCount = kTrailLast - kTrailFirst + 1;

// The code point of each byte, and of each pair by lead (0x81-0x9F as 0-30, 0xE0-0xFC as
// 31-59) and trail - kTrailFirst; 0 where there is none, but byte 0 is U+0000.
extern const char16_t kSingleBytes[256];
extern const char16_t kPairs[kLeadCount * kTrailCount];

// The CP932 forms of the BMP's code points, each the byte or lead << 8 | trail, in code point
// order in kForms. The 256 code points of a high byte are a block, found by kFromBmpBlock:
// which of them have a form, a bit each, and how many forms come before each word of bits.
// Block 0 has none. No code point beyond the BMP has a form, and the tag characters
// (U+E0000-U+E007F) convert to nothing.
struct FormBlock {
    std::uint32_t has[8];
    std::uint16_t before[8];
};
extern const std::uint8_t kFromBmpBlock[256];
extern const FormBlock kFormBlocks[];
extern const std::uint16_t kForms[];
inline constexpr char32_t kTagFirst = 0xE0000;
inline constexpr char32_t kTagLast = 0xE007F;

} // namespace platform::codepage::cp932
