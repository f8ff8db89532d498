/*
 * songtable.cpp - finding, listing and updating a directory's song table.
 *
 * Updates hold the table locked (exclusive open) for the whole
 * read-modify-write and write the new image through OF_CREATE, which
 * replaces the table atomically when that handle closes.
 */
#include <windows.h>

#include <string.h>
#include <time.h>

#include "songfile.h"
#include "songtable.h"

#define TABLE_LISTBOX_STYLE (WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT)
#define TABLE_UPDATE_MODE (OF_READWRITE | OF_SHARE_EXCLUSIVE)
#define DOS_SHARING_VIOLATION 32

/* Copies at most max bytes of src (size bytes, maybe unterminated) into out,
   stopping at a zero and never splitting a double-byte character; out gets
   a terminator. Returns the number of bytes copied. */
static int CopyBoundedText(LPSTR out, const BYTE FAR* src, int size, int max) {
    const BYTE FAR* zero;
    int n;

    if (size > max)
        size = max;
    zero = (const BYTE FAR*)memchr(src, 0, size);
    n = WholeCharLength(src, zero ? (int)(zero - src) : size);
    memcpy(out, src, n);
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

/* Opens a table for an update, locked against other writers; the handle,
   or HFILE_ERROR with *busy telling whether the lock was the reason. A link
   is not opened: an update writes only the file that stands there. */
static HFILE OpenTableForUpdate(LPCSTR tablePath, BOOL* busy) {
    OFSTRUCT of;
    HFILE h;

    h = OpenFile(tablePath, &of, TABLE_UPDATE_MODE);
    *busy = h == HFILE_ERROR && of.nErrCode == DOS_SHARING_VIOLATION;
    return h;
}

/* Reads a whole table below 64 KB into a new moveable block with extra zero
   bytes after it; 0 if it cannot, or if the file has not a table's shape
   (header, whole records, the zero trailer), which an update leaves alone. */
static HGLOBAL ReadTableImage(HFILE h, UINT extra, UINT* pLength) {
    HGLOBAL hImage;
    BYTE FAR* image;
    DWORD length;
    UINT got;

    length = GetFileLength(h);
    if (length < TABLE_HEADER_SIZE + 1 || length >= (DWORD)TABLE_LIMIT)
        return 0;
    if ((length - TABLE_HEADER_SIZE) % TABLE_RECORD_SIZE != 1)
        return 0;
    hImage = GlobalAlloc(GHND, length + extra);
    if (!hImage)
        return 0;
    image = (BYTE FAR*)GlobalLock(hImage);
    if (!image) {
        GlobalFree(hImage);
        return 0;
    }
    got = _lread(h, image, (UINT)length);
    if (got == (UINT)length && image[length - 1] != 0)
        got = 0; /* no trailer: not a table we know how to extend */
    GlobalUnlock(hImage);
    if (got != (UINT)length) {
        GlobalFree(hImage);
        return 0;
    }
    *pLength = (UINT)length;
    return hImage;
}

/* Writes the new table image under the table's name; the old table stays
   unless every byte was written. */
static BOOL ReplaceTable(LPCSTR tablePath, const BYTE FAR* image, UINT length) {
    OFSTRUCT of;
    HFILE h;
    BOOL written;

    h = OpenFile(tablePath, &of, OF_CREATE | OF_WRITE | OF_SHARE_EXCLUSIVE);
    if (h < 0)
        return FALSE;
    written = _lwrite(h, image, length) == length;
    return _lclose(h) == 0 && written;
}

static void StoreRecordDate(BYTE FAR* record) {
    time_t now;
    struct tm* local;

    now = time(NULL);
    local = localtime(&now);
    if (!local)
        return;
    record[TREC_DATE] = record[TREC_DATE + 1] = (BYTE)local->tm_year;
    record[TREC_DATE + 2] = record[TREC_DATE + 3] = (BYTE)(local->tm_mon + 1);
    record[TREC_DATE + 4] = record[TREC_DATE + 5] = (BYTE)local->tm_mday;
}

/* The first record whose base name is baseName, ignoring case; -1 if none. */
static int FindTableRecord(const BYTE FAR* image, UINT count, LPCSTR baseName) {
    char field[TREC_BASENAME_SIZE + 1];
    UINT k;

    for (k = 0; k < count; k++) {
        memcpy(field, image + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k + TREC_BASENAME,
               TREC_BASENAME_SIZE);
        field[TREC_BASENAME_SIZE] = 0;
        if (lstrcmpi(field, baseName) == 0)
            return (int)k;
    }
    return -1;
}

int AppendTableRecord(LPCSTR tablePath, LPCSTR songName, LPCSTR baseName) {
    HFILE h;
    HGLOBAL hImage;
    BYTE FAR* image;
    BYTE FAR* record;
    UINT length;
    UINT count;
    DWORD newLength;
    BOOL busy;
    int result;
    int k;
    BOOL found;

    /* A cut base name would describe another file. */
    if (lstrlen(baseName) >= TREC_BASENAME_SIZE || !IsPlainBaseName(baseName))
        return TABLE_UNCHANGED;
    h = OpenTableForUpdate(tablePath, &busy);
    if (h < 0)
        return busy ? TABLE_BUSY : TABLE_UNCHANGED;
    hImage = ReadTableImage(h, TABLE_RECORD_SIZE + 1, &length);
    if (!hImage) {
        _lclose(h);
        return TABLE_UNCHANGED;
    }
    result = TABLE_UNCHANGED;
    count = (length - TABLE_HEADER_SIZE) / TABLE_RECORD_SIZE;
    image = (BYTE FAR*)GlobalLock(hImage);
    /* A file has one record: one that another writer entered meanwhile (or that a
       deleted file left) is brought up to date where it stands. */
    k = image ? FindTableRecord(image, count, baseName) : -1;
    found = k >= 0;
    if (!found)
        k = (int)count++;
    newLength = TABLE_HEADER_SIZE + (DWORD)TABLE_RECORD_SIZE * count + 1;
    if (image && newLength < (DWORD)TABLE_LIMIT) {
        record = image + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k;
        memset(record, 0, TREC_BASENAME); /* the old song name, if any */
        CopyBoundedText((LPSTR)record + TREC_SONGNAME, (const BYTE FAR*)songName, lstrlen(songName),
                        TREC_SONGNAME_SIZE - 1);
        if (!found)
            lstrcpy((LPSTR)record + TREC_BASENAME, baseName);
        StoreRecordDate(record);
        record[TREC_ZERO] = 0;
        image[newLength - 1] = 0;
        if (ReplaceTable(tablePath, image, (UINT)newLength))
            result = TABLE_ENTERED;
    }
    if (image)
        GlobalUnlock(hImage);
    GlobalFree(hImage);
    _lclose(h);
    return result;
}

int RemoveTableRecord(LPCSTR tablePath, LPCSTR baseName) {
    HFILE h;
    HGLOBAL hImage;
    BYTE FAR* image;
    BYTE FAR* record;
    UINT length;
    UINT count;
    BOOL busy;
    int k;
    int result;

    if (!baseName[0])
        return TABLE_UNCHANGED;
    h = OpenTableForUpdate(tablePath, &busy);
    if (h < 0)
        return busy ? TABLE_BUSY : TABLE_UNCHANGED;
    hImage = ReadTableImage(h, 0, &length);
    if (!hImage) {
        _lclose(h);
        return TABLE_UNCHANGED;
    }
    result = TABLE_UNCHANGED;
    count = (length - TABLE_HEADER_SIZE) / TABLE_RECORD_SIZE;
    image = (BYTE FAR*)GlobalLock(hImage);
    if (image) {
        k = FindTableRecord(image, count, baseName);
        if (k >= 0) {
            record = image + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k;
            memmove(record, record + TABLE_RECORD_SIZE, TABLE_RECORD_SIZE * (count - 1 - k));
            image[TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * (count - 1)] = 0;
            if (ReplaceTable(tablePath, image,
                             TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * (count - 1) + 1))
                result = TABLE_ENTERED;
        }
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
    CopyBoundedText(songName, record + TREC_SONGNAME, TREC_SONGNAME_SIZE, TREC_SONGNAME_SIZE);
    GetRecordFileName(record + TREC_BASENAME, fileName);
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
