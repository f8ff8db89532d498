/*
 * Answers metric and colour queries from the active display: screen sizes from its surface, part
 * sizes from its metrics, colours from its theme. Nothing is kept between calls, so an answer
 * holds only while that display, its metrics and its theme stay the same.
 */
#include "display/display.h"
#include "display/theme.h"
#include "gdi/dc.h"
#include "kernel/trace.h"

#include <windows.h>

namespace display = platform::display;

extern "C" {

int WINAPI GetSystemMetrics(int nIndex) {
    display::Display& d = display::ActiveDisplay();
    const display::Metrics& m = d.metrics();
    switch (nIndex) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
            return d.surface().width();
        case SM_CYSCREEN:
            return d.surface().height();
        // Only the caption is taken off, in height alone: a surface 480 high with a caption of 20
        // answers 460.
        case SM_CYFULLSCREEN:
            return d.surface().height() - m.cyCaption;
        case SM_CXVSCROLL:
        case SM_CXHTHUMB:
            return m.cxVScroll;
        case SM_CYHSCROLL:
        case SM_CYVTHUMB:
            return m.cyHScroll;
        case SM_CYVSCROLL:
            return m.cyHScroll;
        case SM_CXHSCROLL:
            return m.cxVScroll;
        case SM_CYCAPTION:
            return m.cyCaption;
        case SM_CXBORDER:
            return m.cxBorder;
        case SM_CYBORDER:
            return m.cyBorder;
        case SM_CXDLGFRAME:
        case SM_CXFRAME:
            return m.cxFrame;
        case SM_CYDLGFRAME:
        case SM_CYFRAME:
            return m.cyFrame;
        case SM_CXICON:
        case SM_CXCURSOR:
            return m.cxIcon;
        case SM_CYICON:
        case SM_CYCURSOR:
            return m.cyIcon;
        case SM_CYMENU:
            return m.cyMenu;
        case SM_CYKANJIWINDOW:
            return 0;
        case SM_MOUSEPRESENT:
            return 1;
        case SM_CXSIZE:
            return m.cxSize;
        case SM_CYSIZE:
            return m.cySize;
        case SM_CXMIN:
        case SM_CXMINTRACK:
            return 10 * 8;
        case SM_CYMIN:
        case SM_CYMINTRACK:
            // MinimumSize in move_size.cpp offers the same height as its default, so the two
            // should change together. A caption of 20 and frames of 4 give 28.
            return m.cyCaption + 2 * m.cyFrame;
        default:
            // An index without a case leaves a trace line, since 0 is also a real answer, as for
            // SM_CYKANJIWINDOW.
            platform::trace::Fixme("GetSystemMetrics", "index %d is not provided; answers 0",
                                   nIndex);
            return 0;
    }
}

DWORD WINAPI GetSysColor(int nIndex) {
    return platform::gdi::ToColorRef(display::ActiveDisplay().theme().sysColor(nIndex));
}

} // extern "C"
