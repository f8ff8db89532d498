// LoadCursor: the system cursors with hInstance 0 (IDC_*), program cursors by
// group id.

#include "kernel/resource_icon_decode.h"
#include "kernel/resources.h"

namespace platform::resources {

namespace {

// Handles run from 0x3001 to 0x4000, between the icon and accelerator ranges.
HandleTable<LoadedPicture<CursorImage>>& Cursors() {
    static HandleTable<LoadedPicture<CursorImage>> cursors(0x3000, 0x1000);
    return cursors;
}

} // namespace

// The pointer stays good after later loads, because the table's deque never moves or drops an
// entry.
const CursorImage* FindCursor(HCURSOR hCursor) {
    const auto* cursor = Cursors().get(hCursor);
    return cursor ? &cursor->image : nullptr;
}

// Gives nullopt both for a bad handle and for a program's own cursor.
std::optional<WORD> SystemCursorId(HCURSOR hCursor) {
    const auto* cursor = Cursors().get(hCursor);
    return cursor ? cursor->systemId : std::nullopt;
}

} // namespace platform::resources

extern "C" HCURSOR WINAPI LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) {
    using namespace platform::resources;
    return LoadPicture(Cursors(), hInstance, lpCursorName, FindCursorImage, DecodeCursorImage);
}
