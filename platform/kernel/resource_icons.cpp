// LoadIcon: program icons by group id, system icons with hInstance 0.

#include "kernel/resource_icon_decode.h"
#include "kernel/resources.h"

namespace platform::resources {

namespace {

// Handles run from 0x2001 to 0x3000, ending just below the first cursor handle.
HandleTable<LoadedPicture<IconImage>>& Icons() {
    static HandleTable<LoadedPicture<IconImage>> icons(0x2000, 0x1000);
    return icons;
}

} // namespace

// The picture belongs to the table, which never frees it, so the pointer outlives later loads.
const IconImage* FindIcon(HICON hIcon) {
    const auto* icon = Icons().get(hIcon);
    return icon ? &icon->image : nullptr;
}

// Gives nullopt for a program's icon as well as for a bad handle.
std::optional<WORD> SystemIconId(HICON hIcon) {
    const auto* icon = Icons().get(hIcon);
    return icon ? icon->systemId : std::nullopt;
}

} // namespace platform::resources

extern "C" HICON WINAPI LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName) {
    using namespace platform::resources;
    return LoadPicture(Icons(), hInstance, lpIconName, FindIconImage, DecodeIconImage);
}
