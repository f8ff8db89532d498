/*
 * Climbs from a child through its chain of parents and sends each WM_PARENTNOTIFY, stopping where
 * a window is gone, is being destroyed or is no child.
 */
#include "user/parent_notify.h"

#include "user/window.h"

namespace platform::user {

void NotifyParents(HWND child, UINT event, POINT pt) {
    Window* w = Find(child);
    if (!w || !w->isChild() || (w->exStyle & WS_EX_NOPARENTNOTIFY))
        return;
    const bool button = event != WM_CREATE && event != WM_DESTROY;
    const LPARAM made = MAKELPARAM(child, w->id);
    for (int depth = 0; w && w->isChild() && w->parent && depth < 64; ++depth) {
        Window* parent = Find(w->parent);
        if (!parent || parent->destroying)
            return;
        const HWND to = parent->hwnd;
        LPARAM lParam = made;
        if (button) {
            POINT local = pt;
            ScreenToClient(to, &local);
            lParam = MAKELPARAM(local.x, local.y);
        }
        SendMessage(to, WM_PARENTNOTIFY, event, lParam);
        // The handler may have destroyed its own window, so the pointer is fetched again by
        // handle.
        w = Find(to);
    }
}

} // namespace platform::user
