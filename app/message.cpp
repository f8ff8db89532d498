/*
 * message.cpp - message boxes from the string table and the wait cursor.
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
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

/* Lines for standard error kept until the program has ended: while a
   full-screen display is up, what is written there is not seen. */
#define LATE_LINES 8
#define LATE_LINE_SIZE 256
static char g_lateLines[LATE_LINES][LATE_LINE_SIZE];
static int g_lateCount;

void WriteLateMessages(void) {
    int i;

    for (i = 0; i < g_lateCount; i++)
        fputs(g_lateLines[i], stderr);
    g_lateCount = 0;
    fflush(stderr);
}

/* The standard error line for a table update cut short by the end of the
   session, kept for the program's end; bytes beyond printable ASCII are
   written as \xNN. */
static void KeepGivenUpLine(UINT stringId, LPCSTR name) {
    static BOOL registered;
    char* line;
    const BYTE* p;
    int n;

    if (g_lateCount == LATE_LINES)
        return;
    if (!registered)
        registered = atexit(WriteLateMessages) == 0;
    line = g_lateLines[g_lateCount++];
    n = snprintf(line, LATE_LINE_SIZE, "dorvu: ");
    for (p = (const BYTE*)name; *p && n < LATE_LINE_SIZE - 100; p++) {
        if (*p >= 0x20 && *p < 0x7F && *p != '\\')
            line[n++] = (char)*p;
        else
            n += snprintf(line + n, LATE_LINE_SIZE - n, "\\x%02X", *p);
    }
    snprintf(line + n, LATE_LINE_SIZE - n, "%s",
             stringId == IDS_TABLE_NOT_REMOVED
                 ? ": deleted but its record not removed: the program ended while the song "
                   "table was locked\n"
                 : ": saved but not entered in the song table: the program ended while the song "
                   "table was locked\n");
}

void ShowTableFailure(UINT stringId, LPCSTR name, int result) {
    char format[128];
    char reason[64];
    char message[192];

    if (result == TABLE_ENTERED || result == TABLE_UNCHANGED)
        return;
    if (result == TABLE_GIVEN_UP) {
        KeepGivenUpLine(stringId, name);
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
