/*
 * Rectangle arithmetic on half-open rectangles, where right and bottom lie just outside; null
 * pointers are tolerated and IsRectEmpty decides for the others what counts as empty.
 */
#include <windows.h>

#include <algorithm>

extern "C" {

void WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (lprc)
        *lprc = RECT{xLeft, yTop, xRight, yBottom};
}

void WINAPI SetRectEmpty(LPRECT lprc) {
    if (lprc)
        *lprc = RECT{0, 0, 0, 0};
}

void WINAPI CopyRect(LPRECT lprcDst, LPCRECT lprcSrc) {
    if (lprcDst && lprcSrc)
        *lprcDst = *lprcSrc;
}

void WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc)
        return;
    lprc->left += dx;
    lprc->right += dx;
    lprc->top += dy;
    lprc->bottom += dy;
}

// Negative amounts shrink the rectangle; shrunk past its middle, it has right below left, which
// IsRectEmpty counts as empty.
void WINAPI InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc)
        return;
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
}

BOOL WINAPI IsRectEmpty(LPCRECT lprc) {
    return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

BOOL WINAPI IntersectRect(LPRECT lprcDst, LPCRECT a, LPCRECT b) {
    if (!lprcDst || !a || !b)
        return FALSE;
    // Built in a local first, so that lprcDst may be the same rectangle as a or b. Rectangles that
    // merely touch give nothing: 0..10 and 10..20 yield left 10 and right 10.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *lprcDst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

BOOL WINAPI UnionRect(LPRECT lprcDst, LPCRECT a, LPCRECT b) {
    if (!lprcDst || !a || !b)
        return FALSE;
    // An empty rectangle must not stretch the union towards its corner. When both are empty, b is
    // copied as it stands and the result is FALSE.
    if (IsRectEmpty(a)) {
        *lprcDst = *b;
    } else if (IsRectEmpty(b)) {
        *lprcDst = *a;
    } else {
        *lprcDst = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                        std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(lprcDst);
}

BOOL WINAPI EqualRect(LPCRECT a, LPCRECT b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

BOOL WINAPI PtInRect(LPCRECT lprc, POINT pt) {
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top &&
           pt.y < lprc->bottom;
}

} // extern "C"
