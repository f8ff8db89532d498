/*
 * saveas.cpp - the save-as dialog: gives a document a new file name.
 */
#include <windows.h>
#include "dorvu.h"
#include "document.h"
#include "filedlg.h"
#include "resource.h"
#include "songfile.h"

#define DIRLIST_ATTRIBUTES (DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE)
#define DOS_FILE_NOT_FOUND 2 /* OFSTRUCT error: the directory exists, the file does not */

BOOL RunSaveAsDialog(HWND document) {
    FARPROC proc;
    int result;

    if (!document)
        return FALSE;
    proc = MakeProcInstance(PROCADDRESS(SAVEASDLGPROC), g_hInstance);
    result =
        DialogBoxParam(g_hInstance, MAKEINTRESOURCE(IDD_SAVE_AS), document, proc, (LPARAM)document);
    FreeProcInstance(proc);
    if (result != 0)
        return FALSE;
    SetWindowWord(document, WW_UNTITLED, 0);
    return TRUE;
}

/* The document's title, upper-cased, with ".SNG" when its last part has
   none (as much of it as fits); the edit box gets the last part. */
static void ShowProposedName(HWND hDlg, HWND document) {
    char name[NAME_BUFFER];
    int length;

    name[0] = 0;
    GetWindowText(document, name, sizeof(name));
    AnsiUpper(name);
    if (!LastPartHasExtension(name, FALSE)) {
        length = lstrlen(name);
        if (length < (int)sizeof(name) - 1)
            LoadString(g_hInstance, IDS_DEFAULT_EXT, name + length, sizeof(name) - length);
    }
    SetDlgItemText(hDlg, IDC_NEW_NAME, FindLastPart(name, FALSE));
    SendDlgItemMessage(hDlg, IDC_NEW_NAME, EM_SETSEL, 0, MAKELPARAM(0, 100));
    if (!name[0])
        EnableWindow(GetDlgItem(hDlg, IDOK), FALSE);
}

static void InitSaveAs(HWND hDlg, HWND document) {
    char pattern[] = "*.*";

    SetProp(hDlg, FILENAME_PROP, document);
    ShowProposedName(hDlg, document);
    DlgDirList(hDlg, pattern, IDC_DIRS, IDC_PATH, DIRLIST_ATTRIBUTES);
    CheckRadioButton(hDlg, IDC_FORMAT_SNG, IDC_FORMAT_RCP, IDC_FORMAT_SNG);
}

/* The box is owned by the frame: the dialog takes the focus back after it,
   so that the name can be typed again. */
static void RefuseName(HWND hDlg, LPSTR name) {
    ShowStringMessage(hDlg, MB_ICONHAND, IDS_CANNOT_CREATE, name);
    SetActiveWindow(hDlg);
}

/* The name is that of a song open in another window: the message names
   that window. */
static void RefuseOpenElsewhere(HWND hDlg, HWND other) {
    char title[NAME_BUFFER];

    title[0] = 0;
    GetWindowText(other, title, sizeof(title));
    ShowStringMessage(hDlg, MB_ICONHAND, IDS_OPEN_ELSEWHERE, title);
    SetActiveWindow(hDlg);
}

/* TRUE when a song can be created under the name: a DOS name whose
   directory exists, and no directory of that name. of receives the full
   path with the default extension, the path the document will write. */
static BOOL CanCreateName(LPCSTR name, OFSTRUCT* of) {
    char path[PATH_BUFFER];
    OFSTRUCT probe;

    if (!IsSavableName(name))
        return FALSE;
    lstrcpy(path, name);
    if (!AddDefaultExtension(path, sizeof(path)))
        return FALSE;
    if (OpenFile(path, of, OF_PARSE) == HFILE_ERROR)
        return FALSE;
    /* a file that exists is asked about when it is saved */
    if (OpenFile(of->szPathName, &probe, OF_EXIST) != HFILE_ERROR)
        return TRUE;
    return probe.nErrCode == DOS_FILE_NOT_FOUND;
}

/* OK: the typed name, upper-cased (and without the dot that ends it, which
   only says that it has no extension), becomes the document's title, and the
   full path it means now becomes where the document saves. A name that
   cannot be created is refused before anything is renamed. */
static void AcceptNewName(HWND hDlg) {
    char name[PATH_BUFFER];
    char title[PATH_BUFFER];
    HWND document = GetProp(hDlg, FILENAME_PROP);
    HWND other;
    OFSTRUCT of;

    name[0] = 0;
    GetDlgItemText(hDlg, IDC_NEW_NAME, name, sizeof(name));
    AnsiUpper(name);
    if (HasWildcards(name)) {
        MessageBox(hDlg, "ワイルドカードは使えません。", "ファイルの保管", MB_OK);
        return;
    }
    lstrcpy(title, name);
    DropFinalDot(title);
    /* a name is never cut and used */
    if (GetWindowTextLength(GetDlgItem(hDlg, IDC_NEW_NAME)) >= NAME_BUFFER ||
        !CanCreateName(title, &of)) {
        RefuseName(hDlg, name);
        return;
    }
    /* one window per file: the song another window holds is not written over */
    other = FindDocumentSavingTo(of.szPathName, document);
    if (other) {
        RefuseOpenElsewhere(hDlg, other);
        return;
    }
    if (!SetDocumentPath(document, of.szPathName)) {
        RefuseName(hDlg, name);
        return;
    }
    SetWindowText(document, title);
    EndDialog(hDlg, 0);
}

static void OpenDirectory(HWND hDlg) {
    char spec[NAME_BUFFER];
    LRESULT sel = SendDlgItemMessage(hDlg, IDC_DIRS, LB_GETCURSEL, 0, 0L);
    LRESULT length;

    if (sel == LB_ERR)
        return;
    length = SendDlgItemMessage(hDlg, IDC_DIRS, LB_GETTEXTLEN, (WPARAM)sel, 0L);
    if (length == LB_ERR || length + lstrlen("*.*") >= (LRESULT)sizeof(spec)) {
        MessageBeep(0);
        return;
    }
    DlgDirSelect(hDlg, spec, IDC_DIRS);
    lstrcat(spec, "*.*");
    DlgDirList(hDlg, spec, IDC_DIRS, IDC_PATH, DIRLIST_ATTRIBUTES);
}

BOOL CALLBACK EXPORT SAVEASDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            InitSaveAs(hDlg, (HWND)LOWORD(lParam));
            return TRUE;

        case WM_COMMAND:
            switch (wParam) {
                case IDOK:
                    /* Enter in the directory list enters the directory or drive */
                    if (GetFocus() == GetDlgItem(hDlg, IDC_DIRS))
                        OpenDirectory(hDlg);
                    else
                        AcceptNewName(hDlg);
                    break;

                case IDCANCEL:
                    EndDialog(hDlg, 1);
                    break;

                case IDC_DIRS:
                    if (HIWORD(lParam) == LBN_DBLCLK)
                        OpenDirectory(hDlg);
                    break;

                case IDC_NEW_NAME:
                    if (HIWORD(lParam) == EN_CHANGE)
                        EnableWindow(
                            GetDlgItem(hDlg, IDOK),
                            SendDlgItemMessage(hDlg, IDC_NEW_NAME, WM_GETTEXTLENGTH, 0, 0L) != 0);
                    break;
            }
            return FALSE;
    }
    return FALSE;
}
