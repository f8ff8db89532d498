/*
 * message.cpp - message boxes from the string table and the wait cursor.
 */
#include <windows.h>
#include "dorvu.h"
#include "resource.h"

/* The name shortened in its middle with "..." to at most room bytes, cut
   on whole characters, so that a message keeps its own words. */
static void ShortenName(LPCSTR name, int room, LPSTR out) {
    int length = lstrlen(name);
    int head;
    LPCSTR p;
    LPCSTR tail;

    if (length <= room) {
        lstrcpy(out, name);
        return;
    }
    room -= 3;
    head = room / 2;
    for (p = name; *p && AnsiNext(p) - name <= head; p = AnsiNext(p))
        ;
    head = (int)(p - name);
    for (tail = p; *tail && name + length - tail > room - head; tail = AnsiNext(tail))
        ;
    lstrcpyn(out, name, head + 1);
    lstrcat(out, "...");
    lstrcat(out, tail);
}

/* Shows string stringId with the name it mentions, captioned with the
   application's title and always owned by the frame. The buffer holds the
   longest DOS path and any of the texts; a longer name is shortened. */
int ShowStringMessage(HWND hwndIgnored, UINT style, UINT stringId, LPCSTR name) {
    char format[128];
    char shown[MESSAGE_BUFFER];
    char text[MESSAGE_BUFFER];

    (void)hwndIgnored;
    format[0] = 0;
    LoadString(g_hInstance, stringId, format, sizeof(format));
    ShortenName(name ? name : "", (int)sizeof(text) - 1 - lstrlen(format), shown);
    wnsprintf(text, sizeof(text), format, (LPSTR)shown);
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
