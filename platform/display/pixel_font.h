#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::display {

// One bitmap glyph, 16 rows high; a half-width glyph is 8 columns, a
// full-width one 16. Bit 15 of a row is the leftmost column.
struct PixelGlyph {
    int width = 8;
    std::array<std::uint16_t, 16> rows{};
    bool ink(int x, int y) const {
        return x >= 0 && x < width && y >= 0 && y < 16 && (rows[y] >> (15 - x) & 1) != 0;
    }
};

// GNU Unifont in its .hex form ("XXXX:" then 32 or 64 hex digits a line).
// The files are read on the first lookup; the first file that has a code
// point wins.
class PixelFont {
public:
    // The Debian locations (the Japanese variant first), or the program's setting UNIFONT.
    PixelFont();
    explicit PixelFont(std::vector<std::string> files);

    // Nothing when no file has the code point.
    const PixelGlyph* find(char32_t cp) const;
    // True when at least one glyph could be read.
    bool loaded() const;

    // Reads one .hex line; false for anything malformed.
    static bool ParseHexLine(std::string_view line, char32_t& cp, PixelGlyph& glyph);

private:
    void load() const;

    std::vector<std::string> files_;
    mutable bool loaded_ = false;
    mutable std::unordered_map<char32_t, PixelGlyph> glyphs_;
};

// The font every pixel surface shares, loaded on first use.
const PixelFont& SystemPixelFont();

} // namespace platform::display
