#include "display/cp932_text.h"

#include "kernel/codepage.h"

namespace platform::display {

namespace {

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Length of the character starting at i: 2 for a lead byte with a valid trail.
int CharBytes(std::string_view s, std::size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (codepage::IsLeadByte(b) && i + 1 < s.size() &&
        IsTrailByte(static_cast<unsigned char>(s[i + 1])))
        return 2;
    return 1;
}

} // namespace

std::vector<TextChar> SplitCp932(std::string_view cp932) {
    // One code point for each character, split as CharBytes() splits them.
    const std::u32string cps = codepage::Cp932ToCodepoints(cp932, kPlaceholder);
    std::vector<TextChar> out;
    out.reserve(cps.size());
    for (std::size_t i = 0; i < cp932.size();) {
        int n = CharBytes(cp932, i);
        TextChar c;
        c.cp = out.size() < cps.size() ? cps[out.size()] : kPlaceholder;
        c.offset = static_cast<int>(i);
        c.bytes = n;
        c.cells = n;
        out.push_back(c);
        i += n;
    }
    return out;
}

int TextCells(std::string_view cp932) {
    int cells = 0;
    for (std::size_t i = 0; i < cp932.size();) {
        int n = CharBytes(cp932, i);
        cells += n;
        i += n;
    }
    return cells;
}

} // namespace platform::display
