/*
 * Changes the drawing attributes held in a DeviceContext, each setter handing back the old value
 * so that a caller can restore it later. Drawing code reads the colours and background mode when
 * it draws, so a change affects later output only. An unknown HDC yields 0 from every function.
 */
#include "gdi/dc.h"

#include "gdi/objects.h"

using platform::gdi::FromHandle;

extern "C" {

COLORREF WINAPI SetTextColor(HDC hDC, COLORREF crColor) {
    auto* dc = FromHandle(hDC);
    if (!dc)
        return 0;
    COLORREF old = dc->textColor;
    dc->textColor = crColor & 0x00FFFFFF;
    return old;
}

COLORREF WINAPI SetBkColor(HDC hDC, COLORREF crColor) {
    auto* dc = FromHandle(hDC);
    if (!dc)
        return 0;
    COLORREF old = dc->bkColor;
    dc->bkColor = crColor & 0x00FFFFFF;
    return old;
}

int WINAPI SetBkMode(HDC hDC, int iBkMode) {
    auto* dc = FromHandle(hDC);
    if (!dc || (iBkMode != OPAQUE && iBkMode != TRANSPARENT))
        return 0;
    int old = dc->bkMode;
    dc->bkMode = iBkMode;
    return old;
}

HGDIOBJ WINAPI SelectObject(HDC hDC, HGDIOBJ hObject) {
    auto* dc = FromHandle(hDC);
    auto object = platform::gdi::FindObject(hObject);
    if (!dc || !object)
        return 0;
    // Brush, pen and font handles share one 16-bit type, so one pointer can address whichever
    // field the kind selects.
    HGDIOBJ* slot = nullptr;
    switch (object->kind) {
        case platform::gdi::ObjectKind::Brush:
            slot = &dc->brush;
            break;
        case platform::gdi::ObjectKind::Pen:
            slot = &dc->pen;
            break;
        case platform::gdi::ObjectKind::Font:
            slot = &dc->font;
            break;
    }
    HGDIOBJ old = *slot;
    *slot = hObject;
    return old;
}

} // extern "C"
