#include "user/paint.h"

#include "user/classes.h"
#include "user/nonclient.h"

#include "display/display.h"
#include "gdi/dc.h"
#include "kernel/trace.h"

#include <algorithm>
#include <functional>

using namespace platform::user;
namespace display = platform::display;
namespace gdi = platform::gdi;

namespace platform::user {

namespace {

RECT Offset(const RECT& r, POINT by) {
    return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// The trace's paint line for w: what happened to which rectangle.
void TracePaint(const Window& w, const char* what, const RECT& r, const char* more = "") {
    if (!trace::On(trace::Channel::Paint))
        return;
    trace::Line(trace::Channel::Paint, "%04X %-12s %s (%d,%d)-(%d,%d)%s", w.hwnd,
                w.cls ? w.cls->name.c_str() : "?", what, r.left, r.top, r.right, r.bottom, more);
}

// An icon, or a group box, is drawn over what lies behind it: it hides nothing, and is
// painted after the windows below it.
bool SeeThrough(const Window& w) {
    return w.iconic() || IsGroupBox(w);
}

// What is visible of `area` (screen pixels, within w) with `hole` left out: inside every
// ancestor's client area, below no sibling above it, outside w's children (icons aside).
// The hole goes first, so that cutting the children out of a frame costs next to nothing.
display::Region VisiblePart(const Window& w, const RECT& area, const RECT& hole) {
    const display::Surface& surface = display::ActiveDisplay().surface();
    display::Region r(area);
    r.intersect(RECT{0, 0, surface.width(), surface.height()});
    r.subtract(hole);
    const Window& desktop = Desktop();
    const Window* cur = &w;
    while (const Window* zp = ZParent(*cur)) {
        // The siblings are placed in zp's client area.
        const POINT origin = ClientOrigin(*zp);
        if (zp != &desktop)
            r.intersect(Offset(ClientBounds(*zp), origin));
        for (HWND s : zp->children) {
            if (s == cur->hwnd)
                break;
            const Window* sib = Find(s);
            if (sib && sib->visible() && !SeeThrough(*sib))
                r.subtract(Offset(sib->rect, origin));
        }
        cur = zp;
    }
    // A child shows only inside w's client area: beyond it, w's frame and scroll bars stay.
    const POINT origin = ClientOrigin(w);
    for (HWND ch : w.children) {
        const Window* child = Find(ch);
        if (child && child->visible() && !SeeThrough(*child))
            r.subtract(Offset(display::RectIntersect(child->rect, ClientBounds(w)), origin));
    }
    return r;
}

display::Canvas CanvasOf(const Window& w, const RECT& area, const RECT& hole) {
    display::Canvas c;
    c.surface = &display::ActiveDisplay().surface();
    c.origin = POINT{area.left, area.top};
    if (ReallyVisible(w))
        c.clip = VisiblePart(w, area, hole);
    return c;
}

// The client area or the whole window, clipped to what is visible of it.
display::Canvas WindowCanvas(const Window& w, bool client) {
    return CanvasOf(w, client ? ScreenClientRect(w) : ScreenRect(w), RECT{0, 0, 0, 0});
}

} // namespace

display::Canvas FrameCanvas(const Window& w, const RECT& client) {
    RECT area = ScreenRect(w);
    return CanvasOf(w, area, Offset(client, POINT{area.left, area.top}));
}

namespace {

// The see-through windows in front of w that lie over `screen` (pixels; none wholly inside
// `spared`) wait to be painted again, after w: w's own and those above w and its ancestors.
void InvalidateSeeThroughOver(const Window& w, const RECT& screen, const RECT& spared) {
    if (!ReallyVisible(w))
        return;
    auto check = [&](HWND h, POINT origin) {
        Window* over = Find(h);
        if (!over || over == &w || !over->visible() || !SeeThrough(*over))
            return;
        const RECT r = Offset(over->rect, origin);
        const RECT inSpared = display::RectIntersect(r, spared);
        const bool wholeInSpared = inSpared.left == r.left && inSpared.top == r.top &&
                                   inSpared.right == r.right && inSpared.bottom == r.bottom;
        if (display::RectEmpty(display::RectIntersect(r, screen)) || wholeInSpared)
            return;
        InvalidateWindowFully(over->hwnd);
    };
    for (HWND ch : w.children)
        check(ch, ClientOrigin(w));
    for (const Window* cur = &w; const Window* zp = ZParent(*cur); cur = zp) {
        for (HWND s : zp->children) {
            if (s == cur->hwnd)
                break;
            check(s, ClientOrigin(*zp));
        }
    }
}

// Part of w's client area (client coordinates) waits for painting. A character cut by it
// is painted whole, so what lies over it one grid step either side is painted after it.
void MarkClient(Window& w, const RECT& local, bool erase) {
    TracePaint(w, "client waits", local, erase ? ", erase" : "");
    w.update.add(local);
    if (erase)
        w.erase = true;
    const int step = display::ActiveDisplay().metrics().gridX;
    const RECT screen = Offset(local, ClientOrigin(w));
    InvalidateSeeThroughOver(
        w, RECT{screen.left - step, screen.top, screen.right + step, screen.bottom},
        RECT{0, 0, 0, 0});
}

// Marks what of w and its children lies in `screen` for painting again; `parentClient` is
// where the client area of w's parent lies on the screen.
void InvalidateIn(Window& w, const RECT& screen, POINT parentClient) {
    if (!w.visible())
        return;
    const POINT at{parentClient.x + w.rect.left, parentClient.y + w.rect.top};
    const RECT wr = Offset(RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}, at);
    if (display::RectEmpty(display::RectIntersect(wr, screen)))
        return;
    InvalidateNonClient(w);
    const POINT o{at.x + w.client.left, at.y + w.client.top};
    RECT hit = display::RectIntersect(Offset(ClientBounds(w), o), screen);
    if (!display::RectEmpty(hit))
        MarkClient(w, Offset(hit, POINT{-o.x, -o.y}), true);
    for (HWND k : w.children)
        if (Window* c = Find(k))
            InvalidateIn(*c, screen, o);
}

bool NeedsPaint(const Window& w) {
    return !w.update.empty();
}

// The first of w and its children, in z-order, whose client or non-client area waits for
// painting; icons after the windows they lie over.
HWND Search(Window& w) {
    if (!w.visible() || !w.redraw)
        return 0;
    if (w.ncDirty || NeedsPaint(w))
        return w.hwnd;
    for (bool icons : {false, true})
        for (HWND k : w.children)
            if (Window* c = Find(k); c && SeeThrough(*c) == icons)
                if (HWND h = Search(*c))
                    return h;
    return 0;
}

} // namespace

void InvalidateScreenArea(const RECT& area) {
    // One grid step more on either side: a double-byte character half of which lies in the
    // area is drawn again whole (where it is visible whole).
    const int step = display::ActiveDisplay().metrics().gridX;
    const RECT screen{area.left - step, area.top, area.right + step, area.bottom};
    Window& d = Desktop();
    const RECT all{0, 0, 1 << 15, 1 << 15};
    RECT hit = display::RectIntersect(all, screen);
    if (!d.visible() || display::RectEmpty(hit))
        return;
    TracePaint(d, "screen uncovered", hit);
    InvalidateNonClient(d);
    d.update.add(hit);
    d.erase = true;
    for (HWND k : d.children)
        if (Window* c = Find(k))
            InvalidateIn(*c, screen, POINT{0, 0});
}

void InvalidateNonClient(Window& w) {
    if (&w == &Desktop())
        return; // the desktop has no frame
    if (!w.ncDirty)
        TracePaint(w, "frame waits", ScreenRect(w));
    w.ncDirty = true;
    // The frame is drawn whole: what lies over it is drawn again after it.
    InvalidateSeeThroughOver(w, ScreenRect(w), ScreenClientRect(w));
}

void InvalidateWindowFully(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    InvalidateNonClient(*w);
    MarkClient(*w, ClientBounds(*w), true);
}

namespace {

// The one place a frame's waiting mark is cleared: the frame is painted through its message.
void PaintFrame(HWND hwnd) {
    if (Window* w = Find(hwnd))
        w->ncDirty = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

} // namespace

bool PaintWaiting(HWND hwnd, ClientPaint how) {
    Window* w = Find(hwnd);
    if (!w)
        return false;
    if (w->update.empty()) {
        // Only the frame waits: it is painted through its own message.
        if (w->ncDirty)
            PaintFrame(hwnd);
        return false;
    }
    if (how == ClientPaint::LeftToCaller)
        return true;
    SendMessage(hwnd, WM_PAINT, 0, 0);
    return false;
}

display::Canvas PaintCanvas(HDC hdc) {
    const gdi::DeviceContext* dc = gdi::FromHandle(hdc);
    return dc ? dc->canvas : display::Canvas{};
}

HWND NextWindowToPaint() {
    return Search(Desktop());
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
    MarkClient(*w, r, bErase != FALSE);
}

void WINAPI ValidateRect(HWND hWnd, LPCRECT lpRect) {
    Window* w = Find(hWnd);
    if (!w)
        return;
    TracePaint(*w, "validated", lpRect ? *lpRect : ClientBounds(*w));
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
        PaintFrame(hWnd);
        if (!(w = Find(hWnd)))
            return 0;
    }
    display::Region update = std::move(w->update);
    w->update = display::Region();
    bool erase = w->erase;
    w->erase = false;
    display::Canvas canvas = WindowCanvas(*w, true);
    // The update grows to whole characters, so that no character is drawn in half.
    display::Region clip;
    for (const RECT& r : update.rects())
        canvas.surface->addWholeCharacters(Offset(r, canvas.origin), clip);
    canvas.clip.intersect(clip);
    clip.offset(-canvas.origin.x, -canvas.origin.y);
    HDC hdc = gdi::AllocDc(hWnd, canvas);
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = display::RectIntersect(clip.bounds(), ClientBounds(*w));
    lpPaint->fErase = FALSE;
    TracePaint(*w, "BeginPaint", lpPaint->rcPaint, erase ? ", erase" : "");
    if (erase)
        lpPaint->fErase = SendMessage(hWnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
    return hdc;
}

void WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    if (Window* w = Find(hWnd); w && lpPaint)
        TracePaint(*w, "EndPaint", lpPaint->rcPaint);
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
    PaintWaiting(hWnd, ClientPaint::Send);
}

} // extern "C"
