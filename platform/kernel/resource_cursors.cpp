// LoadCursor: the system cursors, each with a fixed handle. The program has no
// cursors of its own, so a module cursor is never found.

#include "kernel/resources.h"

#include <array>
#include <cstdint>

namespace platform::resources {

namespace {

constexpr WORD kCursorBase = 0x3000;

constexpr std::array<WORD, 11> kSystemCursors{
    32512, // IDC_ARROW
    32513, // IDC_IBEAM
    32514, // IDC_WAIT
    32515, // IDC_CROSS
    32516, // IDC_UPARROW
    32640, // IDC_SIZE
    32641, // IDC_ICON
    32642, // IDC_SIZENWSE
    32643, // IDC_SIZENESW
    32644, // IDC_SIZEWE
    32645, // IDC_SIZENS
};

} // namespace

std::optional<WORD> SystemCursorId(HCURSOR hCursor) {
    if (hCursor <= kCursorBase || hCursor > kCursorBase + kSystemCursors.size())
        return std::nullopt;
    return kSystemCursors[hCursor - kCursorBase - 1];
}

} // namespace platform::resources

extern "C" HCURSOR WINAPI LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) {
    using namespace platform::resources;
    if (hInstance != 0 || !IS_INTRESOURCE(lpCursorName))
        return 0;
    auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(lpCursorName));
    for (std::size_t i = 0; i < kSystemCursors.size(); ++i)
        if (kSystemCursors[i] == id)
            return static_cast<HCURSOR>(kCursorBase + i + 1);
    return 0;
}
