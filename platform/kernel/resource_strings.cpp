// LoadString: string tables hold sixteen counted UTF-16 strings per block;
// block n + 1 holds the strings n * 16 to n * 16 + 15.

#include "kernel/codepage.h"
#include "kernel/resource_module.h"

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>

namespace platform::resources {

namespace {

std::optional<std::u16string> FindStringText(UINT id) {
    if (id > 0xFFFF)
        return std::nullopt;
    // Id 35 is in block (35 >> 4) + 1 = 3 at index 35 & 15 = 3, so three strings are skipped. The
    // largest id, 0xFFFF, gives block 4096, which fits a WORD.
    auto block = FindModuleResource(RT_STRING, static_cast<WORD>((id >> 4) + 1));
    if (!block)
        return std::nullopt;
    ByteReader r(*block);
    // The count is in UTF-16 units, hence the doubling to bytes. A count that runs past the block
    // fails the reader for good, and the ok() test at the end catches it.
    for (UINT i = 0; i < (id & 15); ++i)
        r.skip(std::size_t{r.word()} * 2);
    std::size_t length = r.word();
    std::u16string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length && r.ok(); ++i)
        text.push_back(static_cast<char16_t>(r.word()));
    // A slot with length 0 is treated like a missing string.
    if (!r.ok() || text.empty())
        return std::nullopt;
    return text;
}

// How many bytes of `text` fit in `room` bytes without splitting a character.
std::size_t FittingLength(const std::string& text, std::size_t room) {
    std::size_t n = 0;
    while (n < text.size()) {
        // A lead byte at the very end has no partner and counts as one byte.
        std::size_t step =
            codepage::IsLeadByte(static_cast<unsigned char>(text[n])) && n + 1 < text.size() ? 2
                                                                                             : 1;
        if (n + step > room)
            break;
        n += step;
    }
    return n;
}

} // namespace

} // namespace platform::resources

extern "C" int WINAPI LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax) {
    using namespace platform::resources;
    if (lpBuffer == nullptr || nBufferMax <= 0)
        return 0;
    lpBuffer[0] = '\0';
    if (hInstance == 0)
        return 0;
    auto text = FindStringText(uID);
    if (!text)
        return 0;
    auto cp932 = ResourceTextToCp932(*text);
    if (!cp932)
        return 0;
    // One byte is kept for the terminator. With nBufferMax 4 and two double-byte characters, room
    // is 3 and n stops at 2.
    std::size_t n = FittingLength(*cp932, static_cast<std::size_t>(nBufferMax) - 1);
    std::memcpy(lpBuffer, cp932->data(), n);
    lpBuffer[n] = '\0';
    return static_cast<int>(n);
}
