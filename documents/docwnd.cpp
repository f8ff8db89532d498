/*
 * docwnd.cpp - the document window: a label and the editor of the song name.
 */
#include <windows.h>
#include "dorvu.h"
#include "document.h"
#include "filedlg.h"
#include "resource.h"

/* The line height of the document windows' font, in 16-bit arithmetic. */
static short LineHeight(void) {
    return (short)(g_textMetrics.tmHeight + g_textMetrics.tmExternalLeading);
}

static LRESULT CreateDocument(HWND hwnd) {
    HWND editor;
    HGLOBAL hData;
    HDC hdc;

    editor = CreateWindow("edit", NULL, WS_CHILD | WS_BORDER, 0, 0, 0, 0, hwnd, (HMENU)ID_EDITOR,
                          g_hInstance, NULL);
    if (!editor)
        return -1;
    SendMessage(editor, EM_LIMITTEXT, EDITOR_NAME_LIMIT, 0L);
    hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0L);
    SetWindowWord(hwnd, WW_EDITOR, editor);
    SetWindowWord(hwnd, WW_CHANGED, 0);
    SetWindowWord(hwnd, WW_UNTITLED, 1);
    SetWindowWord(hwnd, WW_RESERVED, 0);
    SetWindowWord(hwnd, WW_DATA, hData);

    hdc = GetDC(hwnd);
    GetTextMetrics(hdc, &g_textMetrics);
    ReleaseDC(hwnd, hdc);

    ShowWindow(editor, SW_SHOWNORMAL);
    UpdateWindow(editor);
    return 0;
}

/* The editor sits an eighth of the width in, two lines down, three quarters
   wide and a line and a half high. */
static void LayOutEditor(HWND hwnd) {
    RECT rc;
    short width;
    short line = LineHeight();

    GetClientRect(hwnd, &rc);
    width = (short)(rc.right - rc.left);
    MoveWindow((HWND)GetWindowWord(hwnd, WW_EDITOR), width / 8, (short)(2 * line),
               (short)(6 * width) / 8, (short)(3 * line) / 2, TRUE);
    InvalidateRect(hwnd, NULL, TRUE);
}

static void PaintLabel(HWND hwnd) {
    PAINTSTRUCT ps;
    RECT rc;
    HDC hdc;
    short line = LineHeight();

    hdc = BeginPaint(hwnd, &ps);
    GetClientRect(hwnd, &rc);
    rc.top = line / 2;
    rc.bottom = (short)(3 * line) / 2;
    DrawText(hdc, "ソングネーム", -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    EndPaint(hwnd, &ps);
}

static void ActivateDocument(HWND hwnd, BOOL active) {
    if (active) {
        g_hwndActiveDoc = hwnd;
        g_hwndActiveEdit = (HWND)GetWindowWord(hwnd, WW_EDITOR);
    } else if (g_hwndActiveDoc == hwnd) {
        g_hwndActiveDoc = 0;
        g_hwndActiveEdit = 0;
    }
}

/* The window's data block and path go with it, whichever way it goes. */
static void DestroyDocument(HWND hwnd) {
    HGLOBAL hData = GetWindowWord(hwnd, WW_DATA);

    if (hData)
        GlobalFree(hData);
    SetWindowWord(hwnd, WW_DATA, 0);
    FreeDocumentPath(hwnd);
    ActivateDocument(hwnd, FALSE);
}

/* Save and Save As: a document without a name gets one first; it is clean
   again only when the song was written. */
static void SaveCommand(HWND hwnd, BOOL askName) {
    BOOL saved;

    if (askName || GetWindowWord(hwnd, WW_UNTITLED))
        saved = SaveDocumentAs(hwnd);
    else
        saved = SaveSongDocument(hwnd);
    if (saved)
        SetWindowWord(hwnd, WW_CHANGED, 0);
}

LRESULT CALLBACK EXPORT MPMDICHILDWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return CreateDocument(hwnd);

        case WM_SIZE:
            LayOutEditor(hwnd);
            break;

        case WM_SETFOCUS:
            SetFocus((HWND)GetWindowWord(hwnd, WW_EDITOR));
            return 0;

        case WM_PAINT:
            PaintLabel(hwnd);
            return 0;

        case WM_MDIACTIVATE:
            ActivateDocument(hwnd, wParam != 0);
            return 0;

        case WM_COMMAND:
            if (wParam == ID_EDITOR) {
                if (HIWORD(lParam) == EN_CHANGE) {
                    SetWindowWord(hwnd, WW_CHANGED, 1);
                    return 0;
                }
                if (HIWORD(lParam) == EN_ERRSPACE) {
                    MessageBeep(0);
                    return 0;
                }
            } else if (wParam == CMD_SAVE || wParam == CMD_SAVE_AS) {
                SaveCommand(hwnd, wParam == CMD_SAVE_AS);
                return 0;
            }
            break;

        case WM_CLOSE:
            if (AskSaveBeforeClose(hwnd))
                break;
            return 0;

        case WM_QUERYENDSESSION:
            /* asked by the frame: nonzero refuses */
            return AskSaveBeforeClose(hwnd) ? 0 : 1;

        case WM_DESTROY:
            DestroyDocument(hwnd);
            break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}
