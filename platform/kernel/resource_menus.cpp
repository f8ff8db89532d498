// LoadMenu: reads a menu template (a header of two words, then items: flags,
// an id unless the item opens a popup, and a text; flag 0x80 ends a level) and
// builds the menu with the USER menu functions.

#include "kernel/resource_module.h"

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

namespace platform::resources {

namespace {

constexpr WORD kEndOfLevel = 0x0080;
constexpr int kMaxDepth = 8;
constexpr WORD kKeptFlags =
    MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP;

// Owns a menu until it is handed over.
class MenuHolder {
public:
    explicit MenuHolder(HMENU menu) : menu_(menu) {}
    MenuHolder(const MenuHolder&) = delete;
    MenuHolder& operator=(const MenuHolder&) = delete;
    ~MenuHolder() {
        if (menu_)
            DestroyMenu(menu_);
    }
    HMENU get() const { return menu_; }
    HMENU release() { return std::exchange(menu_, 0); }

private:
    HMENU menu_;
};

bool ReadLevel(ByteReader& r, HMENU menu, int depth) {
    if (depth > kMaxDepth)
        return false;
    while (true) {
        WORD flags = r.word();
        bool popup = (flags & MF_POPUP) != 0;
        WORD id = popup ? 0 : r.word();
        std::u16string text = r.text();
        if (!r.ok())
            return false;
        auto label = ResourceTextToCp932(text);
        if (!label)
            return false;
        UINT kept = flags & kKeptFlags;
        if (popup) {
            MenuHolder sub(CreatePopupMenu());
            if (!sub.get() || !ReadLevel(r, sub.get(), depth + 1))
                return false;
            if (!AppendMenu(menu, MF_POPUP | kept, sub.get(), label->c_str()))
                return false;
            sub.release(); // the parent menu owns it now
        } else if (id == 0 && text.empty() && (flags & ~kEndOfLevel) == 0) {
            if (!AppendMenu(menu, MF_SEPARATOR, 0, nullptr))
                return false;
        } else if (!AppendMenu(menu, MF_STRING | kept, id, label->c_str())) {
            return false;
        }
        if (flags & kEndOfLevel)
            return true;
    }
}

} // namespace

} // namespace platform::resources

extern "C" HMENU WINAPI LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName) {
    using namespace platform::resources;
    if (hInstance == 0)
        return 0;
    auto data = FindModuleResource(RT_MENU, lpMenuName);
    if (!data)
        return 0;
    ByteReader r(*data);
    WORD version = r.word();
    WORD headerSize = r.word();
    r.skip(headerSize);
    if (!r.ok() || version != 0)
        return 0;
    MenuHolder menu(CreateMenu());
    if (!menu.get())
        return 0;
    if (r.remaining() > 0 && !ReadLevel(r, menu.get(), 0))
        return 0;
    return menu.release();
}
