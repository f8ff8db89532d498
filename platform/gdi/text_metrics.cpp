/*
 * Reports text sizes and writes single runs of text on a device context, for one fixed font with
 * cells 8 wide and 16 high; the font selected in the context is not consulted. Widths come from
 * counting cells, not bytes.
 */
#include "gdi/dc.h"

#include "display/cp932_text.h"

#include <cstring>

using platform::gdi::FromHandle;

extern "C" {

BOOL WINAPI GetTextMetrics(HDC hDC, LPTEXTMETRIC lptm) {
    if (!FromHandle(hDC) || !lptm)
        return FALSE;
    // Fields not set below, such as tmItalic and tmOverhang, stay 0.
    std::memset(lptm, 0, sizeof *lptm);
    lptm->tmHeight = 16;
    // Ascent and descent must add up to tmHeight: 13 + 3 = 16.
    lptm->tmAscent = 13;
    lptm->tmDescent = 3;
    lptm->tmInternalLeading = 0;
    lptm->tmExternalLeading = 0;
    lptm->tmAveCharWidth = 8;
    lptm->tmMaxCharWidth = 16;
    lptm->tmWeight = FW_NORMAL;
    lptm->tmFirstChar = 0x20;
    lptm->tmLastChar = 0xFF;
    lptm->tmDefaultChar = 0x81;
    lptm->tmBreakChar = 0x20;
    lptm->tmPitchAndFamily = FF_MODERN; // the low bit clear: fixed pitch
    lptm->tmCharSet = SHIFTJIS_CHARSET;
    lptm->tmDigitizedAspectX = 96;
    lptm->tmDigitizedAspectY = 96;
    return TRUE;
}

DWORD WINAPI GetTextExtent(HDC hDC, LPCSTR lpString, int nCount) {
    if (!FromHandle(hDC) || !lpString || nCount <= 0)
        return MAKELONG(0, 16);
    int cells = platform::display::TextCells(std::string_view(lpString, nCount));
    // Width goes in the low word and height in the high word: 5 cells give 40 and 16.
    return MAKELONG(cells * 8, 16);
}

BOOL WINAPI TextOut(HDC hDC, int x, int y, LPCSTR lpString, int nCount) {
    auto* dc = FromHandle(hDC);
    if (!dc || nCount < 0 || (!lpString && nCount > 0))
        return FALSE;
    // Returns before the string is used, since a null pointer is allowed with a count of 0.
    if (nCount == 0)
        return TRUE;
    dc->canvas.text(x, y, std::string_view(lpString, nCount),
                    platform::gdi::NearestColor(dc->textColor),
                    platform::gdi::NearestColor(dc->bkColor), dc->bkMode == OPAQUE);
    return TRUE;
}

} // extern "C"
