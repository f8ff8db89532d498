/*
 * filecmds.cpp - the Open and Delete commands.
 */
#include <windows.h>
#include "dorvu.h"
#include "document.h"
#include "filedlg.h"
#include "resource.h"
#include "songfile.h"
#include "songtable.h"

#define DELETE_BUFFER 138
#define QUESTION_BUFFER 128

/* The name last looked for by FindOpenDocument, parsed. */
static OFSTRUCT s_parsedName;

/* Opens the song the chooser picks, or the song open already, in front. */
static void OpenChosenSong(LPCSTR pattern) {
    char buffer[PATH_BUFFER];
    HWND w;

    lstrcpy(g_chooserCaption, "ファイルのオープン");
    if (pattern)
        RunSongChooserAt(buffer, pattern);
    else
        RunSongChooser(buffer);
    if (!buffer[0])
        return;
    w = FindOpenDocument(buffer);
    if (w) {
        BringWindowToTop(w);
        SendMessage(g_hwndClient, WM_MDIACTIVATE, w, 0L);
        if (IsIconic(w))
            SendMessage(g_hwndClient, WM_MDIRESTORE, w, 0L);
    } else {
        OpenSongDocument(buffer);
    }
}

void OpenCommand(HWND frame) {
    (void)frame;
    OpenChosenSong(NULL);
}

/* A song table given to the program: the chooser opens on the songs of its
   directory, as the table lists them. A table is never opened as a song. */
void OpenTableCommand(LPSTR tableName) {
    char pattern[NAME_BUFFER];
    LPSTR last = FindLastPart(tableName, TRUE);
    int directory = (int)(last - tableName);

    if (directory + 5 >= NAME_BUFFER) {
        ShowStringMessage(g_hwndFrame, MB_ICONHAND, IDS_CANNOT_OPEN, tableName);
        return;
    }
    lstrcpyn(pattern, tableName, directory + 1);
    lstrcat(pattern, "*.SNG");
    OpenChosenSong(pattern);
}

/* TRUE when the document window holds the file that name was parsed as:
   the same full path, or, for a document that keeps none, the same title. */
static BOOL IsSameDocument(HWND w, LPCSTR name) {
    char known[PATH_BUFFER];

    if (GetDocumentPath(w, known, sizeof(known)))
        return lstrcmpi(known, s_parsedName.szPathName) == 0;
    known[0] = 0;
    GetWindowText(w, known, NAME_BUFFER);
    return lstrcmp(known, name) == 0;
}

/* The document window that holds the file named, or 0; the name is
   upper-cased in place. */
HWND FindOpenDocument(LPSTR name) {
    HWND w;

    if (OpenFile(name, &s_parsedName, OF_PARSE) == HFILE_ERROR)
        return 0;
    AnsiUpper(name);
    for (w = GetWindow(g_hwndClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindow(w, GW_OWNER))
            continue;
        if (IsSameDocument(w, name))
            return w;
    }
    return 0;
}

/* The document window other than except that saves to fullPath (a full
   DOS path with its extension), or 0. */
HWND FindDocumentSavingTo(LPCSTR fullPath, HWND except) {
    char known[PATH_BUFFER];
    OFSTRUCT of;
    HWND w;

    for (w = GetWindow(g_hwndClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == except || GetWindow(w, GW_OWNER))
            continue;
        if (!GetDocumentPath(w, known, sizeof(known))) {
            known[0] = 0;
            GetWindowText(w, known, NAME_BUFFER);
            if (OpenFile(known, &of, OF_PARSE) == HFILE_ERROR)
                continue;
            lstrcpyn(known, of.szPathName, sizeof(known));
        }
        if (AddDefaultExtension(known, sizeof(known)) && lstrcmpi(known, fullPath) == 0)
            return w;
    }
    return 0;
}

/* Removes the song's records from the table of its directory, if any; the
   user hears of every update that failed. */
static void RemoveFromTable(HWND frame, LPSTR name) {
    char shown[DELETE_BUFFER];
    char directory[PATH_BUFFER];
    char tableName[TABLE_NAME_BUFFER];
    char tablePath[PATH_BUFFER];
    LPSTR base;

    lstrcpy(shown, name);
    base = SplitDirAndBase(name, directory);
    if (!FindSongTable(frame, directory, tableName))
        return;
    if (lstrlen(directory) + lstrlen(tableName) >= PATH_BUFFER)
        return;
    lstrcpy(tablePath, directory);
    lstrcat(tablePath, tableName);
    ShowTableFailure(IDS_TABLE_NOT_REMOVED, shown, RemoveTableRecord(tablePath, base));
}

void DeleteCommand(HWND frame) {
    char buffer[DELETE_BUFFER];
    char question[QUESTION_BUFFER];

    lstrcpy(g_chooserCaption, "ファイルの削除");
    RunSongChooser(buffer);
    if (!buffer[0])
        return;
    wnsprintf(question, sizeof(question), "%s を削除します。よろしいですか？", (LPSTR)buffer);
    if (MessageBox(frame, question, "ファイルの削除", MB_YESNO) != IDYES)
        return;

    SetWaitCursor(g_hWaitCursor);
    if (DeleteFileByName(buffer) != 0) {
        SetWaitCursor(0);
        MessageBox(frame, "ファイルが削除できません。", NULL, MB_OK);
        return;
    }
    RemoveFromTable(frame, buffer);
    SetWaitCursor(0);
}
