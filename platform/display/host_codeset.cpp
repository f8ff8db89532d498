/*
 * Converts single characters between Unicode and the character set of the terminal, and tells how
 * many cells each one takes. ForName() picks the kind and opens what it needs: a UTF-8 locale for
 * widths, or a pair of iconv descriptors for EUC-JP and Shift_JIS. Output goes through encode(),
 * which remembers each non-ASCII result in a cache. For input, followers() and follows() let a
 * caller collect the bytes of one character before toUtf8() converts them.
 */
#include "display/host_codeset.h"

#include "display/utf8.h"

#include <iconv.h>
#include <locale.h>

#include <cctype>
#include <cerrno>
#include <cwchar>

namespace platform::display {

namespace {

// iconv_open() reports failure as (iconv_t)-1, not as null, so this value also marks a descriptor
// that is not open.
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// "EUC-JP", "eucJP" and "euc_jp" alike.
std::string Folded(std::string_view name) {
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Converts all of in, nothing on any error.
std::optional<std::string> Convert(iconv_t cd, std::string_view in) {
    if (cd == kNoIconv)
        return std::nullopt;
    // Puts the descriptor back in its initial state, since it is reused and an earlier conversion
    // may have stopped on an error.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::string out;
    char buffer[256];
    for (;;) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        // E2BIG only means that the buffer is full: the loop saves what was written and goes on
        // from src. Any other error, including a character cut off at the end of in, fails the
        // whole conversion.
        std::size_t rc = iconv(cd, srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
            return std::nullopt;
        if (rc != static_cast<std::size_t>(-1) && srcLeft == 0) {
            dst = buffer;
            dstLeft = sizeof buffer;
            // A null input asks iconv to write whatever it still holds and any closing shift
            // sequence.
            iconv(cd, nullptr, nullptr, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            return out;
        }
    }
}

} // namespace

// The conversions to and from the set, and the UTF-8 locale whose widths a UTF-8 terminal
// follows.
struct HostCodeset::Handles {
    iconv_t out = kNoIconv;
    iconv_t in = kNoIconv;
    locale_t utf8 = nullptr;

    // Closes only what was opened, so ForName() can return early with just one descriptor open.
    ~Handles() {
        if (out != kNoIconv)
            iconv_close(out);
        if (in != kNoIconv)
            iconv_close(in);
        if (utf8)
            freelocale(utf8);
    }
};

std::unique_ptr<HostCodeset> HostCodeset::ForName(std::string_view codeset) {
    // The folded name serves only for comparing; iconv_open() below gets the name as the caller
    // spelled it.
    std::string folded = Folded(codeset);
    auto handles = std::make_unique<Handles>();
    Kind kind;
    if (folded == "UTF8") {
        handles->utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        if (!handles->utf8)
            return nullptr;
        return std::unique_ptr<HostCodeset>(new HostCodeset(Kind::Utf8, std::move(handles)));
    }
    // A prefix match, so variants with a suffix, such as "eucJP-ms", count as EUC-JP too.
    if (folded.starts_with("EUCJP"))
        kind = Kind::EucJp;
    else if (folded == "SHIFTJIS" || folded == "SJIS" || folded == "CP932" ||
             folded == "WINDOWS31J" || folded == "MSKANJI")
        kind = Kind::ShiftJis;
    else
        return nullptr;
    std::string name(codeset);
    // encode() hands over the bytes of a char32_t as they lie in memory, which is UTF-32LE on a
    // little-endian machine.
    handles->out = iconv_open(name.c_str(), "UTF-32LE");
    handles->in = iconv_open("UTF-8", name.c_str());
    if (handles->out == kNoIconv || handles->in == kNoIconv)
        return nullptr;
    return std::unique_ptr<HostCodeset>(new HostCodeset(kind, std::move(handles)));
}

HostCodeset::HostCodeset(Kind kind, std::unique_ptr<Handles> handles)
    : kind_(kind), handles_(std::move(handles)) {}

HostCodeset::~HostCodeset() = default;

int HostCodeset::cells(char32_t ch, std::string_view bytes) const {
    if (kind_ == Kind::Utf8) {
        // uselocale() changes the locale of this thread only, and the previous one is put back
        // right after the lookup.
        locale_t before = uselocale(handles_->utf8);
        int w = wcwidth(static_cast<wchar_t>(ch));
        uselocale(before);
        // wcwidth() gives 0 for combining characters and -1 for unprintable ones; both become 0,
        // which encode() treats as not drawable.
        return w == 1 || w == 2 ? w : 0;
    }
    // bytes must not be empty here. In EUC-JP, 0x8E introduces a half-width kana: two bytes, but
    // one cell.
    auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1 || (kind_ == Kind::EucJp && lead == 0x8E))
        return 1; // ASCII and the half-width kana
    return 2;
}

int HostCodeset::encode(char32_t ch, std::string& out) {
    bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
    if (control)
        return 0;
    if (ch < 0x80) {
        // ASCII as itself: a Shift_JIS terminal shows its 0x5C as the yen sign CP932 means.
        out.push_back(static_cast<char>(ch));
        return 1;
    }
    auto it = cache_.find(ch);
    if (it == cache_.end()) {
        Encoded e;
        if (kind_ == Kind::Utf8) {
            AppendUtf8(e.bytes, ch);
        } else {
            char32_t le[1] = {ch};
            auto bytes = Convert(handles_->out,
                                 std::string_view(reinterpret_cast<const char*>(le), sizeof le));
            if (bytes && !bytes->empty())
                e.bytes = std::move(*bytes);
        }
        // Failures are cached as well, with no bytes and 0 cells, so a character the set lacks is
        // converted only once.
        e.cells = e.bytes.empty() ? 0 : cells(ch, e.bytes);
        if (e.cells == 0)
            e.bytes.clear();
        it = cache_.emplace(ch, std::move(e)).first;
    }
    out += it->second.bytes;
    return it->second.cells;
}

// ASCII bytes give nothing here in every set, so the caller has to handle them first.
std::optional<std::size_t> HostCodeset::followers(unsigned char b) const {
    switch (kind_) {
        case Kind::Utf8:
            if (std::size_t n = Utf8Continuations(b))
                return n;
            return std::nullopt;
        case Kind::EucJp:
            // EUC-JP: 0x8F leads a three-byte character, 0x8E a half-width kana of two bytes.
            if (b == 0x8F)
                return 2;
            if (b == 0x8E || (b >= 0xA1 && b <= 0xFE))
                return 1;
            return std::nullopt;
        case Kind::ShiftJis:
            // Shift_JIS: a half-width kana is complete in a single byte.
            if (b >= 0xA1 && b <= 0xDF)
                return 0;
            if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))
                return 1;
            return std::nullopt;
    }
    return std::nullopt;
}

bool HostCodeset::follows(unsigned char b) const {
    switch (kind_) {
        case Kind::Utf8:
            return (b & 0xC0) == 0x80;
        case Kind::EucJp:
            return b >= 0xA1 && b <= 0xFE;
        case Kind::ShiftJis:
            // The second byte of a Shift_JIS character may lie in the ASCII range: 0x41 can be 'A'
            // or the end of a kanji, depending on the byte before it.
            return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    }
    return false;
}

std::optional<std::string> HostCodeset::toUtf8(std::string_view bytes) {
    // UTF-8 comes back as it is, without a check for malformed sequences.
    if (kind_ == Kind::Utf8)
        return std::string(bytes);
    return Convert(handles_->in, bytes);
}

} // namespace platform::display
