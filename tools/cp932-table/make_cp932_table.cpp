// Writes platform/kernel/cp932_table.cpp: CP932 to Unicode and back, as the build machine's
// iconv converts every code. Run by hand from the top of the tree:
//
//   c++ -std=c++20 -O2 -o /tmp/make_cp932_table tools/cp932-table/make_cp932_table.cpp
//   /tmp/make_cp932_table > platform/kernel/cp932_table.cpp
//
// It stops with a message, writing nothing, when the converter breaks a rule the tables'
// readers rely on (a lead byte alone is incomplete, a pair decodes to one BMP code point, no
// code point beyond the BMP has a form; the tag characters convert to nothing).

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

constexpr int kTrailFirst = 0x40;
constexpr int kTrailLast = 0xFC;

// Tag characters, which iconv drops: they convert to nothing.
constexpr uint32_t kTagFirst = 0xE0000;
constexpr uint32_t kTagLast = 0xE007F;

bool IsLead(int b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool IsTrail(int b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

[[noreturn]] void Fail(const char* what, unsigned value) {
    std::fprintf(stderr, "make_cp932_table: %s (0x%X)\n", what, value);
    std::exit(1);
}

enum class Result { Done, Illegal, Incomplete };

// Converts all of in with a fresh state; out gets what was written.
Result Convert(iconv_t cd, const std::string& in, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[64];
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.assign(buffer, static_cast<size_t>(dst - buffer));
    if (rc == static_cast<size_t>(-1))
        return errno == EINVAL ? Result::Incomplete : Result::Illegal;
    return Result::Done;
}

// The code point CP932 bytes decode to: 0x10000 when they are no character, 0x10001 when
// they are only the start of one.
constexpr uint32_t kNone = 0x10000;
constexpr uint32_t kStart = 0x10001;

uint32_t Decode(iconv_t cd, const std::string& bytes) {
    std::string out;
    Result r = Convert(cd, bytes, out);
    if (r == Result::Incomplete)
        return kStart;
    if (r == Result::Illegal)
        return kNone;
    if (out.size() != 4)
        Fail("bytes decode to more than one code point", static_cast<unsigned char>(bytes[0]));
    uint32_t cp = 0;
    for (int k = 3; k >= 0; --k)
        cp = cp << 8 | static_cast<unsigned char>(out[k]);
    if (cp > 0xFFFF)
        Fail("bytes decode beyond the BMP", cp);
    return cp;
}

void PrintArray(const char* declaration, const std::vector<uint32_t>& values) {
    std::printf("%s = {\n", declaration);
    for (size_t i = 0; i < values.size(); i += 12) {
        std::printf("   ");
        for (size_t k = i; k < values.size() && k < i + 12; ++k)
            std::printf(" 0x%04X,", values[k]);
        std::printf("\n");
    }
    std::printf("};\n");
}

} // namespace

int main() {
    iconv_t decode = iconv_open("UTF-32LE", "CP932");
    iconv_t encode = iconv_open("CP932", "UTF-32LE");
    if (decode == reinterpret_cast<iconv_t>(-1) || encode == reinterpret_cast<iconv_t>(-1))
        Fail("iconv has no CP932", 0);

    std::vector<uint32_t> single(256);
    for (int b = 0; b < 256; ++b) {
        uint32_t cp = Decode(decode, std::string(1, static_cast<char>(b)));
        if ((cp == kStart) != IsLead(b))
            Fail("a byte alone is incomplete exactly when it is a lead byte", b);
        if (cp == 0 && b != 0)
            Fail("a byte other than 0 decodes to U+0000", b);
        single[b] = cp >= kNone ? 0 : cp;
    }

    std::vector<uint32_t> pairs;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLead(lead))
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            uint32_t cp = Decode(decode, {static_cast<char>(lead), static_cast<char>(trail)});
            if (cp == 0 || cp == kStart || (cp != kNone && !IsTrail(trail)))
                Fail("a pair decodes only with a trail byte, to a character", lead << 8 | trail);
            if (trail >= kTrailFirst && trail <= kTrailLast)
                pairs.push_back(cp == kNone ? 0 : cp);
        }
    }

    // Code points to CP932, one block per high byte of the BMP that holds any (block 0
    // holds none): which of its 256 code points have a form, one bit each in eight words, and
    // how many forms come before each word; the forms themselves in code point order, each
    // the byte or lead << 8 | trail.
    std::vector<uint32_t> blockOf(256), bits(8), before(8), forms;
    for (uint32_t high = 0; high < 0x1100; ++high) {
        std::vector<uint32_t> blockBits(8), blockBefore(8);
        size_t first = forms.size();
        for (uint32_t low = 0; low < 256; ++low) {
            uint32_t cp = high << 8 | low;
            if (low % 32 == 0)
                blockBefore[low / 32] = static_cast<uint32_t>(forms.size());
            std::string in(4, '\0'), out;
            for (int k = 0; k < 4; ++k)
                in[k] = static_cast<char>(cp >> (8 * k));
            if (Convert(encode, in, out) != Result::Done)
                continue;
            bool tag = cp >= kTagFirst && cp <= kTagLast;
            if (out.empty() != tag)
                Fail("a code point converts to nothing exactly when it is a tag", cp);
            if (tag)
                continue;
            if (high > 0xFF)
                Fail("a code point beyond the BMP has a form", cp);
            if (out.size() == 1) {
                forms.push_back(static_cast<unsigned char>(out[0]));
            } else if (out.size() == 2 && IsLead(static_cast<unsigned char>(out[0])) &&
                       IsTrail(static_cast<unsigned char>(out[1]))) {
                forms.push_back(static_cast<unsigned char>(out[0]) << 8 |
                                static_cast<unsigned char>(out[1]));
            } else {
                Fail("a code point encodes to neither a byte nor a pair", cp);
            }
            blockBits[low / 32] |= 1u << (low % 32);
        }
        if (forms.size() > first) {
            blockOf[high] = static_cast<uint32_t>(bits.size() / 8);
            bits.insert(bits.end(), blockBits.begin(), blockBits.end());
            before.insert(before.end(), blockBefore.begin(), blockBefore.end());
        }
    }
    if (bits.size() / 8 > 256)
        Fail("more blocks than a byte numbers", static_cast<unsigned>(bits.size() / 8));
    if (forms.size() > 0xFFFF)
        Fail("more forms than 16 bits count", static_cast<unsigned>(forms.size()));

    std::printf("// CP932 to Unicode and back, as the build machine's iconv converts each code.\n"
                "// Generated by tools/cp932-table/make_cp932_table.cpp; do not edit. To make it "
                "again,\n"
                "// from the top of the tree:\n"
                "//   c++ -std=c++20 -O2 -o /tmp/make_cp932_table "
                "tools/cp932-table/make_cp932_table.cpp\n"
                "//   /tmp/make_cp932_table > platform/kernel/cp932_table.cpp\n"
                "// clang-format off\n\n"
                "#include \"kernel/cp932_table.h\"\n\n"
                "namespace platform::codepage::cp932 {\n\n");
    PrintArray("const char16_t kSingleBytes[256]", single);
    std::printf("\n");
    PrintArray("const char16_t kPairs[kLeadCount * kTrailCount]", pairs);
    std::printf("\n");
    PrintArray("const std::uint8_t kFromBmpBlock[256]", blockOf);
    std::printf("\nconst FormBlock kFormBlocks[%zu] = {\n", bits.size() / 8);
    for (size_t block = 0; block < bits.size() / 8; ++block) {
        std::printf("    {{");
        for (size_t k = 0; k < 8; ++k)
            std::printf("%s0x%08X", k ? "," : "", bits[block * 8 + k]);
        std::printf("},\n     {");
        for (size_t k = 0; k < 8; ++k)
            std::printf("%s%u", k ? ", " : "", before[block * 8 + k]);
        std::printf("}},\n");
    }
    std::printf("};\n\n");
    PrintArray(("const std::uint16_t kForms[" + std::to_string(forms.size()) + "]").c_str(), forms);
    std::printf("\n} // namespace platform::codepage::cp932\n");
    std::fprintf(stderr, "make_cp932_table: %zu pairs, %zu blocks and %zu forms from the BMP\n",
                 pairs.size(), bits.size() / 8, forms.size());
    iconv_close(decode);
    iconv_close(encode);
    return 0;
}
