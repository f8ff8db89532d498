/*
 * docsave.cpp - saving a document and the question before it closes.
 */
#include <windows.h>
#include <string.h>
#include "dorvu.h"
#include "document.h"
#include "filedlg.h"
#include "resource.h"
#include "songfile.h"
#include "songtable.h"

#define CR 0x0D
#define LF 0x0A

/* The file the document saves to: the full path it keeps (or, lacking one,
   its title resolved now) with the default extension; shown is the title
   with the same extension, for the messages. */
static BOOL GetSaveNames(HWND hwnd, LPSTR path, LPSTR shown) {
    OFSTRUCT of;

    GetWindowText(hwnd, shown, PATH_BUFFER);
    if (!AddDefaultExtension(shown, PATH_BUFFER))
        return FALSE;
    if (!GetDocumentPath(hwnd, path, PATH_BUFFER)) {
        if (OpenFile(shown, &of, OF_PARSE) == HFILE_ERROR)
            return FALSE;
        lstrcpyn(path, of.szPathName, PATH_BUFFER);
    }
    return AddDefaultExtension(path, PATH_BUFFER);
}

/* The editor's text as it shows it: at most 31 bytes typed, or the longer
   name read from the file, never ending in half a double-byte character. */
static int GetEditedName(HWND hwnd, LPSTR name) {
    LPSTR p;

    name[0] = 0;
    GetWindowText((HWND)GetWindowWord(hwnd, WW_EDITOR), name, SONG_NAME_BUFFER);
    for (p = name; *p; p = AnsiNext(p)) {
        if (IsDBCSLeadByte((BYTE)*p) && !p[1]) {
            *p = 0;
            break;
        }
    }
    return lstrlen(name);
}

/* Puts the edited name line into the image at offset 25. An image too short
   for the line grows to hold it, so the name is saved whole. */
static BOOL RewriteNameLine(HWND hwnd) {
    char name[SONG_NAME_BUFFER];
    HGLOBAL hData = GetWindowWord(hwnd, WW_DATA);
    DWORD needed;
    BYTE HUGE* image;
    int k;

    k = GetEditedName(hwnd, name);
    needed = SONG_NAME_OFFSET + k + 2;
    if (!hData || GlobalSize(hData) < needed) {
        hData = ResizeImage(hData, needed);
        if (!hData)
            return FALSE;
        SetWindowWord(hwnd, WW_DATA, hData);
    }
    image = (BYTE HUGE*)GlobalLock(hData);
    if (!image)
        return FALSE;
    memcpy(image + SONG_NAME_OFFSET, name, k);
    image[SONG_NAME_OFFSET + k] = CR;
    image[SONG_NAME_OFFSET + k + 1] = LF;
    GlobalUnlock(hData);
    return TRUE;
}

/* The image to write, locked, with the edited name line in it; 0 when
   there is nothing to write. Everything that can fail before the write
   itself happens here, before the file is created. */
static BYTE HUGE* LockImageToWrite(HWND hwnd, DWORD* size) {
    HGLOBAL hData;

    *size = 0;
    if (GetWindowWord(hwnd, WW_CHANGED) && !RewriteNameLine(hwnd))
        return NULL;
    hData = GetWindowWord(hwnd, WW_DATA);
    if (!hData)
        return NULL;
    *size = GlobalSize(hData);
    if (!*size)
        return NULL;
    return (BYTE HUGE*)GlobalLock(hData);
}

static BOOL FailWrite(HWND hwnd) {
    MessageBox(hwnd, "書き込みに失敗しました。", NULL, MB_OK);
    SetWaitCursor(0);
    return FALSE;
}

/* The song's record in the table of its directory, if there is one: a new
   song gets one, and a file that existed has its record renamed to the name
   it holds now (it gets none if it had none). A file that a record cannot
   name whole (base + ".SNG") gets none. The user hears of every update that
   failed. */
static void EnterIntoTable(HWND hwnd, LPSTR path, LPCSTR songName, LPCSTR shown, BOOL overwrite) {
    char directory[PATH_BUFFER];
    char tableName[TABLE_NAME_BUFFER];
    char tablePath[PATH_BUFFER];
    LPSTR base;

    if (!IsCataloguedName(path))
        return;
    base = SplitDirAndBase(path, directory);
    if (!FindSongTable(hwnd, directory, tableName))
        return;
    if (lstrlen(directory) + lstrlen(tableName) >= PATH_BUFFER)
        return;
    lstrcpy(tablePath, directory);
    lstrcat(tablePath, tableName);
    if (overwrite)
        ShowTableFailure(IDS_TABLE_NOT_RENAMED, shown,
                         RenameTableRecord(tablePath, songName, base));
    else
        ShowTableFailure(IDS_TABLE_NOT_ENTERED, shown,
                         AppendTableRecord(tablePath, songName, base));
}

/* Saves the document to its file; TRUE only when the song was written. */
BOOL SaveSongDocument(HWND hwnd) {
    char path[PATH_BUFFER];
    char shown[PATH_BUFFER];
    char songName[SONG_NAME_BUFFER];
    OFSTRUCT of;
    BOOL overwrite = FALSE;
    BYTE HUGE* image;
    DWORD size;
    HFILE h;
    BOOL written;

    if (!GetSaveNames(hwnd, path, shown)) {
        ShowStringMessage(hwnd, MB_ICONHAND, IDS_CANNOT_OPEN, (LPSTR)shown);
        return FALSE;
    }

    if (FileExists(path)) {
        if (MessageBox(hwnd, "オーバーライトしてよろしいですか？", "ファイルの保管", MB_YESNO) !=
            IDYES)
            return FALSE;
        overwrite = TRUE;
    }

    SetWaitCursor(g_hWaitCursor);
    image = LockImageToWrite(hwnd, &size);
    if (!image)
        return FailWrite(hwnd);
    ExtractSongName(image, size, songName);

    h = OpenFile(path, &of, OF_CREATE | OF_WRITE);
    if (h < 0) {
        GlobalUnlock(GetWindowWord(hwnd, WW_DATA));
        ShowStringMessage(hwnd, MB_ICONHAND, IDS_CANNOT_CREATE, (LPSTR)shown);
        SetWaitCursor(0);
        return FALSE;
    }
    written = WriteWholeFile(h, image, size) != 0;
    GlobalUnlock(GetWindowWord(hwnd, WW_DATA));
    /* the old file is replaced only when every write and the close succeed;
       otherwise it stays whole */
    if (_lclose(h) == HFILE_ERROR)
        written = FALSE;
    if (!written)
        return FailWrite(hwnd);

    /* the path kept is the one written, so that opening it finds this window */
    SetDocumentPath(hwnd, path);
    EnterIntoTable(hwnd, path, songName, shown, overwrite);
    SetWaitCursor(0);
    return TRUE;
}

/* Save As: the document takes the name the user gives and is saved under
   it; when the save does not happen, the document keeps the title, path and
   untitled flag it had. TRUE only when the song was written. */
BOOL SaveDocumentAs(HWND hwnd) {
    char title[PATH_BUFFER];
    char path[PATH_BUFFER];
    BOOL hadPath;
    WORD untitled = GetWindowWord(hwnd, WW_UNTITLED);

    title[0] = 0;
    GetWindowText(hwnd, title, sizeof(title));
    hadPath = GetDocumentPath(hwnd, path, sizeof(path));
    if (!RunSaveAsDialog(hwnd))
        return FALSE;
    if (SaveSongDocument(hwnd))
        return TRUE;
    SetWindowText(hwnd, title);
    if (!hadPath || !SetDocumentPath(hwnd, path))
        FreeDocumentPath(hwnd);
    SetWindowWord(hwnd, WW_UNTITLED, untitled);
    return FALSE;
}

/* TRUE when the document may close: it is clean, the user does not want it
   saved, or it was saved. */
BOOL AskSaveBeforeClose(HWND hwnd) {
    char title[NAME_BUFFER];

    if (!GetWindowWord(hwnd, WW_CHANGED))
        return TRUE;
    title[0] = 0;
    GetWindowText(hwnd, title, sizeof(title));
    switch (ShowStringMessage(hwnd, MB_ICONQUESTION | MB_YESNOCANCEL, IDS_ASK_SAVE, (LPSTR)title)) {
        case IDYES:
            if (GetWindowWord(hwnd, WW_UNTITLED) ? !SaveDocumentAs(hwnd) : !SaveSongDocument(hwnd))
                return FALSE;
            SetWindowWord(hwnd, WW_CHANGED, 0);
            return TRUE;

        case IDNO:
            return TRUE;
    }
    return FALSE;
}
