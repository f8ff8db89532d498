// The system menu: a per-window copy, grayed for the window's state.
#include "user/menu_system.h"

#include "kernel/codepage.h"
#include "user/menu_table.h"

#include <string>

namespace platform::user {

namespace {

// Labels are written in UTF-8 and stored as CP932. One that cannot be converted still adds its
// item, with empty text.
void Add(HMENU sys, UINT id, const char* utf8) {
    std::string text = platform::codepage::Utf8ToCp932(utf8).value_or(std::string());
    AppendMenu(sys, MF_STRING, id, text.c_str());
}

// A dialog's frame cannot be sized, and a dialog is neither made an icon nor maximised.
bool HasDialogFrame(const Window& w) {
    return (w.exStyle & WS_EX_DLGMODALFRAME) && !(w.style & WS_THICKFRAME);
}

HMENU BuildSystemMenu(const Window& w) {
    HMENU sys = CreatePopupMenu();
    if (!sys)
        return 0;
    if (HasDialogFrame(w)) {
        Add(sys, SC_MOVE,
            "移動(\x1eM\x1f"
            "ｲ)");
        AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
        // The literal is split before C because a hex escape takes in every hex digit after it:
        // \x1eC would be one number, while \x1eM ends at M.
        Add(sys, SC_CLOSE,
            "クローズ(\x1e"
            "C\x1f"
            "ｸ)\tAlt+F4");
        return sys;
    }
    bool mdi = IsMdiChild(w);
    Add(sys, SC_RESTORE,
        "元のサイズに戻す(\x1eR\x1f"
        "ﾓ)");
    Add(sys, SC_MOVE,
        "移動(\x1eM\x1f"
        "ｲ)");
    Add(sys, SC_SIZE,
        "サイズ変更(\x1eS\x1f"
        "ｻ)");
    Add(sys, SC_MINIMIZE,
        "アイコン化(\x1eN\x1f"
        "ｱ)");
    Add(sys, SC_MAXIMIZE,
        "最大表示(\x1eX\x1f"
        "ｻ)");
    AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
    Add(sys, SC_CLOSE,
        mdi ? "クローズ(\x1e"
              "C\x1f"
              "ｸ)\tCtrl+F4"
            : "クローズ(\x1e"
              "C\x1f"
              "ｸ)\tAlt+F4");
    if (mdi) {
        AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
        Add(sys, SC_NEXTWINDOW,
            "次のウィンドウ(\x1eT\x1f"
            "ﾂ)\tCtrl+F6");
    }
    return sys;
}

} // namespace

// The class name is compared without regard to case; a parent that is not found or has no class
// gives false.
bool IsMdiChild(const Window& w) {
    if (!w.isChild())
        return false;
    Window* parent = Find(w.parent);
    return parent && parent->cls && lstrcmpi(parent->cls->name.c_str(), "mdiclient") == 0;
}

// A maximised window with both boxes gets Restore and Minimize enabled, and Move, Size and
// Maximize grayed. Close and the next-window item are not touched here.
void UpdateSystemMenu(const Window& w, HMENU sys) {
    bool minimized = w.iconic();
    bool maximized = w.zoomed();
    bool normal = !minimized && !maximized;
    auto set = [&](UINT id, bool enabled) {
        EnableMenuItem(sys, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    set(SC_RESTORE, !normal);
    set(SC_MOVE, !maximized); // an icon is moved too
    set(SC_SIZE, normal && (w.style & WS_THICKFRAME));
    set(SC_MINIMIZE, !minimized && (w.style & WS_MINIMIZEBOX));
    set(SC_MAXIMIZE, !maximized && (w.style & WS_MAXIMIZEBOX));
}

} // namespace platform::user

using namespace platform::user;

// Builds the menu on first use and grays it only then; later calls return the same handle as it
// stands. Reverting destroys the menu and returns 0, so the next plain call builds a new one.
extern "C" HMENU WINAPI GetSystemMenu(HWND hWnd, BOOL bRevert) {
    Window* w = Find(hWnd);
    if (!w)
        return 0;
    if (bRevert) {
        if (w->sysMenu)
            DestroyMenu(w->sysMenu);
        w->sysMenu = 0;
        return 0;
    }
    // Looking the handle up, rather than testing it for 0, also rebuilds a menu that was freed
    // elsewhere while the window kept its handle.
    if (!FindMenu(w->sysMenu)) {
        w->sysMenu = BuildSystemMenu(*w);
        if (w->sysMenu)
            UpdateSystemMenu(*w, w->sysMenu);
    }
    return w->sysMenu;
}
