/*
 * message.cpp - message boxes from the string table and the wait cursor.
 */
#include <windows.h>
#include <stdio.h>
#include "dorvu.h"
#include "resource.h"
#include "songtable.h"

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

/* Shows a message formatted from format with the name it mentions,
   captioned with the application's title and always owned by the frame. The
   buffer holds the longest DOS path and any of the texts; a longer name is
   shortened. */
static int ShowFormattedMessage(UINT style, LPCSTR format, LPCSTR name) {
    char shown[MESSAGE_BUFFER];
    char text[MESSAGE_BUFFER];
    char caption[64];

    ShortenName(name ? name : "", (int)sizeof(text) - 1 - lstrlen(format), shown);
    wnsprintf(text, sizeof(text), format, (LPSTR)shown);
    caption[0] = 0;
    LoadString(g_hInstance, IDS_APP_TITLE, caption, sizeof(caption));
    return MessageBox(g_hwndFrame, text, caption, style);
}

int ShowStringMessage(HWND hwndIgnored, UINT style, UINT stringId, LPCSTR name) {
    char format[128];

    (void)hwndIgnored;
    format[0] = 0;
    LoadString(g_hInstance, stringId, format, sizeof(format));
    return ShowFormattedMessage(style, format, name);
}

/* The standard error line for a table update cut short by the end of the
   session; bytes beyond printable ASCII are written as \xNN. */
static void WriteGivenUpLine(UINT stringId, LPCSTR name) {
    const BYTE* p;

    fputs("dorvu: ", stderr);
    for (p = (const BYTE*)name; *p; p++) {
        if (*p >= 0x20 && *p < 0x7F && *p != '\\')
            fputc(*p, stderr);
        else
            fprintf(stderr, "\\x%02X", *p);
    }
    fputs(stringId == IDS_TABLE_NOT_REMOVED
              ? ": deleted but its record not removed: the program ended while the song table "
                "was locked\n"
              : ": saved but not entered in the song table: the program ended while the song "
                "table was locked\n",
          stderr);
    fflush(stderr);
}

void ShowTableFailure(UINT stringId, LPCSTR name, int result) {
    char format[128];
    char reason[64];
    char message[192];

    if (result == TABLE_ENTERED || result == TABLE_UNCHANGED)
        return;
    if (result == TABLE_GIVEN_UP) {
        WriteGivenUpLine(stringId, name);
        return;
    }
    format[0] = 0;
    reason[0] = 0;
    LoadString(g_hInstance, stringId, format, sizeof(format));
    LoadString(g_hInstance, IDS_TABLE_WHY + result, reason, sizeof(reason));
    /* the reason goes in first; the name's "%s" stays for the box */
    wnsprintf(message, sizeof(message), format, (LPSTR) "%s", (LPSTR)reason);
    ShowFormattedMessage(MB_ICONEXCLAMATION, message, name);
}

/* With a cursor: show it and remember the one it replaces; with 0: restore
   the remembered one. */
void SetWaitCursor(HCURSOR hCursor) {
    if (hCursor)
        g_hSavedCursor = SetCursor(hCursor);
    else
        SetCursor(g_hSavedCursor);
}
