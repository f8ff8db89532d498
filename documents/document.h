/*
 * document.h - the document windows: one open song each.
 */
#ifndef DORVU_DOCUMENT_H
#define DORVU_DOCUMENT_H

#include <windows.h>

/* Window words of a document window (the class reserves 10 bytes). */
#define WW_EDITOR 0
#define WW_CHANGED 2
#define WW_UNTITLED 4
#define WW_RESERVED 6
#define WW_DATA 8
#define DOCUMENT_WINDOW_BYTES 10

/* The editor takes no more than this many bytes of typing. A longer name
   read from the file (at most the 34 bytes readers take) is shown whole, and
   a save writes what the editor shows. */
#define EDITOR_NAME_LIMIT 31

/* The window property that holds the document's full DOS path (HLOCAL). */
#define FULLPATH_PROP "FULLPATH"

/* docwnd.cpp */
LRESULT CALLBACK EXPORT MPMDICHILDWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/* docopen.cpp */
HWND OpenSongDocument(LPSTR name);
BOOL LoadSongIntoWindow(HWND hwnd, LPSTR path);
HGLOBAL ResizeImage(HGLOBAL hData, DWORD size);

/* docsave.cpp */
BOOL SaveSongDocument(HWND hwnd);
BOOL SaveDocumentAs(HWND hwnd);
BOOL AskSaveBeforeClose(HWND hwnd);

/* docpath.cpp */
BOOL SetDocumentPath(HWND hwnd, LPCSTR fullPath);
BOOL GetDocumentPath(HWND hwnd, LPSTR out, int size);
void FreeDocumentPath(HWND hwnd);

#endif /* DORVU_DOCUMENT_H */
