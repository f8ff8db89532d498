/*
 * message.cpp - message boxes from the string table and the wait cursor.
 */
#include <windows.h>
#include <stdarg.h>
#include "dorvu.h"
#include "resource.h"

/* Shows string stringId formatted with the further arguments, captioned with
   the application's title and always owned by the frame. */
int ShowStringMessage(HWND hwndIgnored, UINT style, UINT stringId, ...) {
    char format[128];
    char text[160];
    va_list args;

    (void)hwndIgnored;
    format[0] = 0;
    LoadString(g_hInstance, stringId, format, sizeof(format));
    va_start(args, stringId);
    wvnsprintf(text, sizeof(text), format, args);
    va_end(args);
    format[0] = 0;
    LoadString(g_hInstance, IDS_APP_TITLE, format, sizeof(format));
    return MessageBox(g_hwndFrame, text, format, style);
}

/* With a cursor: show it and remember the one it replaces; with 0: restore
   the remembered one. */
void SetWaitCursor(HCURSOR hCursor) {
    if (hCursor)
        g_hSavedCursor = SetCursor(hCursor);
    else
        SetCursor(g_hSavedCursor);
}
