/*
 * songfile.cpp - reading the song name and moving whole files.
 */
#include <windows.h>
#include <io.h>

#include <string.h>

#include "songfile.h"

#define CHAR_CR 0x0D

int IsDBCSPair(const BYTE FAR* s) {
    if (!IsDBCSLeadByte(s[0]))
        return 0;
    // At the end of a string this reads the terminator, which is below 0x40 and so is no trail
    // byte.
    return s[1] >= 0x40 && s[1] <= 0xFC && s[1] != 0x7F;
}

// Trail bytes are not checked for validity, only for being inside len. Under code page 932 the
// bytes 41 82 A0 82 give 3: the last lead byte has lost its partner.
int WholeCharLength(const BYTE FAR* s, int len) {
    const BYTE FAR* p;
    const BYTE FAR* end;

    p = s;
    end = s + len;
    while (p < end && *p < 0x80) /* the usual plain text first */
        p++;
    while (p < end) {
        if (*p < 0x81 || !IsDBCSLeadByte(*p))
            p++;
        else if (p + 1 < end)
            p += 2;
        else
            break; /* a lead byte without its trail byte */
    }
    return (int)(p - s);
}

void ExtractSongName(const BYTE FAR* image, DWORD imageLength, LPSTR out) {
    const BYTE FAR* cr;
    int len;
    int n;

    n = 0;
    if (imageLength > SONG_NAME_OFFSET) {
        image += SONG_NAME_OFFSET;
        len = imageLength - SONG_NAME_OFFSET < SONG_NAME_MAX ? (int)(imageLength - SONG_NAME_OFFSET)
                                                             : SONG_NAME_MAX;
        cr = (const BYTE FAR*)memchr(image, CHAR_CR, len);
        if (cr)
            len = (int)(cr - image);
        /* a name cut at the limit loses a double-byte character it would split;
           one that its CR ends is kept byte for byte, a stray byte and all */
        n = cr ? len : WholeCharLength(image, len);
        memcpy(out, image, n);
    }
    out[n] = 0;
}

int ReadSongNameQuick(LPSTR out, LPCSTR name) {
    OFSTRUCT of;
    HFILE h;
    BYTE head[SONG_QUICK_LENGTH + 1]; /* a chooser reads thousands: scratch on the stack */
    UINT got;

    h = OpenFile(name, &of, OF_READ);
    if (h < 0)
        return -1;
    /* a file must be longer than the head: a short read says it is not */
    got = _lread(h, head, SONG_QUICK_LENGTH + 1);
    _lclose(h);
    if (got != SONG_QUICK_LENGTH + 1)
        return -1;
    ExtractSongName(head, got, out);
    return lstrlen(out);
}

// Returns 0 for a failure as well as for an empty file.
DWORD GetFileLength(HFILE h) {
    LONG pos;
    LONG end;

    pos = _llseek(h, 0L, 1);
    if (pos < 0)
        return 0;
    end = _llseek(h, 0L, 2);
    // The position goes back before the result is tested, so a failed seek to the end restores it
    // too.
    _llseek(h, pos, 0);
    if (end < 0)
        return 0;
    return (DWORD)end;
}

DWORD ReadWholeFile(HFILE h, BYTE HUGE* p, DWORD count) {
    DWORD left;

    left = count;
    // The last piece is left for after the loop: 70000 bytes go as 32768, 32768 and 4464. A short
    // read counts as failure, though p already holds the earlier pieces.
    while (left > FILE_PIECE) {
        if (_lread(h, p, (UINT)FILE_PIECE) != (UINT)FILE_PIECE)
            return 0;
        left -= FILE_PIECE;
        p += FILE_PIECE;
    }
    if (_lread(h, p, (UINT)left) != (UINT)left)
        return 0;
    return count;
}

// Works in pieces like ReadWholeFile. After a failure the pieces already written stay in the file.
DWORD WriteWholeFile(HFILE h, const BYTE HUGE* p, DWORD count) {
    DWORD left;

    left = count;
    while (left > FILE_PIECE) {
        if (_lwrite(h, p, (UINT)FILE_PIECE) != (UINT)FILE_PIECE)
            return 0;
        left -= FILE_PIECE;
        p += FILE_PIECE;
    }
    if (_lwrite(h, p, (UINT)left) != (UINT)left)
        return 0;
    return count;
}

int HasWildcards(LPCSTR name) {
    const BYTE* s;

    for (s = (const BYTE*)name; *s; s++) {
        if (*s == '*' || *s == '?')
            return 1;
        if (IsDBCSPair(s))
            s++;
    }
    return 0;
}

int FileExists(LPCSTR name) {
    OFSTRUCT of;

    /* asked as existence: a file that may not be read still exists */
    return OpenFile(name, &of, OF_EXIST) != HFILE_ERROR;
}

// The limit includes the terminator: a name of 65 bytes is accepted, one of 66 is refused.
int DeleteFileByName(LPCSTR name) {
    char buffer[DELETE_NAME_BUFFER];

    /* A cut name would remove another file. */
    if (lstrlen(name) >= DELETE_NAME_BUFFER)
        return -1;
    lstrcpy(buffer, name);
    return _unlink(buffer);
}

int TruncateFile(HFILE h, DWORD length) {
    LONG pos;
    int result;

    pos = _llseek(h, 0L, 1);
    if (pos < 0)
        return -1;
    result = _chsize(h, (long)length);
    // Restored whether or not the resize worked. After a cut the position may lie beyond the new
    // end.
    _llseek(h, pos, 0);
    return result == 0 ? 0 : -1;
}
