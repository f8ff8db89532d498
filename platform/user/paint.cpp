#include "user/paint.h"

#include "user/nonclient.h"

#include "display/display.h"
#include "gdi/dc.h"

#include <algorithm>
#include <functional>

using namespace platform::user;
namespace display = platform::display;
namespace gdi = platform::gdi;

namespace platform::user {

display::Canvas WindowCanvas(const Window& w, bool client) {
    display::Canvas c;
    c.surface = &display::ActiveDisplay().surface();
    RECT area = client ? ScreenClientRect(w) : ScreenRect(w);
    c.origin = POINT{area.left, area.top};
    if (!ReallyVisible(w))
        return c;
    display::Region r(area);
    r.intersect(RECT{0, 0, c.surface->width(), c.surface->height()});
    // Inside every ancestor's client area, below no sibling above it.
    const Window* cur = &w;
    while (const Window* zp = ZParent(*cur)) {
        if (zp != &Desktop())
            r.intersect(ScreenClientRect(*zp));
        for (HWND s : zp->children) {
            if (s == cur->hwnd)
                break;
            const Window* sib = Find(s);
            if (sib && sib->visible())
                r.subtract(ScreenRect(*sib));
        }
        cur = zp;
    }
    for (HWND ch : w.children) {
        const Window* child = Find(ch);
        if (child && child->visible())
            r.subtract(ScreenRect(*child));
    }
    c.clip = std::move(r);
    return c;
}

namespace {

void InvalidateIn(Window& w, const RECT& screen) {
    if (!w.visible())
        return;
    RECT wr = &w == &Desktop() ? RECT{0, 0, 1 << 15, 1 << 15} : ScreenRect(w);
    if (display::RectEmpty(display::RectIntersect(wr, screen)))
        return;
    w.ncDirty = true;
    RECT cr = &w == &Desktop() ? wr : ScreenClientRect(w);
    RECT hit = display::RectIntersect(cr, screen);
    if (!display::RectEmpty(hit)) {
        POINT o = ClientOrigin(w);
        w.update.add(RECT{hit.left - o.x, hit.top - o.y, hit.right - o.x, hit.bottom - o.y});
        w.erase = true;
    }
    std::vector<HWND> kids = w.children;
    for (HWND k : kids)
        if (Window* c = Find(k))
            InvalidateIn(*c, screen);
}

bool NeedsPaint(const Window& w) {
    return !w.update.empty();
}

HWND Search(Window& w) {
    if (!w.visible() || !w.redraw)
        return 0;
    if (w.ncDirty && &w != &Desktop()) {
        PaintNonClient(w.hwnd);
        w.ncDirty = false;
    }
    if (NeedsPaint(w))
        return w.hwnd;
    std::vector<HWND> kids = w.children;
    for (HWND k : kids)
        if (Window* c = Find(k))
            if (HWND h = Search(*c))
                return h;
    return 0;
}

RECT ClientBounds(const Window& w) {
    return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

} // namespace

void InvalidateScreenArea(const RECT& screen) {
    InvalidateIn(Desktop(), screen);
}

void InvalidateWindowFully(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    w->ncDirty = true;
    w->update.add(ClientBounds(*w));
    w->erase = true;
}

HWND NextWindowToPaint() {
    Window& d = Desktop();
    d.ncDirty = false;
    return Search(d);
}

} // namespace platform::user

extern "C" {

void WINAPI InvalidateRect(HWND hWnd, LPCRECT lpRect, BOOL bErase) {
    Window* w = hWnd ? Find(hWnd) : &Desktop();
    if (!w)
        return;
    RECT all = w == &Desktop() ? RECT{0, 0, 1 << 15, 1 << 15} : ClientBounds(*w);
    RECT r = lpRect ? display::RectIntersect(*lpRect, all) : all;
    if (display::RectEmpty(r))
        return;
    w->update.add(r);
    if (bErase)
        w->erase = true;
}

void WINAPI ValidateRect(HWND hWnd, LPCRECT lpRect) {
    Window* w = Find(hWnd);
    if (!w)
        return;
    if (lpRect)
        w->update.subtract(*lpRect);
    else
        w->update = display::Region();
    if (w->update.empty())
        w->erase = false;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
    Window* w = Find(hWnd);
    if (!w)
        return FALSE;
    RECT b = w->update.bounds();
    if (lpRect)
        *lpRect = b;
    return !w->update.empty();
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    Window* w = Find(hWnd);
    if (!w || !lpPaint)
        return 0;
    if (w->ncDirty) {
        w->ncDirty = false;
        SendMessage(hWnd, WM_NCPAINT, 0, 0);
        if (!(w = Find(hWnd)))
            return 0;
    }
    display::Region update = std::move(w->update);
    w->update = display::Region();
    bool erase = w->erase;
    w->erase = false;
    display::Canvas canvas = WindowCanvas(*w, true);
    display::Region clip = update;
    clip.offset(canvas.origin.x, canvas.origin.y);
    canvas.clip.intersect(clip);
    HDC hdc = gdi::AllocDc(hWnd, canvas);
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = update.bounds();
    lpPaint->fErase = FALSE;
    if (erase)
        lpPaint->fErase = SendMessage(hWnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
    return hdc;
}

void WINAPI EndPaint(HWND, const PAINTSTRUCT* lpPaint) {
    if (lpPaint)
        gdi::FreeDc(lpPaint->hdc);
}

HDC WINAPI GetDC(HWND hWnd) {
    Window* w = hWnd ? Find(hWnd) : &Desktop();
    if (!w)
        return 0;
    return gdi::AllocDc(w->hwnd, WindowCanvas(*w, true));
}

HDC WINAPI GetWindowDC(HWND hWnd) {
    Window* w = hWnd ? Find(hWnd) : &Desktop();
    if (!w)
        return 0;
    return gdi::AllocDc(w->hwnd, WindowCanvas(*w, false));
}

int WINAPI ReleaseDC(HWND, HDC hDC) {
    if (!gdi::FromHandle(hDC))
        return 0;
    gdi::FreeDc(hDC);
    return 1;
}

void WINAPI UpdateWindow(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w || !ReallyVisible(*w))
        return;
    if (w->ncDirty) {
        w->ncDirty = false;
        PaintNonClient(hWnd);
    }
    if ((w = Find(hWnd)) && !w->update.empty())
        SendMessage(hWnd, WM_PAINT, 0, 0);
}

} // extern "C"
