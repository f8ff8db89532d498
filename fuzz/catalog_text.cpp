// The command line's texts on arbitrary bytes: what it writes is well-formed UTF-8 holding no
// control character, JSON strings are closed and escape what they must, and a text that needs
// no escape comes out as its plain UTF-8 conversion.

#include "text_out.h"

#include "fuzz_support.h"
#include "kernel/codepage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Decodes well-formed UTF-8 into code points; false on any ill-formed sequence.
bool DecodeUtf8(std::string_view s, std::u32string& out) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80             ? 1
                   : (b & 0xE0) == 0xC0 ? 2
                   : (b & 0xF0) == 0xE0 ? 3
                   : (b & 0xF8) == 0xF0 ? 4
                                        : 0;
        if (n == 0 || i + n > s.size())
            return false;
        char32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out.push_back(cp);
        i += n;
    }
    return true;
}

bool IsC0C1(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

// Characters that reorder a terminal's line (bidirectional controls) or break it: never raw.
bool IsControl(char32_t cp) {
    return IsC0C1(cp) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

void CheckShown(const std::string& shown) {
    std::u32string cps;
    FUZZ_CHECK(DecodeUtf8(shown, cps));
    for (char32_t cp : cps)
        FUZZ_CHECK(!IsControl(cp));
}

void CheckJson(const std::string& json) {
    std::u32string cps;
    FUZZ_CHECK(DecodeUtf8(json, cps));
    FUZZ_CHECK(cps.size() >= 2 && cps.front() == '"' && cps.back() == '"');
    for (size_t i = 1; i + 1 < cps.size(); ++i) {
        FUZZ_CHECK(!IsControl(cps[i]));
        FUZZ_CHECK(cps[i] != '"'); // an inner quote is always escaped
        if (cps[i] == '\\') {
            ++i;
            FUZZ_CHECK(i + 1 < cps.size());
            FUZZ_CHECK(cps[i] == '"' || cps[i] == '\\' || cps[i] == 'u');
            if (cps[i] == 'u') {
                FUZZ_CHECK(i + 4 < cps.size());
                i += 4;
            }
        }
    }
}

bool NeedsNoEscape(const std::u32string& cps) {
    for (char32_t cp : cps)
        if (IsControl(cp) || cp == '\\')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string shown = catalog::ShowCp932(bytes);
    CheckShown(shown);
    // Appended as the list appends them, after what its line already holds.
    std::string line = "x\t";
    catalog::AppendJsonCp932(line, bytes);
    FUZZ_CHECK(line.starts_with("x\t"));
    CheckJson(line.substr(2));
    line.resize(2);
    catalog::AppendShownCp932(line, bytes);
    FUZZ_CHECK(line.substr(2) == shown);
    CheckShown(catalog::ShowHost(bytes));
    // A text that converts and holds nothing to escape comes out as it is.
    if (auto utf8 = platform::codepage::Cp932ToUtf8(bytes)) {
        std::u32string cps;
        FUZZ_CHECK(DecodeUtf8(*utf8, cps));
        if (NeedsNoEscape(cps))
            FUZZ_CHECK(shown == *utf8);
    }
    std::u32string cps;
    if (DecodeUtf8(bytes, cps) && NeedsNoEscape(cps))
        FUZZ_CHECK(catalog::ShowHost(bytes) == bytes);
    return 0;
}
