/*
 * docpath.cpp - the full DOS path a document was opened as or renamed to.
 *
 * The title keeps the name as typed or picked; the path it meant at that
 * moment is kept in the property "FULLPATH" (a local block), so that later
 * changes of the current directory do not move where the document saves.
 */
#include <windows.h>
#include "document.h"

/* Replaces the document's path; on failure it keeps the one it had. */
BOOL SetDocumentPath(HWND hwnd, LPCSTR fullPath) {
    HLOCAL hOld = GetProp(hwnd, FULLPATH_PROP);
    HLOCAL hPath;
    LPSTR p;

    hPath = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, lstrlen(fullPath) + 1);
    if (!hPath)
        return FALSE;
    p = LocalLock(hPath);
    if (!p || !SetProp(hwnd, FULLPATH_PROP, hPath)) {
        if (p)
            LocalUnlock(hPath);
        LocalFree(hPath);
        return FALSE;
    }
    lstrcpy(p, fullPath);
    LocalUnlock(hPath);
    if (hOld)
        LocalFree(hOld);
    return TRUE;
}

/* Copies the document's path into out; FALSE when it has none or it does
   not fit. */
BOOL GetDocumentPath(HWND hwnd, LPSTR out, int size) {
    HLOCAL hPath = GetProp(hwnd, FULLPATH_PROP);
    LPSTR p;
    BOOL fits;

    out[0] = 0;
    if (!hPath)
        return FALSE;
    p = LocalLock(hPath);
    if (!p)
        return FALSE;
    fits = lstrlen(p) < size;
    if (fits)
        lstrcpy(out, p);
    LocalUnlock(hPath);
    return fits;
}

void FreeDocumentPath(HWND hwnd) {
    HLOCAL hPath = RemoveProp(hwnd, FULLPATH_PROP);

    if (hPath)
        LocalFree(hPath);
}
