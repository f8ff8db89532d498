/*
 * jot.cpp - Jot: a note keeper in the manner of the SDK's samples.
 *
 * The main window shows how many notes are kept and a clock that a timer moves on; a
 * scroll bar control sets how many seconds each tick of the clock is. File Notes (Ctrl+N)
 * opens a dialog whose edit control is subclassed: the Up and Down keys typed in it move
 * the selection of the list of notes beside it.
 */
#include <windows.h>
#include <string.h>
#include "jot.h"

/* A procedure as the generic address MakeProcInstance takes. */
#define PROCADDRESS(fn) ((FARPROC)(void (*)(void))(fn))

#define ID_CLOCK 1
// The top of the scroll bar's range and of the pace. SetPace multiplies the pace by 1000 in int
// arithmetic, and a 16-bit int holds at most 32767, so a limit above 32 would overflow there.
#define MOST_SECONDS 10

HINSTANCE hInst;
HWND hwndPace;            /* the scroll bar control: seconds per tick */
FARPROC lpfnOldEntryProc; /* the edit control's own procedure */
char szNotes[MAX_NOTES][NOTE_LENGTH];
// The first nNotes rows of szNotes are in use. Notes are appended and none is removed, so a note
// keeps its index while the program runs.
int nNotes;
int nSeconds = 1; /* seconds per tick */
int nElapsed;     /* seconds on the clock */

LRESULT CALLBACK JotWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK NotesDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK AboutDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EntryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/* Starts the clock again at the pace the scroll bar shows. */
static void SetPace(HWND hwnd, int seconds) {
    // Callers pass the wanted pace unchecked and rely on this clamp: a page up from 2 asks for -1
    // and gets 1, a page down from 8 asks for 11 and gets 10.
    if (seconds < 1)
        seconds = 1;
    if (seconds > MOST_SECONDS)
        seconds = MOST_SECONDS;
    nSeconds = seconds;
    SetScrollPos(hwndPace, SB_CTL, nSeconds, TRUE);
    // Restarting the timer drops the part of a tick already waited, even when the clamp left the
    // pace unchanged. On the first call, from WM_CREATE, there is no timer yet and KillTimer
    // merely fails.
    KillTimer(hwnd, ID_CLOCK);
    SetTimer(hwnd, ID_CLOCK, nSeconds * 1000, NULL);
    // The background is erased too, since "Every 9 s" drawn over "Every 10 s" would leave the end
    // of the longer text behind.
    InvalidateRect(hwnd, NULL, TRUE);
}

static void PaintJot(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc;
    char szLine[40];
    int n;

    hdc = BeginPaint(hwnd, &ps);
    n = wsprintf(szLine, "Notes: %d", nNotes);
    TextOut(hdc, 8, 8, szLine, n);
    n = wsprintf(szLine, "Clock: %d s", nElapsed);
    TextOut(hdc, 8, 24, szLine, n);
    n = wsprintf(szLine, "Every %d s", nSeconds);
    // Level with the scroll bar and 8 pixels to its right: the bar starts at 8 and is 160 wide, so
    // it ends at 168.
    TextOut(hdc, 176, 56, szLine, n);
    EndPaint(hwnd, &ps);
}

// The instance thunk gives the dialog procedure this program's data segment. DialogBox returns
// only when the dialog has ended, so the thunk can be freed right after it.
static void RunDialog(HWND hwnd, int id, DLGPROC proc) {
    FARPROC lpProc;

    lpProc = MakeProcInstance(PROCADDRESS(proc), hInst);
    DialogBox(hInst, MAKEINTRESOURCE(id), hwnd, lpProc);
    FreeProcInstance(lpProc);
}

LRESULT CALLBACK JotWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            hwndPace = CreateWindow("scrollbar", NULL, WS_CHILD | WS_VISIBLE | SBS_HORZ, 8, 56, 160,
                                    16, hwnd, (HMENU)IDC_PACE, hInst, NULL);
            // The range must be set before SetPace places the thumb in it. Nothing is redrawn here
            // because SetPace redraws the bar.
            SetScrollRange(hwndPace, SB_CTL, 1, MOST_SECONDS, FALSE);
            SetPace(hwnd, 1);
            return 0;

        case WM_TIMER:
            // The clock adds up nominal ticks and does not read the time: at a pace of 3 it shows
            // 3, 6, 9. Windows merges timer messages that wait, so it can fall behind while the
            // program is busy.
            nElapsed += nSeconds;
            InvalidateRect(hwnd, NULL, TRUE);
            return 0;

        case WM_HSCROLL:
            switch (wParam) {
                case SB_LINEUP:
                    SetPace(hwnd, nSeconds - 1);
                    break;
                case SB_LINEDOWN:
                    SetPace(hwnd, nSeconds + 1);
                    break;
                case SB_PAGEUP:
                    SetPace(hwnd, nSeconds - 3);
                    break;
                case SB_PAGEDOWN:
                    SetPace(hwnd, nSeconds + 3);
                    break;
                // The thumb's position comes in the low word of lParam. Tracking messages are not
                // handled, so the pace changes when the thumb is released.
                case SB_THUMBPOSITION:
                    SetPace(hwnd, LOWORD(lParam));
                    break;
            }
            return 0;

        case WM_PAINT:
            PaintJot(hwnd);
            return 0;

        case WM_COMMAND:
            switch (wParam) {
                case IDM_NOTES:
                    RunDialog(hwnd, IDD_NOTES, NotesDlgProc);
                    // The number of notes may have grown while the dialog was open.
                    InvalidateRect(hwnd, NULL, TRUE);
                    return 0;
                case IDM_ABOUT:
                    RunDialog(hwnd, IDD_ABOUT, AboutDlgProc);
                    return 0;
                case IDM_EXIT:
                    DestroyWindow(hwnd);
                    return 0;
            }
            break;

        case WM_DESTROY:
            KillTimer(hwnd, ID_CLOCK);
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

/* The subclassed edit control: Up and Down move the list's selection; everything else is
   the edit control's own. */
LRESULT CALLBACK EntryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwndList;
    int sel;

    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        hwndList = GetDlgItem(GetParent(hwnd), IDC_LIST);
        sel = (int)SendMessage(hwndList, LB_GETCURSEL, 0, 0L);
        // With nothing selected, Down starts at the first note and Up at the last.
        if (sel == LB_ERR)
            sel = wParam == VK_DOWN ? 0 : nNotes - 1;
        else
            sel += wParam == VK_DOWN ? 1 : -1;
        // The selection stops at both ends: with three notes, Down on index 2 gives 3 and is
        // ignored. With no notes, neither 0 nor -1 passes.
        if (sel >= 0 && sel < nNotes)
            SendMessage(hwndList, LB_SETCURSEL, sel, 0L);
        return 0;
    }
    return CallWindowProc(lpfnOldEntryProc, hwnd, message, wParam, lParam);
}

static void AddNote(HWND hDlg) {
    char szNote[NOTE_LENGTH];

    GetDlgItemText(hDlg, IDC_ENTRY, szNote, sizeof(szNote));
    if (!szNote[0])
        return;
    // When the table is full the typed text stays in the edit control.
    if (nNotes >= MAX_NOTES) {
        MessageBox(hDlg, "No room for another note.", "Jot", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The copy fits because GetDlgItemText cut the text to the same NOTE_LENGTH. Table and list
    // are extended together, so the index in one serves for the other as long as the list box
    // keeps the order of adding.
    lstrcpy(szNotes[nNotes++], szNote);
    SendDlgItemMessage(hDlg, IDC_LIST, LB_ADDSTRING, 0, (LPARAM)(LPSTR)szNote);
    SetDlgItemText(hDlg, IDC_ENTRY, "");
}

BOOL CALLBACK NotesDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwndEntry;
    int i;

    switch (message) {
        case WM_INITDIALOG:
            // The list box is new each time the dialog opens, so it is filled again from the
            // table, which outlives it.
            for (i = 0; i < nNotes; i++)
                SendDlgItemMessage(hDlg, IDC_LIST, LB_ADDSTRING, 0, (LPARAM)(LPSTR)szNotes[i]);
            hwndEntry = GetDlgItem(hDlg, IDC_ENTRY);
            // The old procedure must be saved before the new one is set, because EntryProc passes
            // on to it whatever it does not handle.
            lpfnOldEntryProc = (FARPROC)(LPARAM)GetWindowLong(hwndEntry, GWL_WNDPROC);
            SetWindowLong(hwndEntry, GWL_WNDPROC,
                          (LONG)(LPARAM)MakeProcInstance(PROCADDRESS(EntryProc), hInst));
            return TRUE;

        case WM_COMMAND:
            switch (wParam) {
                case IDC_ADD:
                // Enter adds the note and leaves the dialog open; only IDCANCEL ends it.
                case IDOK:
                    AddNote(hDlg);
                    return TRUE;
                case IDCANCEL:
                    /* The edit control gets its own procedure back before it goes. */
                    SetWindowLong(GetDlgItem(hDlg, IDC_ENTRY), GWL_WNDPROC,
                                  (LONG)(LPARAM)lpfnOldEntryProc);
                    EndDialog(hDlg, TRUE);
                    return TRUE;
                case IDC_LIST:
                    if (HIWORD(lParam) == LBN_DBLCLK) {
                        // A double click copies the note into the edit control. The stored note
                        // stays as it is, so adding the text again makes another note.
                        i = (int)SendDlgItemMessage(hDlg, IDC_LIST, LB_GETCURSEL, 0, 0L);
                        if (i != LB_ERR)
                            SetDlgItemText(hDlg, IDC_ENTRY, szNotes[i]);
                    }
                    return TRUE;
            }
            break;
    }
    return FALSE;
}

BOOL CALLBACK AboutDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDCANCEL) {
                EndDialog(hDlg, TRUE);
                return TRUE;
            }
            break;
    }
    return FALSE;
}

BOOL InitApplication(HINSTANCE hInstance) {
    WNDCLASS wc;

    wc.style = 0;
    wc.lpfnWndProc = JotWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = MAKEINTRESOURCE(IDM_JOT);
    wc.lpszClassName = "JotWClass";
    return RegisterClass(&wc);
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    MSG msg;
    HWND hwnd;
    HACCEL hAccel;

    (void)lpCmdLine;
    // Set before the window is created, since WM_CREATE already uses it for the scroll bar.
    hInst = hInstance;
    nNotes = 0;
    nElapsed = 0;
    // In 16-bit Windows, instances of a program share its window class, so only the first one
    // registers it.
    if (!hPrevInstance && !InitApplication(hInstance))
        return FALSE;
    hwnd = CreateWindow("JotWClass", "Jot", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320,
                        160, 0, 0, hInstance, NULL);
    if (!hwnd)
        return FALSE;
    hAccel = LoadAccelerators(hInstance, MAKEINTRESOURCE(IDA_JOT));
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    while (GetMessage(&msg, 0, 0, 0)) {
        // A translated key has already been sent to the main window as a command and must not be
        // dispatched again as a keystroke.
        if (!TranslateAccelerator(hwnd, hAccel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return msg.wParam;
}
