/*
 * Reads glyph bitmaps from .hex text files into a map keyed by code point. The first lookup
 * triggers the load, which runs once per font object and skips the lines the parser rejects. Later
 * lookups use the map alone, so a changed file goes unnoticed by a font already loaded.
 */
#include "display/pixel_font.h"

#include "kernel/module.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace platform::display {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::vector<std::string> DefaultFiles() {
    if (const char* own = module::Setting("UNIFONT"))
        return {own};
    return {"/usr/share/unifont/unifont_jp.hex", "/usr/share/unifont/unifont.hex"};
}

} // namespace

PixelFont::PixelFont() : files_(DefaultFiles()) {}
PixelFont::PixelFont(std::vector<std::string> files) : files_(std::move(files)) {}

bool PixelFont::ParseHexLine(std::string_view line, char32_t& cp, PixelGlyph& glyph) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.remove_suffix(1);
    std::size_t colon = line.find(':');
    // One to six digits keep the code within 24 bits, so the sum below cannot overflow.
    if (colon == std::string_view::npos || colon == 0 || colon > 6)
        return false;
    char32_t code = 0;
    for (char c : line.substr(0, colon)) {
        int d = HexDigit(c);
        if (d < 0)
            return false;
        code = code * 16 + static_cast<char32_t>(d);
    }
    std::string_view bits = line.substr(colon + 1);
    if (bits.size() != 32 && bits.size() != 64)
        return false;
    // 32 digits give 2 per row and a width of 8; 64 give 4 and 16.
    int digitsPerRow = static_cast<int>(bits.size() / 16);
    PixelGlyph g;
    g.width = digitsPerRow * 4;
    for (int row = 0; row < 16; ++row) {
        unsigned value = 0;
        for (int k = 0; k < digitsPerRow; ++k) {
            int d = HexDigit(bits[static_cast<std::size_t>(row * digitsPerRow + k)]);
            if (d < 0)
                return false;
            value = value * 16 + static_cast<unsigned>(d);
        }
        // An 8-column row moves to the high byte, as bit 15 is the leftmost column: 0x18 becomes
        // 0x1800.
        if (digitsPerRow == 2)
            value <<= 8;
        g.rows[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(value);
    }
    // The outputs are set only here, so a rejected line leaves the caller's values alone.
    cp = code;
    glyph = g;
    return true;
}

void PixelFont::load() const {
    if (loaded_)
        return;
    // Set before reading, so that absent files are not tried again at every lookup.
    loaded_ = true;
    for (const std::string& file : files_) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            char32_t cp = 0;
            PixelGlyph g;
            if (ParseHexLine(line, cp, g))
                glyphs_.try_emplace(cp, g);
        }
    }
}

// The pointer stays valid while the font lives: no entry changes after the load.
const PixelGlyph* PixelFont::find(char32_t cp) const {
    load();
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? nullptr : &it->second;
}

bool PixelFont::loaded() const {
    load();
    return !glyphs_.empty();
}

const PixelFont& SystemPixelFont() {
    static const PixelFont font;
    return font;
}

} // namespace platform::display
