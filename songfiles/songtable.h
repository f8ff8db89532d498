/*
 * songtable.h - the song table of a directory (*.TBL).
 *
 * A table is a 16-byte header, 50-byte records and one zero byte; it stays
 * below 64 KB. Record: song name (31 bytes), file base name (11 bytes), the
 * date (year, year, month, month, day, day), a zero byte and a spare byte.
 */
#ifndef DORVU_SONGTABLE_H
#define DORVU_SONGTABLE_H

#include <windows.h>

#define TABLE_HEADER_SIZE 16
#define TABLE_RECORD_SIZE 50
#define TABLE_LIMIT 65536L /* a table's length stays below this */
#define TREC_SONGNAME 0
#define TREC_SONGNAME_SIZE 31 /* at most 30 bytes of text and a zero */
#define TREC_BASENAME 31
#define TREC_BASENAME_SIZE 11 /* at most 10 bytes of text and a zero */
#define TREC_DATE 42
#define TREC_ZERO 48
#define TABLE_LISTBOX_ID 3245
#define TABLE_NAME_BUFFER 128
#define TABLE_FILENAME_BUFFER 32 /* a base name and ".SNG" */

/* One record of ReadTableEntries: the song file's name (base name + ".SNG",
   or empty when the record's base name could lead outside the table's
   directory) and the song name. Return FALSE to stop the listing. */
typedef BOOL(CALLBACK* TABLEENTRYPROC)(LPCSTR fileName, LPCSTR songName, LPVOID context);

/* Splits path into its directory (with its trailing separator, or empty) and
   its base name, which is cut at its first dot inside path. */
LPSTR SplitDirAndBase(LPSTR path, LPSTR directory); /* directory: 128 bytes */
/* The first *.TBL of directory in name order, without the directory. */
BOOL FindSongTable(HWND parent, LPCSTR directory, LPSTR tableName); /* tableName: 128 bytes */
/* Hands each record to proc in order; the number handed on, or -1 if the
   table cannot be opened or read. */
int ReadTableEntries(LPCSTR tableName, TABLEENTRYPROC proc, LPVOID context);
/* Adds, renames or removes a record. Only a plain file that stands in the
   directory and has a table's shape is written; failures leave the table as
   it was. A file has at most one record: adding one for a base name the
   table holds already renames and redates that record, renaming touches only
   a record the table holds, and removing takes every record of the file.
   All three tell what became of the table. */
#define TABLE_ENTERED 0      /* the table holds the change */
#define TABLE_UNCHANGED 1    /* nothing to change: no table, no record, or a name no record holds */
#define TABLE_BUSY 2         /* another process held the table all the while */
#define TABLE_FULL 3         /* one more record would take the table to 64 KB */
#define TABLE_DAMAGED 4      /* the file has not a table's shape */
#define TABLE_NO_LOCK 5      /* the table could not be locked at all (not another holder) */
#define TABLE_REFUSED 6      /* the table may not be written: read-only, a link, no plain file */
#define TABLE_UNREADABLE 7   /* the table could not be read */
#define TABLE_DISK_FULL 8    /* the new table did not fit on the disk */
#define TABLE_WRITE_FAILED 9 /* writing or replacing the table failed */
#define TABLE_GIVEN_UP 10    /* the wait for the lock was given up: the session is ending */
int AppendTableRecord(LPCSTR tablePath, LPCSTR songName, LPCSTR baseName);
int RenameTableRecord(LPCSTR tablePath, LPCSTR songName, LPCSTR baseName);
int RemoveTableRecord(LPCSTR tablePath, LPCSTR baseName);

/* The shape of a table: a header, whole records whose two texts end inside
   their fields, one zero byte, below 64 KB. TableShape looks at an image
   (*record is the 0-based record at fault); TableShapeOfLength only at its
   length. */
#define TSHAPE_WHOLE 0
#define TSHAPE_SHORT 1     /* less than a header and its end byte */
#define TSHAPE_TOO_LONG 2  /* 64 KB or more */
#define TSHAPE_NO_END 3    /* no byte after the last whole record */
#define TSHAPE_LOOSE 4     /* more than one byte after the last whole record */
#define TSHAPE_BAD_END 5   /* the byte after the last record is not zero */
#define TSHAPE_OPEN_SONG 6 /* a record's song name fills its field */
#define TSHAPE_OPEN_FILE 7 /* a record's file name fills its field */
int TableShapeOfLength(DWORD length);
int TableShape(const BYTE FAR* image, DWORD length, UINT FAR* record);

/* Many changes at once, as one update: the table locked (HFILE_ERROR, with
   *result telling why not), its image read whole into a new moveable block
   with extra zero bytes after it (0, with *result), records read out and
   filled in, and the new image put in the table's place while the lock is
   held; the caller closes the handle. */
HFILE LockSongTable(LPCSTR tablePath, int FAR* result);
HGLOBAL ReadSongTable(HFILE h, UINT extra, UINT FAR* length, int FAR* result);
int ReplaceSongTable(LPCSTR tablePath, const BYTE FAR* image, UINT length);
/* The names of record k as ReadTableEntries hands them on (fileName: 32
   bytes, songName: 32 bytes). */
void GetTableRecord(const BYTE FAR* image, UINT k, LPSTR fileName, LPSTR songName);
/* Fills a record with a song name (cut to its field on a whole character),
   the base name (when given) and today's date. */
void FillTableRecord(BYTE FAR* record, LPCSTR songName, LPCSTR baseName);

#endif /* DORVU_SONGTABLE_H */
