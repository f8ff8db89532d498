/*
 * frame.cpp - the frame window: its MDI client, closing and the end of the
 * session.
 */
#include <windows.h>
#include "dorvu.h"

static void CreateClientWindow(HWND hwnd) {
    CLIENTCREATESTRUCT ccs;

    ccs.hWindowMenu = GetSubMenu(GetMenu(hwnd), WINDOW_MENU_POSITION);
    ccs.idFirstChild = ID_FIRST_DOCUMENT;
    g_hwndClient =
        CreateWindow("mdiclient", NULL, WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0,
                     0, 0, hwnd, (HMENU)ID_CLIENT, g_hInstance, (LPVOID)&ccs);
    if (g_hwndClient)
        ShowWindow(g_hwndClient, SW_SHOW);
}

LRESULT CALLBACK EXPORT MPFRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            CreateClientWindow(hwnd);
            return 0;

        case WM_COMMAND:
            DispatchFrameCommand(hwnd, wParam);
            return 0;

        case WM_INITMENU:
            UpdateMenuState((HMENU)wParam);
            return 0;

        case WM_CLOSE:
            if (AskAllDocumentsToClose())
                DestroyWindow(hwnd);
            return 0;

        case WM_QUERYENDSESSION:
            return AskAllDocumentsToClose();

        case WM_ENDSESSION:
            /* Every document agreed: the session ends, and Dorvu with it.
               The documents are not asked again. */
            if (wParam)
                DestroyWindow(hwnd);
            return 0;

        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefFrameProc(hwnd, g_hwndClient, message, wParam, lParam);
}

/* The first document window at or after w: icon titles of minimised
   documents have an owner and are skipped. */
static HWND SkipIconTitles(HWND w) {
    while (w && GetWindow(w, GW_OWNER))
        w = GetWindow(w, GW_HWNDNEXT);
    return w;
}

/* Asks each document whether it may close; a nonzero answer to
   WM_QUERYENDSESSION is a refusal and stops the round. */
BOOL AskAllDocumentsToClose(void) {
    HWND w;

    for (w = SkipIconTitles(GetWindow(g_hwndClient, GW_CHILD)); w;
         w = SkipIconTitles(GetWindow(w, GW_HWNDNEXT))) {
        if (SendMessage(w, WM_QUERYENDSESSION, 0, 0L))
            return FALSE;
    }
    return TRUE;
}

/* Destroys every document; the caller shows the client again. */
void DestroyAllDocuments(void) {
    HWND w;

    ShowWindow(g_hwndClient, SW_HIDE);
    while ((w = SkipIconTitles(GetWindow(g_hwndClient, GW_CHILD))) != 0)
        SendMessage(g_hwndClient, WM_MDIDESTROY, w, 0L);
}
