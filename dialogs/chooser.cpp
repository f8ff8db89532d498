/*
 * chooser.cpp - the song chooser: picks a song by its name, from the
 * directory's song table or from the heads of the song files.
 */
#include <windows.h>
#include "dorvu.h"
#include "filedlg.h"
#include "resource.h"
#include "songfile.h"
#include "songtable.h"

#define CHOOSER_TEXT_LIMIT 64
#define DIRLIST_ATTRIBUTES (DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE)
#define TABLE_ITEM_BUFFER 26

/* The caller's name buffer. A window property holds only a 16-bit handle, so
   the buffer's address stays here while the (modal, single) chooser runs;
   the property "FILENAME" still marks that the dialog has its argument. */
static char s_spareBuffer[NAME_BUFFER];
static LPSTR s_chooserBuffer = s_spareBuffer;
/* Set when a list of the songs said it was full (LBN_ERRSPACE). */
static BOOL s_listFull;
/* The pattern the chooser starts with. */
static char s_startPattern[NAME_BUFFER] = "*.SNG";

void RunSongChooserAt(LPSTR buffer, LPCSTR pattern) {
    lstrcpy(s_startPattern, pattern);
    RunSongChooser(buffer);
    lstrcpy(s_startPattern, "*.SNG");
}

void RunSongChooser(LPSTR buffer) {
    FARPROC proc;

    buffer[0] = 0;
    proc = MakeProcInstance(PROCADDRESS(FILEOPENDLGPROC), g_hInstance);
    DialogBoxParam(g_hInstance, MAKEINTRESOURCE(IDD_OPEN), g_hwndFrame, proc,
                   (LPARAM)(LPSTR)buffer);
    FreeProcInstance(proc);
}

/* Copies item index of a list box into out (size bytes); an item that does
   not fit comes out empty. FALSE when there is no such item. */
static BOOL GetListItem(HWND hList, int index, LPSTR out, int size) {
    LRESULT length;

    out[0] = 0;
    if (index < 0)
        return FALSE;
    length = SendMessage(hList, LB_GETTEXTLEN, index, 0L);
    if (length == LB_ERR)
        return FALSE;
    if (length < size)
        SendMessage(hList, LB_GETTEXT, index, (LPARAM)out);
    return TRUE;
}

/* TRUE when the selected entry of a directory list, as DlgDirSelect gives
   it, fits the buffer with room for a pattern of reserve bytes. */
static BOOL SelectionFits(HWND hDlg, int list, int reserve) {
    LRESULT sel = SendDlgItemMessage(hDlg, list, LB_GETCURSEL, 0, 0L);
    LRESULT length;

    if (sel == LB_ERR)
        return FALSE;
    length = SendDlgItemMessage(hDlg, list, LB_GETTEXTLEN, (WPARAM)sel, 0L);
    return length != LB_ERR && length + reserve < NAME_BUFFER;
}

/* Lists the song files that match the pattern, each with the name read from
   its head; a file whose name cannot be read gets an empty entry and a beep,
   so that the two lists stay aligned. */
static void ListFromSongFiles(HWND hDlg, LPSTR pattern) {
    HWND hFiles = GetDlgItem(hDlg, IDC_FILES);
    HWND hSongs = GetDlgItem(hDlg, IDC_SONGS);
    int count;
    int i;

    DlgDirList(hDlg, pattern, IDC_FILES, IDC_PATH, 0);
    SendMessage(hSongs, LB_RESETCONTENT, 0, 0L);
    SendMessage(hSongs, WM_SETREDRAW, FALSE, 0L);
    count = (int)SendMessage(hFiles, LB_GETCOUNT, 0, 0L);
    for (i = 0; i < count; i++) {
        g_chooserSongName[0] = 0;
        GetListItem(hFiles, i, g_chooserFileName, sizeof(g_chooserFileName));
        if (!g_chooserFileName[0] || ReadSongNameQuick(g_chooserSongName, g_chooserFileName) < 0) {
            g_chooserSongName[0] = 0;
            MessageBeep(0);
        }
        SendMessage(hSongs, LB_ADDSTRING, 0, (LPARAM)(LPSTR)g_chooserSongName);
    }
    SendMessage(hSongs, WM_SETREDRAW, TRUE, 0L);
}

/* The two lists a table fills, side by side. */
typedef struct tagTABLELISTS {
    HWND hFiles;
    HWND hSongs;
} TABLELISTS;

/* Adds a record to both lists, or to neither; FALSE stops the listing. */
static BOOL CALLBACK AddTableEntry(LPCSTR fileName, LPCSTR songName, LPVOID context) {
    TABLELISTS* lists = (TABLELISTS*)context;
    LRESULT index;

    index = SendMessage(lists->hFiles, LB_ADDSTRING, 0, (LPARAM)fileName);
    if (index < 0)
        return FALSE;
    if (SendMessage(lists->hSongs, LB_ADDSTRING, 0, (LPARAM)songName) < 0) {
        SendMessage(lists->hFiles, LB_DELETESTRING, (WPARAM)index, 0L);
        return FALSE;
    }
    return TRUE;
}

/* Lists every record of the table, whatever the pattern. */
static void ListFromTable(HWND hDlg, LPCSTR tableName) {
    TABLELISTS lists;

    lists.hFiles = GetDlgItem(hDlg, IDC_FILES);
    lists.hSongs = GetDlgItem(hDlg, IDC_SONGS);
    SendMessage(lists.hFiles, LB_RESETCONTENT, 0, 0L);
    SendMessage(lists.hSongs, LB_RESETCONTENT, 0, 0L);
    SendMessage(lists.hFiles, WM_SETREDRAW, FALSE, 0L);
    SendMessage(lists.hSongs, WM_SETREDRAW, FALSE, 0L);
    ReadTableEntries(tableName, AddTableEntry, &lists);
    SendMessage(lists.hSongs, WM_SETREDRAW, TRUE, 0L);
    SendMessage(lists.hFiles, WM_SETREDRAW, TRUE, 0L);
}

/* Lists the directory and the songs the pattern in name names. */
static void ListSongs(HWND hDlg, LPSTR name) {
    char pattern[NAME_BUFFER];
    char tables[] = "*.TBL";
    char tableName[TABLE_ITEM_BUFFER];

    if (!DlgDirList(hDlg, name, IDC_DIRS, IDC_PATH, DIRLIST_ATTRIBUTES)) {
        ShowStringMessage(hDlg, MB_SYSTEMMODAL, IDS_CANNOT_OPEN, name);
        SetActiveWindow(hDlg);
        return;
    }
    lstrcpy(pattern, FindLastPart(name, TRUE));

    s_listFull = FALSE;
    DlgDirList(hDlg, tables, IDC_FILES, 0, 0);
    if (SendDlgItemMessage(hDlg, IDC_FILES, LB_GETCOUNT, 0, 0L) <= 0 ||
        !GetListItem(GetDlgItem(hDlg, IDC_FILES), 0, tableName, sizeof(tableName)) || !tableName[0])
        ListFromSongFiles(hDlg, pattern);
    else
        ListFromTable(hDlg, tableName);

    InvalidateRect(GetDlgItem(hDlg, IDC_SONGS), NULL, TRUE);
    SetDlgItemText(hDlg, IDC_FILENAME, pattern);
    if (s_listFull) {
        ShowStringMessage(hDlg, MB_SYSTEMMODAL | MB_ICONEXCLAMATION, IDS_LIST_FULL, NULL);
        SetActiveWindow(hDlg);
    }
}

/* The OK action: a pattern lists, a file name that opens ends the dialog. */
void ChooserAccept(HWND hDlg) {
    LPSTR buffer = s_chooserBuffer;

    SetWaitCursor(g_hWaitCursor);
    if (GetWindowTextLength(GetDlgItem(hDlg, IDC_FILENAME)) >= NAME_BUFFER) {
        /* a name is never cut and used */
        GetDlgItemText(hDlg, IDC_FILENAME, buffer, NAME_BUFFER);
        ShowStringMessage(hDlg, MB_SYSTEMMODAL, IDS_CANNOT_OPEN, buffer);
        SetActiveWindow(hDlg);
    } else {
        buffer[0] = 0;
        GetDlgItemText(hDlg, IDC_FILENAME, buffer, NAME_BUFFER);
        if (HasWildcards(buffer)) {
            ListSongs(hDlg, buffer);
        } else if (buffer[0] && FileExists(buffer)) {
            RemoveProp(hDlg, FILENAME_PROP);
            EndDialog(hDlg, 0);
        } else {
            ShowStringMessage(hDlg, MB_SYSTEMMODAL, IDS_CANNOT_OPEN, buffer);
            SetActiveWindow(hDlg);
        }
    }
    SetWaitCursor(0);
}

/* A song picked in the song list: its file name goes into the edit box. An
   entry without a file name leaves OK enabled, so that OK says it cannot be
   opened. */
static void PickSong(HWND hDlg) {
    LPSTR buffer = s_chooserBuffer;
    int sel = (int)SendDlgItemMessage(hDlg, IDC_SONGS, LB_GETCURSEL, 0, 0L);

    if (!GetListItem(GetDlgItem(hDlg, IDC_FILES), sel, buffer, NAME_BUFFER))
        return;
    SetDlgItemText(hDlg, IDC_FILENAME, buffer);
    if (!buffer[0])
        EnableWindow(GetDlgItem(hDlg, IDOK), TRUE);
}

static void PickFile(HWND hDlg) {
    LPSTR buffer = s_chooserBuffer;

    if (!SelectionFits(hDlg, IDC_FILES, 0))
        return;
    DlgDirSelect(hDlg, buffer, IDC_FILES);
    SetDlgItemText(hDlg, IDC_FILENAME, buffer);
}

static void PickDirectory(HWND hDlg) {
    LPSTR buffer = s_chooserBuffer;

    if (!SelectionFits(hDlg, IDC_DIRS, lstrlen("*.SNG"))) {
        MessageBeep(0);
        return;
    }
    DlgDirSelect(hDlg, buffer, IDC_DIRS);
    lstrcat(buffer, "*.SNG");
    SetDlgItemText(hDlg, IDC_FILENAME, buffer);
}

static void InitChooser(HWND hDlg, LPSTR buffer) {
    s_chooserBuffer = buffer ? buffer : s_spareBuffer;
    SetWindowText(hDlg, g_chooserCaption);
    ShowWindow(GetDlgItem(hDlg, IDC_FILES), SW_HIDE);
    SetDlgItemText(hDlg, IDC_FILENAME, s_startPattern);
    SetProp(hDlg, FILENAME_PROP, (HANDLE)TRUE);
    SendDlgItemMessage(hDlg, IDC_FILENAME, EM_LIMITTEXT, CHOOSER_TEXT_LIMIT, 0L);
    ChooserAccept(hDlg);
}

BOOL CALLBACK EXPORT FILEOPENDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    WORD code;

    switch (message) {
        case WM_INITDIALOG:
            InitChooser(hDlg, (LPSTR)lParam);
            return TRUE;

        case WM_COMMAND:
            code = HIWORD(lParam);
            if ((wParam == IDC_FILES || wParam == IDC_SONGS) && code == (WORD)LBN_ERRSPACE) {
                s_listFull = TRUE;
                return TRUE;
            }
            switch (wParam) {
                case IDC_SONGS:
                    if (code == LBN_SELCHANGE)
                        PickSong(hDlg);
                    else if (code == LBN_DBLCLK)
                        ChooserAccept(hDlg);
                    return TRUE;

                case IDOK:
                    ChooserAccept(hDlg);
                    return TRUE;

                case IDCANCEL:
                    s_chooserBuffer[0] = 0;
                    RemoveProp(hDlg, FILENAME_PROP);
                    EndDialog(hDlg, 0);
                    return TRUE;

                case IDC_FILENAME:
                    EnableWindow(GetDlgItem(hDlg, IDOK),
                                 GetWindowTextLength(GetDlgItem(hDlg, IDC_FILENAME)) > 0);
                    return TRUE;

                case IDC_FILES:
                    if (code == LBN_SELCHANGE)
                        PickFile(hDlg);
                    else if (code == LBN_DBLCLK)
                        ChooserAccept(hDlg);
                    return TRUE;

                case IDC_DIRS:
                    if (code == LBN_SELCHANGE)
                        PickDirectory(hDlg);
                    else if (code == LBN_DBLCLK)
                        ChooserAccept(hDlg);
                    return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}
