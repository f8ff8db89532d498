/*
 * Divides a window into frame, caption, boxes, menu bar, scroll bars and client area, then
 * hit-tests and paints those parts. ComputeNonClient is the single source of the geometry, in
 * coordinates from the window's top left corner; the hit test and the painting both ask it afresh,
 * so what is drawn and what is hit agree. Only the client rectangle is stored in the window, and
 * UpdateClientRect has to run again after a change to the size, style, menu or scroll bars.
 */
#include "user/nonclient.h"

#include "user/focus.h"
#include "user/menu_bar.h"
#include "user/paint.h"
#include "user/scroll_parts.h"

#include "display/display.h"
#include "display/theme.h"

#include <algorithm>

namespace platform::user {
namespace {

bool HasCaption(const Window& w) {
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask is compared; a plain bit
    // test would give a merely bordered window a caption.
    return (w.style & WS_CAPTION) == WS_CAPTION;
}

bool HasFrame(const Window& w) {
    return (w.style & (WS_THICKFRAME | WS_DLGFRAME)) || (w.exStyle & WS_EX_DLGMODALFRAME) ||
           HasCaption(w);
}

} // namespace

bool HasMenuBar(const Window& w) {
    // In Win32 a child's menu argument is its control number, so a child is ruled out before the
    // menu counts.
    return !w.isChild() && w.menu != 0;
}

// Works from the outside in: frame, caption, menu bar, scroll bars, each taking its share, and the
// client area is what remains. Parts the window lacks stay empty rectangles.
NonClientLayout ComputeNonClient(const Window& w) {
    const auto& m = display::ActiveDisplay().metrics();
    NonClientLayout l;
    int width = w.rect.right - w.rect.left;
    int height = w.rect.bottom - w.rect.top;
    if (HasFrame(w)) {
        l.frameX = m.cxFrame;
        l.frameY = m.cyFrame;
        l.thick = (w.style & WS_THICKFRAME) != 0;
    } else if (w.style & WS_BORDER) {
        l.frameX = w.isChild() ? m.cxChildBorder : m.cxBorder;
        l.frameY = w.isChild() ? m.cyChildBorder : m.cyBorder;
    }
    int top = l.frameY;
    if (HasCaption(w)) {
        // The caption either shares the top frame or lies below it. With a frame of 4 and a
        // caption of 20 it spans 4 to 24 below the frame, or 0 to 20 within it; `top` then
        // continues at 24 or 20.
        int captionTop = m.captionInTopFrame ? 0 : l.frameY;
        l.caption = RECT{l.frameX, captionTop, width - l.frameX, captionTop + m.cyCaption};
        if (m.captionInTopFrame) {
            l.caption.left = std::min(width, m.cxFrame);
            top = std::max(top, m.cyCaption);
        } else {
            top = captionTop + m.cyCaption;
        }
        int right = l.caption.right;
        if (w.style & WS_SYSMENU)
            l.sysBox =
                RECT{l.caption.left, l.caption.top, l.caption.left + m.cxSize, l.caption.bottom};
        if (w.style & WS_MAXIMIZEBOX) {
            l.maxBox = RECT{right - m.cxSize, l.caption.top, right, l.caption.bottom};
            // The minimise box moves left only when there is a maximise box. With the caption
            // ending at 196 and boxes 20 wide, maximise takes 176 to 196 and minimise 156 to 176.
            right -= m.cxSize;
        }
        if (w.style & WS_MINIMIZEBOX)
            l.minBox = RECT{right - m.cxSize, l.caption.top, right, l.caption.bottom};
    }
    if (HasMenuBar(w) && !w.iconic()) {
        int barWidth = width - 2 * l.frameX;
        int h = MenuBarHeight(w.hwnd, w.menu, barWidth);
        l.menuBar = RECT{l.frameX, top, width - l.frameX, top + h};
        top += h;
    }
    RECT c{l.frameX, top, width - l.frameX, height - l.frameY};
    // A minimised window leaves here with no client area or scroll bars, but its caption and boxes
    // are already filled in, so users of the layout check iconic() first.
    if (w.iconic()) {
        l.client = RECT{0, 0, 0, 0};
        return l;
    }
    // A bar is given only if at least one pixel of client area remains beside it. In a 100 by 80
    // area with bars of 16, the vertical one takes x 84 to 100, the horizontal one y 64 to 80, and
    // the vertical one is then cut to end at 64.
    if ((w.style & WS_VSCROLL) && w.vscroll.shown && c.right - c.left > m.cxVScroll) {
        l.vscroll = RECT{c.right - m.cxVScroll, c.top, c.right, c.bottom};
        c.right -= m.cxVScroll;
    }
    if ((w.style & WS_HSCROLL) && w.hscroll.shown && c.bottom - c.top > m.cyHScroll) {
        l.hscroll = RECT{c.left, c.bottom - m.cyHScroll, c.right, c.bottom};
        c.bottom -= m.cyHScroll;
        if (!display::RectEmpty(l.vscroll))
            l.vscroll.bottom -= m.cyHScroll;
    }
    if (w.isChild() && !HasFrame(w) && l.frameX > 0) {
        // A control's scroll bars lie over its border: their outer lines are the border's.
        if (!display::RectEmpty(l.vscroll)) {
            // Only the bars grow here, not `c`, so the client area stays inside the border. The
            // vertical bar reaches the bottom border only when no horizontal bar lies between.
            l.vscroll.top -= l.frameY;
            l.vscroll.right += l.frameX;
            if (display::RectEmpty(l.hscroll))
                l.vscroll.bottom += l.frameY;
        }
        if (!display::RectEmpty(l.hscroll)) {
            l.hscroll.left -= l.frameX;
            l.hscroll.bottom += l.frameY;
        }
    }
    // A window smaller than its frames would give an inverted rectangle: 6 wide with frames of 4
    // runs from 4 to 2, and becomes empty at 4.
    c.right = std::max(c.left, c.right);
    c.bottom = std::max(c.top, c.bottom);
    l.client = c;
    return l;
}

void UpdateClientRect(Window& w) {
    w.client = ComputeNonClient(w).client;
}

int NonClientHitTest(const Window& w, POINT screen) {
    RECT r = ScreenRect(w);
    if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom)
        return HTNOWHERE;
    POINT p{screen.x - r.left, screen.y - r.top};
    NonClientLayout l = ComputeNonClient(w);
    auto in = [&](const RECT& rc) {
        return p.x >= rc.left && p.x < rc.right && p.y >= rc.top && p.y < rc.bottom;
    };
    // Tested before the parts, because the layout of an icon still holds caption boxes that are
    // not drawn.
    if (w.iconic())
        return HTCAPTION;
    if (in(l.client))
        return HTCLIENT;
    // The boxes lie inside the caption, so they must be tested before it.
    if (in(l.sysBox))
        return HTSYSMENU;
    if (in(l.minBox))
        return HTREDUCE;
    if (in(l.maxBox))
        return HTZOOM;
    if (in(l.menuBar))
        return HTMENU;
    if (in(l.vscroll))
        return HTVSCROLL;
    if (in(l.hscroll))
        return HTHSCROLL;
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    // A maximised window has no sizing edges; its frame falls through to the caption test or
    // HTBORDER.
    if (l.thick && !w.zoomed()) {
        bool left = p.x < l.frameX, right = p.x >= width - l.frameX;
        bool top = p.y < l.frameY, bottom = p.y >= height - l.frameY;
        // The corners reach along the edges: at least a cell, or 8 pixels, either way.
        const int cornerX = std::max(8, l.frameX), cornerY = std::max(8, l.frameY);
        if (left || right || top || bottom) {
            // A point on one edge near its end counts for the neighbouring edge too. With a frame
            // of 4 the corner reaches 8, so (6, 2) is on the top edge only, gains `left`, and
            // answers HTTOPLEFT.
            left = left || ((top || bottom) && p.x < cornerX);
            right = right || ((top || bottom) && p.x >= width - cornerX);
            top = top || ((left || right) && p.y < cornerY);
            bottom = bottom || ((left || right) && p.y >= height - cornerY);
        }
        if (top && left)
            return HTTOPLEFT;
        if (top && right)
            return HTTOPRIGHT;
        if (bottom && left)
            return HTBOTTOMLEFT;
        if (bottom && right)
            return HTBOTTOMRIGHT;
        // Comes after the corners but before the plain edges: a caption lying in the top frame
        // would otherwise answer HTTOP along its whole length.
        if (in(l.caption))
            return HTCAPTION;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    if (in(l.caption))
        return HTCAPTION;
    return HTBORDER;
}

namespace {

// A minimised window shows its class icon.
void PaintIcon(const Window& w) {
    // The window DC is needed because a minimised window's client area is empty and would clip the
    // icon away.
    HDC hdc = GetWindowDC(w.hwnd);
    HICON icon = w.cls->wc.hIcon ? w.cls->wc.hIcon : LoadIcon(0, IDI_APPLICATION);
    DrawIcon(hdc, 0, 0, icon);
    ReleaseDC(w.hwnd, hdc);
}

} // namespace

void PaintNonClient(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !ReallyVisible(*w))
        return;
    NonClientLayout l = ComputeNonClient(*w);
    // The client area is left to the window's own painting.
    display::Canvas canvas = FrameCanvas(*w, l.client);
    // Nothing of the frame shows, whether the window is covered or off the screen.
    if (canvas.clip.empty())
        return;
    if (w->iconic()) {
        PaintIcon(*w);
        return;
    }
    display::Theme& theme = display::ActiveDisplay().theme();
    display::FrameLook f;
    int width = w->rect.right - w->rect.left;
    int height = w->rect.bottom - w->rect.top;
    f.window = RECT{0, 0, width, height};
    f.caption = l.caption;
    f.menuBar = l.menuBar;
    f.vscroll = l.vscroll;
    f.hscroll = l.hscroll;
    f.border = l.frameX > 0 || l.frameY > 0;
    f.thickFrame = l.thick;
    // WS_DLGFRAME is part of WS_CAPTION, so this is also true for every captioned window, even one
    // with a thick frame.
    f.dialogFrame = (w->exStyle & WS_EX_DLGMODALFRAME) || (w->style & WS_DLGFRAME);
    f.active = IsActiveFrame(*w);
    f.sysBox = l.sysBox;
    f.minBox = l.minBox;
    f.maxBox = l.maxBox;
    f.captionText = theme.sysColor(f.active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT);
    f.captionBack = theme.sysColor(f.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    f.borderBand = theme.sysColor(f.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    f.maximized = w->zoomed();
    f.childWindow = w->isChild();
    f.title = w->text;
    // The frame goes first: a control's scroll bars overlap its border and have to be drawn over
    // it.
    theme.drawFrame(canvas, f);
    if (!display::RectEmpty(l.menuBar))
        PaintMenuBar(hwnd, w->menu, canvas, l.menuBar);
    // Neither bar covers the square where they meet. Bars at x 84 to 100 and y 64 to 80 leave
    // (84,64)-(100,80) to fill.
    if (!display::RectEmpty(l.vscroll) && !display::RectEmpty(l.hscroll))
        canvas.fill(RECT{l.vscroll.left, l.hscroll.top, l.vscroll.right, l.hscroll.bottom},
                    theme.sysColor(COLOR_BTNFACE)); // the corner between the two bars
    const auto& m = display::ActiveDisplay().metrics();
    if (!display::RectEmpty(l.vscroll))
        theme.drawScrollBar(
            canvas, ScrollBarParts(l.vscroll, canvas.origin, true, w->vscroll, w->enabled(), m));
    if (!display::RectEmpty(l.hscroll))
        theme.drawScrollBar(
            canvas, ScrollBarParts(l.hscroll, canvas.origin, false, w->hscroll, w->enabled(), m));
}

} // namespace platform::user
