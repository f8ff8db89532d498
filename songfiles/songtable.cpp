/*
 * songtable.cpp - finding, listing and updating a directory's song table.
 *
 * Updates hold the table locked (exclusive open) for the whole
 * read-modify-write and write the new image through OF_CREATE, which
 * replaces the table atomically when that handle closes. Every way an update
 * can fail is told to the caller, which tells the user.
 */
#include <windows.h>

#include <string.h>
#include <time.h>

#include "songfile.h"
#include "songtable.h"

#define TABLE_LISTBOX_STYLE (WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT)
#define TABLE_UPDATE_MODE (OF_READWRITE | OF_SHARE_EXCLUSIVE)
#define DOS_SHARING_VIOLATION 32

/* Copies a text into out, cut to max bytes on a whole character when it is
   longer; a text that fits is kept byte for byte. out gets a terminator.
   Returns the number of bytes copied. */
static int CopyBoundedText(LPSTR out, LPCSTR text, int max) {
    int n;

    n = lstrlen(text);
    if (n > max)
        n = WholeCharLength((const BYTE FAR*)text, max);
    memcpy(out, text, n);
    out[n] = 0;
    return n;
}

/* Copies a record's text field into out: up to its zero byte for byte, or,
   when the text fills the field, cut on a whole character. */
static int CopyFieldText(LPSTR out, const BYTE FAR* field, int size) {
    const BYTE FAR* zero;
    int n;

    zero = (const BYTE FAR*)memchr(field, 0, size);
    n = zero ? (int)(zero - field) : WholeCharLength(field, size);
    memcpy(out, field, n);
    out[n] = 0;
    return n;
}

/* A base name names a file in the table's own directory, in whole
   characters (a stray lead byte would be read back as another name). */
static BOOL IsPlainBaseName(LPCSTR name) {
    const BYTE* s;

    if (!name[0] || (name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2]))))
        return FALSE; /* "." and ".." */
    for (s = (const BYTE*)name; *s; s++) {
        if (*s < 0x80) {
            if (*s == '\\' || *s == '/' || *s == ':')
                return FALSE;
        } else if (IsDBCSPair(s))
            s++;
        else if (IsDBCSLeadByte(*s))
            return FALSE;
    }
    return TRUE;
}

LPSTR SplitDirAndBase(LPSTR path, LPSTR directory) {
    BYTE* s;
    LPSTR base;
    int sep;
    int i;

    s = (BYTE*)path;
    sep = -1;
    for (i = 0; s[i]; i++) {
        if (s[i] == '\\' || s[i] == ':')
            sep = i;
        else if (IsDBCSPair(s + i))
            i++;
    }
    directory[0] = 0;
    base = path;
    if (sep >= 0) {
        if (sep + 1 >= TABLE_NAME_BUFFER)
            return path + i; /* no directory fits: an empty base names nothing */
        memcpy(directory, path, sep + 1);
        directory[sep + 1] = 0;
        base = path + sep + 1;
    }
    s = (BYTE*)base;
    for (i = 0; s[i]; i++) {
        if (s[i] == '.') {
            s[i] = 0;
            break;
        }
        if (IsDBCSPair(s + i))
            i++;
    }
    return base;
}

BOOL FindSongTable(HWND parent, LPCSTR directory, LPSTR tableName) {
    char pattern[TABLE_NAME_BUFFER];
    HWND hList;
    LRESULT len;
    BOOL found;

    tableName[0] = 0;
    if (lstrlen(directory) + lstrlen("*.TBL") >= TABLE_NAME_BUFFER)
        return FALSE;
    lstrcpy(pattern, directory);
    lstrcat(pattern, "*.TBL");
    hList = CreateWindow("listbox", "", TABLE_LISTBOX_STYLE, 0, 0, 0, 0, parent,
                         (HMENU)TABLE_LISTBOX_ID, GetWindowWord(parent, GWW_HINSTANCE), NULL);
    if (!hList)
        return FALSE;
    found = FALSE;
    SendMessage(hList, LB_RESETCONTENT, 0, 0L);
    SendMessage(hList, LB_DIR, 0, (LPARAM)(LPSTR)pattern);
    if (SendMessage(hList, LB_GETCOUNT, 0, 0L) > 0) {
        len = SendMessage(hList, LB_GETTEXTLEN, 0, 0L);
        if (len > 0 && len < TABLE_NAME_BUFFER) {
            SendMessage(hList, LB_GETTEXT, 0, (LPARAM)tableName);
            found = tableName[0] != 0;
        }
    }
    DestroyWindow(hList);
    return found;
}

#define DOS_LOCK_VIOLATION 33
#define DOS_FAIL 83 /* the wait was given up */
#define DOS_FILE_NOT_FOUND 2
#define DOS_PATH_NOT_FOUND 3

/* What an OpenFile error code means for a table update. */
static int ResultOfOpenError(WORD error) {
    switch (error) {
        case DOS_SHARING_VIOLATION:
            return TABLE_BUSY;
        case DOS_LOCK_VIOLATION:
            return TABLE_NO_LOCK;
        case DOS_FAIL:
            return TABLE_GIVEN_UP;
        case DOS_FILE_NOT_FOUND:
        case DOS_PATH_NOT_FOUND:
            return TABLE_UNCHANGED; /* gone: there is no table to update */
    }
    return TABLE_REFUSED;
}

/* A link is not opened: an update writes only the file that stands there. */
HFILE LockSongTable(LPCSTR tablePath, int FAR* result) {
    OFSTRUCT of;
    HFILE h;

    h = OpenFile(tablePath, &of, TABLE_UPDATE_MODE);
    *result = h == HFILE_ERROR ? ResultOfOpenError(of.nErrCode) : TABLE_ENTERED;
    return h;
}

int TableShapeOfLength(DWORD length) {
    DWORD left;

    if (length < TABLE_HEADER_SIZE + 1)
        return TSHAPE_SHORT;
    if (length >= (DWORD)TABLE_LIMIT)
        return TSHAPE_TOO_LONG;
    left = (length - TABLE_HEADER_SIZE) % TABLE_RECORD_SIZE;
    if (left == 0)
        return TSHAPE_NO_END;
    if (left != 1)
        return TSHAPE_LOOSE;
    return TSHAPE_WHOLE;
}

int TableShape(const BYTE FAR* image, DWORD length, UINT FAR* record) {
    const BYTE FAR* r;
    UINT count;
    UINT k;
    int shape;

    *record = 0;
    shape = TableShapeOfLength(length);
    if (shape != TSHAPE_WHOLE)
        return shape;
    if (image[length - 1] != 0)
        return TSHAPE_BAD_END;
    count = (UINT)((length - TABLE_HEADER_SIZE) / TABLE_RECORD_SIZE);
    for (k = 0; k < count; k++) {
        r = image + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k;
        *record = k;
        if (!memchr(r + TREC_SONGNAME, 0, TREC_SONGNAME_SIZE))
            return TSHAPE_OPEN_SONG;
        if (!memchr(r + TREC_BASENAME, 0, TREC_BASENAME_SIZE))
            return TSHAPE_OPEN_FILE;
    }
    *record = 0;
    return TSHAPE_WHOLE;
}

HGLOBAL ReadSongTable(HFILE h, UINT extra, UINT FAR* pLength, int FAR* result) {
    HGLOBAL hImage;
    BYTE FAR* image;
    DWORD length;
    UINT got;
    UINT record;
    int shape;

    length = GetFileLength(h);
    *result = TABLE_DAMAGED;
    if (TableShapeOfLength(length) != TSHAPE_WHOLE)
        return 0;
    *result = TABLE_UNREADABLE;
    hImage = GlobalAlloc(GHND, length + extra);
    if (!hImage)
        return 0;
    image = (BYTE FAR*)GlobalLock(hImage);
    if (!image) {
        GlobalFree(hImage);
        return 0;
    }
    got = _lread(h, image, (UINT)length);
    shape = got == (UINT)length ? TableShape(image, length, &record) : TSHAPE_WHOLE;
    GlobalUnlock(hImage);
    if (got != (UINT)length || shape != TSHAPE_WHOLE) {
        if (got == (UINT)length)
            *result = TABLE_DAMAGED;
        GlobalFree(hImage);
        return 0;
    }
    *pLength = (UINT)length;
    *result = TABLE_ENTERED;
    return hImage;
}

/* Writes the new table image under the table's name; the old table stays
   unless every byte was written. A short write is a full disk. */
int ReplaceSongTable(LPCSTR tablePath, const BYTE FAR* image, UINT length) {
    OFSTRUCT of;
    HFILE h;
    UINT written;

    h = OpenFile(tablePath, &of, OF_CREATE | OF_WRITE | OF_SHARE_EXCLUSIVE);
    if (h < 0)
        return of.nErrCode == DOS_FILE_NOT_FOUND || of.nErrCode == DOS_PATH_NOT_FOUND
                   ? TABLE_WRITE_FAILED
                   : ResultOfOpenError(of.nErrCode);
    written = _lwrite(h, image, length);
    if (_lclose(h) != 0 && written == length)
        return TABLE_WRITE_FAILED;
    if (written == length)
        return TABLE_ENTERED;
    return written == (UINT)HFILE_ERROR ? TABLE_WRITE_FAILED : TABLE_DISK_FULL;
}

static void StoreRecordDate(BYTE FAR* record) {
    /* a sync dates a thousand records in the same second: the date is looked up once */
    static time_t lastNow = (time_t)-1;
    static struct tm lastLocal;
    time_t now;
    struct tm* local;

    now = time(NULL);
    if (now != lastNow) {
        local = localtime(&now);
        if (!local)
            return;
        lastLocal = *local;
        lastNow = now;
    }
    record[TREC_DATE] = record[TREC_DATE + 1] = (BYTE)lastLocal.tm_year;
    record[TREC_DATE + 2] = record[TREC_DATE + 3] = (BYTE)(lastLocal.tm_mon + 1);
    record[TREC_DATE + 4] = record[TREC_DATE + 5] = (BYTE)lastLocal.tm_mday;
}

/* The first record from `from` on whose base name is baseName, ignoring case; -1 if none. */
static int FindTableRecord(const BYTE FAR* image, UINT count, LPCSTR baseName, UINT from) {
    char field[TREC_BASENAME_SIZE + 1];
    UINT k;

    for (k = from; k < count; k++) {
        memcpy(field, image + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k + TREC_BASENAME,
               TREC_BASENAME_SIZE);
        field[TREC_BASENAME_SIZE] = 0;
        if (lstrcmpi(field, baseName) == 0)
            return (int)k;
    }
    return -1;
}

void FillTableRecord(BYTE FAR* record, LPCSTR songName, LPCSTR baseName) {
    memset(record + TREC_SONGNAME, 0, TREC_SONGNAME_SIZE); /* the old song name, if any */
    CopyBoundedText((LPSTR)record + TREC_SONGNAME, songName, TREC_SONGNAME_SIZE - 1);
    if (baseName) {
        memset(record + TREC_BASENAME, 0, TREC_BASENAME_SIZE);
        lstrcpy((LPSTR)record + TREC_BASENAME, baseName);
    }
    StoreRecordDate(record);
    record[TREC_ZERO] = 0;
}

/* Enters a song's name into its file's record, under the table's lock: the
   record is renamed and redated where it stands, or (when mayAdd) added. */
static int EnterTableRecord(LPCSTR tablePath, LPCSTR songName, LPCSTR baseName, BOOL mayAdd) {
    HFILE h;
    HGLOBAL hImage;
    BYTE FAR* image;
    UINT length;
    UINT count;
    DWORD newLength;
    int result;
    int k;
    BOOL found;

    /* A cut base name would describe another file. */
    if (lstrlen(baseName) >= TREC_BASENAME_SIZE || !IsPlainBaseName(baseName))
        return TABLE_UNCHANGED;
    h = LockSongTable(tablePath, &result);
    if (h < 0)
        return result;
    hImage = ReadSongTable(h, TABLE_RECORD_SIZE + 1, &length, &result);
    if (!hImage) {
        _lclose(h);
        return result;
    }
    count = (length - TABLE_HEADER_SIZE) / TABLE_RECORD_SIZE;
    image = (BYTE FAR*)GlobalLock(hImage);
    result = TABLE_UNREADABLE;
    if (image) {
        /* A file has one record: one that another writer entered meanwhile (or that a
           deleted file left) is brought up to date where it stands. */
        k = FindTableRecord(image, count, baseName, 0);
        found = k >= 0;
        if (!found)
            k = (int)count++;
        newLength = TABLE_HEADER_SIZE + (DWORD)TABLE_RECORD_SIZE * count + 1;
        if (!found && !mayAdd)
            result = TABLE_UNCHANGED;
        else if (newLength >= (DWORD)TABLE_LIMIT)
            result = TABLE_FULL;
        else {
            FillTableRecord(image + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k, songName,
                            found ? NULL : baseName);
            image[newLength - 1] = 0;
            result = ReplaceSongTable(tablePath, image, (UINT)newLength);
        }
        GlobalUnlock(hImage);
    }
    GlobalFree(hImage);
    _lclose(h);
    return result;
}

int AppendTableRecord(LPCSTR tablePath, LPCSTR songName, LPCSTR baseName) {
    return EnterTableRecord(tablePath, songName, baseName, TRUE);
}

int RenameTableRecord(LPCSTR tablePath, LPCSTR songName, LPCSTR baseName) {
    return EnterTableRecord(tablePath, songName, baseName, FALSE);
}

int RemoveTableRecord(LPCSTR tablePath, LPCSTR baseName) {
    HFILE h;
    HGLOBAL hImage;
    BYTE FAR* image;
    BYTE FAR* record;
    UINT length;
    UINT count;
    int k;
    int result;

    if (!baseName[0])
        return TABLE_UNCHANGED;
    h = LockSongTable(tablePath, &result);
    if (h < 0)
        return result;
    hImage = ReadSongTable(h, 0, &length, &result);
    if (!hImage) {
        _lclose(h);
        return result;
    }
    count = (length - TABLE_HEADER_SIZE) / TABLE_RECORD_SIZE;
    image = (BYTE FAR*)GlobalLock(hImage);
    result = TABLE_UNREADABLE;
    if (image) {
        /* every record of the file goes: one left behind would name a missing song */
        result = TABLE_UNCHANGED;
        for (k = FindTableRecord(image, count, baseName, 0); k >= 0;
             k = FindTableRecord(image, count, baseName, (UINT)k)) {
            record = image + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k;
            memmove(record, record + TABLE_RECORD_SIZE, TABLE_RECORD_SIZE * (count - 1 - k));
            count--;
            image[TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * count] = 0;
            result = TABLE_ENTERED;
        }
        if (result == TABLE_ENTERED)
            result = ReplaceSongTable(tablePath, image,
                                      TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * count + 1);
        GlobalUnlock(hImage);
    }
    GlobalFree(hImage);
    _lclose(h);
    return result;
}

/* The file name of a record's base-name field with ".SNG" after it, checked as it is
   copied: whole characters up to the field's zero (a lead byte cut off by the zero or the
   field's end is left out), no separator, not "." or ".."; an unfit one gives an empty
   name, as IsPlainBaseName would. */
static void GetRecordFileName(const BYTE FAR* field, LPSTR fileName) {
    int n;

    n = 0;
    while (n < TREC_BASENAME_SIZE && field[n]) {
        BYTE b = field[n];
        if (b < 0x80) {
            if (b == '\\' || b == '/' || b == ':')
                break;
            fileName[n++] = (char)b;
        } else if (!IsDBCSLeadByte(b)) {
            fileName[n++] = (char)b;
        } else if (n + 1 >= TREC_BASENAME_SIZE || !field[n + 1]) {
            n = -n - 1; /* the whole characters before it make the name */
            break;
        } else if (IsDBCSPair(field + n)) {
            fileName[n] = (char)b;
            fileName[n + 1] = (char)field[n + 1];
            n += 2;
        } else {
            break;
        }
    }
    if (n < 0)
        n = -n - 1;
    else if (n < TREC_BASENAME_SIZE && field[n])
        n = 0; /* stopped on a byte no base name holds */
    fileName[n] = 0;
    if (!n || (fileName[0] == '.' && (!fileName[1] || (fileName[1] == '.' && !fileName[2])))) {
        fileName[0] = 0;
        return;
    }
    memcpy(fileName + n, ".SNG", sizeof(".SNG"));
}

/* The song file name and the song name of one record. */
static void GetRecordNames(const BYTE FAR* record, LPSTR fileName, LPSTR songName) {
    CopyFieldText(songName, record + TREC_SONGNAME, TREC_SONGNAME_SIZE);
    GetRecordFileName(record + TREC_BASENAME, fileName);
}

void GetTableRecord(const BYTE FAR* image, UINT k, LPSTR fileName, LPSTR songName) {
    GetRecordNames(image + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k, fileName, songName);
}

int ReadTableEntries(LPCSTR tableName, TABLEENTRYPROC proc, LPVOID context) {
    char fileName[TABLE_FILENAME_BUFFER];
    char songName[TREC_SONGNAME_SIZE + 1];
    HFILE h;
    HGLOBAL hImage;
    BYTE FAR* image;
    DWORD length;
    UINT got;
    UINT count;
    UINT k;

    h = _lopen(tableName, OF_READ | OF_SHARE_DENY_NONE);
    if (h < 0)
        return -1;
    length = GetFileLength(h);
    if (length >= (DWORD)TABLE_LIMIT)
        length = TABLE_LIMIT - 1; /* one transfer; only whole records count */
    if (length < TABLE_HEADER_SIZE) {
        _lclose(h);
        return 0;
    }
    /* the read fills the block: only what it leaves is zeroed, below */
    hImage = GlobalAlloc(GMEM_MOVEABLE, length);
    if (!hImage) {
        _lclose(h);
        return -1;
    }
    image = (BYTE FAR*)GlobalLock(hImage);
    if (!image) {
        GlobalFree(hImage);
        _lclose(h);
        return -1;
    }
    got = _lread(h, image, (UINT)length);
    _lclose(h);
    if (got == 0 || got > (UINT)length) {
        GlobalUnlock(hImage);
        GlobalFree(hImage);
        return -1;
    }
    if (got < (UINT)length)
        memset(image + got, 0, (UINT)length - got);
    count = got < TABLE_HEADER_SIZE ? 0 : (got - TABLE_HEADER_SIZE) / TABLE_RECORD_SIZE;
    for (k = 0; k < count; k++) {
        GetRecordNames(image + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k, fileName, songName);
        if (!proc(fileName, songName, context)) {
            k++;
            break;
        }
    }
    GlobalUnlock(hImage);
    GlobalFree(hImage);
    return (int)k;
}
