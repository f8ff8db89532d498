// Accelerator tables: keys that become commands.
#include "kernel/resources.h"
#include "user/menu_table.h"
#include "user/window.h"

namespace platform::user {

namespace {

bool Down(int vk) {
    // The high bit says the key is down; the low bit holds the toggle state and is ignored.
    return (GetKeyState(vk) & 0x8000) != 0;
}

bool Matches(const resources::Accel& a, const MSG& msg) {
    bool virt = (a.flags & FVIRTKEY) != 0;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        if (!virt || a.key != msg.wParam)
            return false;
        // Modifiers must agree exactly, both ways: an entry for Ctrl+S does not match
        // Ctrl+Shift+S.
        return Down(VK_SHIFT) == ((a.flags & FSHIFT) != 0) &&
               Down(VK_CONTROL) == ((a.flags & FCONTROL) != 0) &&
               Down(VK_MENU) == ((a.flags & FALT) != 0);
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        if (virt || a.key != (msg.wParam & 0xFF))
            return false;
        // Shift and Ctrl are already part of the character, so only Alt is compared, and the
        // message type tells it.
        return (msg.message == WM_SYSCHAR) == ((a.flags & FALT) != 0);
    }
    return false;
}

} // namespace

} // namespace platform::user

using namespace platform::user;

// Returns 1 when the key is used up, even if no command was sent, so the caller must not dispatch
// the message as well.
extern "C" int WINAPI TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
    Window* w = Find(hWnd);
    const auto* table = platform::resources::FindAccelerators(hAccTable);
    if (!w || !table || !lpMsg)
        return 0;
    for (const platform::resources::Accel& a : *table) {
        if (!Matches(a, *lpMsg))
            continue;
        if (w->iconic())
            return 1;
        HMENU menu = GetMenu(hWnd);
        if (FindMenu(menu)) {
            // The program may gray items in answer to this, so the state is read only afterwards.
            // It may also destroy the window, hence the second Find.
            SendMessage(hWnd, WM_INITMENU, menu, 0);
            if (!Find(hWnd))
                return 1;
            UINT state = GetMenuState(menu, a.cmd, MF_BYCOMMAND);
            // A command that is not in the menu gives -1 and is still sent.
            if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)))
                return 1;
        }
        SendMessage(hWnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}
