/*
 * winmain.cpp - start-up: the window classes, the main windows and the loop.
 */
#include <windows.h>
#include "dorvu.h"
#include "document.h"
#include "filedlg.h"
#include "resource.h"

// Starts the program and runs its message loop. The order matters: the instance handle is stored
// first because class registration, window creation and resource loading all read it, and the
// classes must exist before the frame is created. A failure in either start-up step ends the
// program with 0 before the loop begins. The loop ends when GetMessage meets the quit message that
// the frame posts as it is destroyed.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    MSG msg;

    g_hInstance = hInstance;
    // A nonzero hPrevInstance means an earlier instance has already registered the classes.
    if (!hPrevInstance && !RegisterWindowClasses())
        return 0;
    if (!CreateMainWindows(lpCmdLine, nCmdShow))
        return 0;

    while (GetMessage(&msg, 0, 0, 0)) {
        // A keystroke taken as an MDI or menu accelerator has already become a command, so it must
        // not be dispatched as well.
        if (!TranslateMDISysAccel(g_hwndClient, &msg) &&
            !TranslateAccelerator(g_hwndFrame, g_hAccel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return 0;
}

BOOL RegisterWindowClasses(void) {
    WNDCLASS wc;

    wc.style = 0;
    wc.lpfnWndProc = MPFRAMEWNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = g_hInstance;
    wc.hIcon = LoadIcon(g_hInstance, MAKEINTRESOURCE(IDI_DORVU));
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // The 1 added to a system colour index keeps index 0 from looking like a null brush.
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpszMenuName = MAKEINTRESOURCE(IDM_FRAME);
    wc.lpszClassName = "mpframe";
    if (!RegisterClass(&wc))
        return FALSE;

    wc.style = 0;
    wc.lpfnWndProc = MPMDICHILDWNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = DOCUMENT_WINDOW_BYTES;
    wc.hInstance = g_hInstance;
    wc.hIcon = LoadIcon(g_hInstance, MAKEINTRESOURCE(IDI_SONG));
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = "mpchild";
    return RegisterClass(&wc) != 0;
}

/* Opens the command line, one file name as a whole, as a document; a song
   table opens the chooser on its directory's songs. */
static void OpenCommandLineDocument(LPSTR lpCmdLine) {
    HLOCAL hCopy;
    LPSTR copy;

    if (!lpCmdLine || !*lpCmdLine)
        return;
    // One byte more than the length, for the terminator lstrcpy writes.
    hCopy = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, lstrlen(lpCmdLine) + 1);
    if (!hCopy)
        return;
    copy = LocalLock(hCopy);
    if (copy) {
        lstrcpy(copy, lpCmdLine);
        if (IsTableName(copy)) {
            // Upper-cases in place, which changes the copy and leaves lpCmdLine as it was.
            AnsiUpper(copy);
            OpenTableCommand(copy);
        } else {
            OpenSongDocument(copy);
        }
        LocalUnlock(hCopy);
    }
    LocalFree(hCopy);
}

BOOL CreateMainWindows(LPSTR lpCmdLine, int nCmdShow) {
    char title[FRAME_TITLE_BUFFER];

    title[0] = 0;
    LoadString(g_hInstance, IDS_APP_TITLE, title, sizeof(title));
    g_hwndFrame = CreateWindow("mpframe", title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, g_hInstance, NULL);
    // The frame's WM_CREATE sets g_hwndClient before CreateWindow returns; it answers 0 even
    // without a client, so that failure shows only here.
    if (!g_hwndFrame || !g_hwndClient)
        return FALSE;

    g_hAccel = LoadAccelerators(g_hInstance, MAKEINTRESOURCE(IDA_FRAME));
    if (!g_hAccel)
        return FALSE;
    g_hWaitCursor = LoadCursor(0, IDC_WAIT);

    ShowWindow(g_hwndFrame, nCmdShow);
    UpdateWindow(g_hwndFrame);

    OpenCommandLineDocument(lpCmdLine);
    return TRUE;
}
