/*
 * namescan.cpp - splitting DOS names into directory and last part.
 */
#include <windows.h>
#include "dorvu.h"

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
