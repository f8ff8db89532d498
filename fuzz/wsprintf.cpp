// wsprintf and wnsprintf with a format taken from the input. Every conversion
// that takes an argument gets one of the right kind (an integer or a valid
// string); the format is cut before the conversion that would need one more
// than we hand over.

#include <windows.h>

#include "fuzz_support.h"
#include "kernel/codepage.h"
#include "kernel/format.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxArgs = 6;
enum class Kind { Int, String };

struct Call {
    std::string format;
    std::vector<Kind> kinds;
    int ints[kMaxArgs] = {};
    std::string strings[kMaxArgs];
    int cbOut = 0;
};

// Reads the format as the formatter does, noting the argument each conversion takes,
// and cuts it before a conversion beyond kMaxArgs.
void Classify(Call& call) {
    const char* start = call.format.c_str();
    const char* p = start;
    while (*p) {
        if (*p != '%') {
            p++;
            continue;
        }
        const char* percent = p++;
        if (*p == '%') {
            p++;
            continue;
        }
        while (*p == '-' || *p == '#' || *p == '0')
            p++;
        while (*p >= '0' && *p <= '9')
            p++;
        if (*p == '.') {
            p++;
            while (*p >= '0' && *p <= '9')
                p++;
        }
        if (*p == 'l' || *p == 'L')
            p++;
        Kind kind;
        switch (*p) {
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
            case 'c':
                kind = Kind::Int;
                break;
            case 's':
                kind = Kind::String;
                break;
            case '\0':
                return;
            default:
                p++;
                continue;
        }
        if (call.kinds.size() == kMaxArgs) {
            call.format.resize(static_cast<size_t>(percent - start));
            return;
        }
        call.kinds.push_back(kind);
        p++;
    }
}

// The length of at most limit bytes of s that ends on a character boundary.
size_t WholeCharacters(const char* s, size_t limit) {
    size_t n = 0;
    while (s[n]) {
        size_t w =
            platform::codepage::IsLeadByte(static_cast<unsigned char>(s[n])) && s[n + 1] ? 2 : 1;
        if (n + w > limit)
            break;
        n += w;
    }
    return n;
}

template <typename... A>
void Run(const Call& call, A... args) {
    using platform::format::kMaxOutput;
    std::vector<char> full(kMaxOutput, '\x55');
    int n = wsprintf(full.data(), call.format.c_str(), args...);
    FUZZ_CHECK(n >= 0 && static_cast<size_t>(n) < kMaxOutput);
    FUZZ_CHECK(strnlen(full.data(), kMaxOutput) == static_cast<size_t>(n));

    // The bounded form gets a buffer of exactly cbOut bytes.
    std::vector<char> out(static_cast<size_t>(std::max(call.cbOut, 1)), '\x55');
    int m = wnsprintf(out.data(), call.cbOut, call.format.c_str(), args...);
    if (call.cbOut <= 0) {
        FUZZ_CHECK(m == 0 && out[0] == '\x55');
        return;
    }
    FUZZ_CHECK(m >= 0 && m < call.cbOut);
    FUZZ_CHECK(strnlen(out.data(), out.size()) == static_cast<size_t>(m));
    // It is the full text cut on a character boundary.
    size_t limit = std::min(static_cast<size_t>(call.cbOut), kMaxOutput) - 1;
    FUZZ_CHECK(static_cast<size_t>(m) == WholeCharacters(full.data(), limit));
    FUZZ_CHECK(std::memcmp(out.data(), full.data(), static_cast<size_t>(m)) == 0);
}

// Builds the argument list one kind at a time, then formats.
template <typename... A>
void Format(const Call& call, A... args) {
    constexpr size_t k = sizeof...(A);
    if constexpr (k < kMaxArgs) {
        if (k < call.kinds.size()) {
            if (call.kinds[k] == Kind::Int)
                Format(call, args..., call.ints[k]);
            else
                Format(call, args..., call.strings[k].c_str());
            return;
        }
    }
    Run(call, args...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Call call;
    call.cbOut = in.ConsumeIntegralInRange(-1, 1100);
    for (size_t k = 0; k < kMaxArgs; k++) {
        call.ints[k] = in.ConsumeIntegral<int>();
        call.strings[k] = in.ConsumeRandomLengthString(k == 0 ? 1200 : 40);
    }
    call.format = in.ConsumeRemainingBytesAsString();
    call.format.resize(strlen(call.format.c_str()));
    Classify(call);
    Format(call);
    return 0;
}
