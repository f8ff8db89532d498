/*
 * songfile.h - the song file layout and the small file-access routines.
 *
 * A song file holds its name at byte 25, ended by CR LF; everything else in
 * the file is carried unchanged.
 */
#ifndef DORVU_SONGFILE_H
#define DORVU_SONGFILE_H

#include <windows.h>

#define SONG_NAME_OFFSET 25   /* the name starts here */
#define SONG_NAME_MAX 34      /* readers take at most this many bytes */
#define SONG_NAME_BUFFER 35   /* a name and its terminator */
#define SONG_QUICK_LENGTH 115 /* the head the chooser reads; files must be longer */
#define FILE_PIECE 32768L     /* whole files move in pieces of this size */
#define DELETE_NAME_BUFFER 66

/* 1 if s starts a double-byte character: a lead byte and a valid trail byte. */
int IsDBCSPair(const BYTE FAR* s);
/* The first len bytes of s cut to whole characters: a lead byte in the last
   place goes. */
int WholeCharLength(const BYTE FAR* s, int len);
/* The song name of an image, cut at CR, at 34 bytes or at the image's end. */
void ExtractSongName(const BYTE FAR* image, DWORD imageLength, LPSTR out); /* out: 35 bytes */
/* The song name from the head of a file: its length (0..34), or -1. */
int ReadSongNameQuick(LPSTR out, LPCSTR name);
/* The length of an open file; the position stays where it was. */
DWORD GetFileLength(HFILE h);
/* Move count bytes in 32 KB pieces: the count, or 0 on failure (and for 0). */
DWORD ReadWholeFile(HFILE h, BYTE HUGE* p, DWORD count);
DWORD WriteWholeFile(HFILE h, const BYTE HUGE* p, DWORD count);
/* 1 if the name holds '*' or '?', else 0. */
int HasWildcards(LPCSTR name);
/* 1 if the file opens for reading, else 0. */
int FileExists(LPCSTR name);
/* Removes a file: 0 on success, nonzero on failure. */
int DeleteFileByName(LPCSTR name);
/* Cuts or zero-extends an open file; the position is kept. 0, or -1. */
int TruncateFile(HFILE h, DWORD length);

#endif /* DORVU_SONGFILE_H */
