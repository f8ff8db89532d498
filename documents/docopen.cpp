/*
 * docopen.cpp - creating a document window for a song and loading the song.
 */
#include <windows.h>
#include "dorvu.h"
#include "document.h"
#include "resource.h"
#include "songfile.h"

/* Resizes a document's data block, or makes one when it has none; 0 when
   the memory cannot be had (the old block is then kept). */
HGLOBAL ResizeImage(HGLOBAL hData, DWORD size) {
    if (hData)
        return GlobalReAlloc(hData, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
}

/* A name becomes a title only whole: it must parse as a DOS name, whose
   full path is returned in of. A name with wildcards names no file (a
   character the command line could not carry comes as "?"). */
static BOOL IsUsableName(LPCSTR name, OFSTRUCT* of) {
    if (HasWildcards(name))
        return FALSE;
    return OpenFile(name, of, OF_PARSE) != HFILE_ERROR;
}

HWND OpenSongDocument(LPSTR name) {
    char untitled[160];
    MDICREATESTRUCT mcs;
    OFSTRUCT of;
    HWND hwnd;

    if (name) {
        AnsiUpper(name);
        /* the title buffers hold 63 bytes: a longer name is never cut */
        if (lstrlen(name) >= NAME_BUFFER) {
            ShowStringMessage(g_hwndFrame, MB_ICONHAND, IDS_NAME_TOO_LONG, name);
            return 0;
        }
        if (!IsUsableName(name, &of)) {
            ShowStringMessage(g_hwndFrame, MB_ICONHAND, IDS_CANNOT_OPEN, name);
            return 0;
        }
        mcs.szTitle = name;
    } else {
        untitled[0] = 0;
        LoadString(g_hInstance, IDS_UNTITLED, untitled, sizeof(untitled));
        mcs.szTitle = untitled;
    }
    mcs.szClass = "mpchild";
    mcs.hOwner = g_hInstance;
    mcs.x = CW_USEDEFAULT;
    mcs.y = CW_USEDEFAULT;
    mcs.cx = CW_USEDEFAULT;
    mcs.cy = CW_USEDEFAULT;
    mcs.style = WS_VSCROLL | WS_HSCROLL;
    mcs.lParam = 0;
    hwnd = (HWND)SendMessage(g_hwndClient, WM_MDICREATE, 0, (LPARAM)(LPMDICREATESTRUCT)&mcs);
    if (!hwnd || !name)
        return hwnd;

    if (!SetDocumentPath(hwnd, of.szPathName)) {
        ShowStringMessage(hwnd, MB_ICONHAND, IDS_CANNOT_OPEN, name);
        SendMessage(g_hwndClient, WM_MDIDESTROY, hwnd, 0L);
    } else if (LoadSongIntoWindow(hwnd, name)) {
        SetWindowWord(hwnd, WW_RESERVED, 0);
    } else {
        SendMessage(g_hwndClient, WM_MDIDESTROY, hwnd, 0L);
    }
    return hwnd;
}

static BOOL FailLoad(HFILE h, HWND hwnd, LPCSTR caption) {
    MessageBox(hwnd, "読み込みに失敗しました。", caption, MB_OK);
    _lclose(h);
    SetWaitCursor(0);
    return FALSE;
}

BOOL LoadSongIntoWindow(HWND hwnd, LPSTR path) {
    char songName[SONG_NAME_BUFFER];
    HWND editor;
    HFILE h;
    DWORD length;
    HGLOBAL hData;
    BYTE HUGE* image;

    editor = (HWND)GetWindowWord(hwnd, WW_EDITOR);
    SetWindowWord(hwnd, WW_UNTITLED, 0);
    SetWaitCursor(g_hWaitCursor);

    h = _lopen(path, READ);
    if (h < 0) {
        SetWaitCursor(0);
        ShowStringMessage(hwnd, MB_ICONHAND, IDS_CANNOT_OPEN, path);
        return FALSE;
    }

    length = GetFileLength(h);
    hData = ResizeImage(GetWindowWord(hwnd, WW_DATA), length);
    if (!hData)
        return FailLoad(h, hwnd, path);
    /* kept at once, so that the window frees the block whatever follows */
    SetWindowWord(hwnd, WW_DATA, hData);

    image = (BYTE HUGE*)GlobalLock(hData);
    if (!image)
        return FailLoad(h, hwnd, NULL);
    if (ReadWholeFile(h, image, length) == 0) {
        GlobalUnlock(hData);
        return FailLoad(h, hwnd, NULL);
    }

    ExtractSongName(image, length, songName);
    SetWindowText(editor, songName);
    /* after the text: setting it raised EN_CHANGE */
    SetWindowWord(hwnd, WW_CHANGED, 0);

    GlobalUnlock(hData);
    _lclose(h);
    InvalidateRect(hwnd, NULL, TRUE);
    SetWaitCursor(0);
    return TRUE;
}
