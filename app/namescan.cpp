/*
 * namescan.cpp - splitting DOS names into directory and last part.
 */
#include <windows.h>
#include <string.h>
#include "dorvu.h"
#include "resource.h"

/* The last part of a name: what follows its last backslash (or colon, when
   colonSplits), or the whole name. */
LPSTR FindLastPart(LPSTR name, BOOL colonSplits) {
    LPSTR last = name;
    LPSTR p = name;

    while (*p) {
        if (*p == '\\' || (colonSplits && *p == ':'))
            last = p + 1;
        p = AnsiNext(p);
    }
    return last;
}

/* TRUE when the last part of the name holds a dot. */
BOOL LastPartHasExtension(LPCSTR name, BOOL colonSplits) {
    BOOL dot = FALSE;
    LPCSTR p = name;

    while (*p) {
        if (*p == '.')
            dot = TRUE;
        else if (*p == '\\' || (colonSplits && *p == ':'))
            dot = FALSE;
        p = AnsiNext(p);
    }
    return dot;
}

/* Drops the dot that ends a name whose last part has no other: DOS takes
   "NEW." for NEW, a name without an extension. */
void DropFinalDot(LPSTR name) {
    LPSTR last = FindLastPart(name, TRUE);
    LPSTR dot = NULL;
    LPSTR p;
    int dots = 0;

    for (p = last; *p; p = AnsiNext(p)) {
        if (*p == '.') {
            dot = p;
            dots++;
        }
    }
    if (dots == 1 && dot != last && !dot[1])
        *dot = 0;
}

/* Appends ".SNG" when the last part of the name has no extension; FALSE
   when the whole extension does not fit the buffer. */
BOOL AddDefaultExtension(LPSTR name, int size) {
    char ext[8];

    if (LastPartHasExtension(name, TRUE))
        return TRUE;
    ext[0] = 0;
    LoadString(g_hInstance, IDS_DEFAULT_EXT, ext, sizeof(ext));
    if (lstrlen(name) + lstrlen(ext) >= size)
        return FALSE;
    lstrcat(name, ext);
    return TRUE;
}

/* The base and the extension of the last part: their lengths in bytes, and
   FALSE when a character in it is one DOS forbids in names (control bytes,
   `"*+,/:;<=>?[]|`, a second dot, a lead byte without its trail). */
static BOOL ScanLastPart(LPCSTR name, int* baseLength, LPCSTR* extension) {
    LPCSTR last = FindLastPart((LPSTR)name, TRUE);
    LPCSTR dot = NULL;
    LPCSTR p = last;
    BYTE c;

    while (*p) {
        c = (BYTE)*p;
        if (IsDBCSLeadByte(c)) {
            if ((BYTE)p[1] < 0x40 || (BYTE)p[1] == 0x7F || (BYTE)p[1] > 0xFC)
                return FALSE;
            p += 2;
            continue;
        }
        if (c < 0x20 || c == 0x7F || (c < 0x80 && strchr("\"*+,/:;<=>?[]|", c)))
            return FALSE;
        if (c == '.') {
            if (dot)
                return FALSE;
            dot = p;
        }
        p++;
    }
    *baseLength = (int)((dot ? dot : p) - last);
    *extension = dot ? dot + 1 : p;
    return TRUE;
}

/* TRUE when the last part of the name is one DOS can create: a base of 1 to
   8 bytes, an extension of at most 3, no character DOS forbids (double-byte
   characters are allowed), and never the tables' extension. A last part that
   is empty, ".", "..", a drive alone or a directory ("IN\") has no base. */
BOOL IsSavableName(LPCSTR name) {
    int baseLength;
    LPCSTR extension;

    if (!ScanLastPart(name, &baseLength, &extension))
        return FALSE;
    if (baseLength < 1 || baseLength > 8 || lstrlen(extension) > 3)
        return FALSE;
    return lstrcmpi(extension, "TBL") != 0;
}

/* TRUE when the last part of the name is that of a song table (*.TBL). */
BOOL IsTableName(LPCSTR name) {
    int baseLength;
    LPCSTR extension;

    return ScanLastPart(name, &baseLength, &extension) && lstrcmpi(extension, "TBL") == 0;
}

/* TRUE when a table record can name the file: the record holds the base, and
   the chooser takes the file for base + ".SNG". */
BOOL IsCataloguedName(LPCSTR name) {
    int baseLength;
    LPCSTR extension;

    if (!ScanLastPart(name, &baseLength, &extension))
        return FALSE;
    return baseLength >= 1 && baseLength <= 8 && lstrcmpi(extension, "SNG") == 0;
}
