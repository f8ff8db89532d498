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
/* Adds or removes a record. Only a plain file that stands in the directory
   and has a table's shape is written; failures leave the table as it was.
   A file has at most one record: adding one for a base name the table holds
   already renames and redates that record. Both tell what became of the
   table. */
#define TABLE_ENTERED 0   /* the table holds the change */
#define TABLE_UNCHANGED 1 /* no table or no record, or a failure of its own */
#define TABLE_BUSY 2      /* another process held the table all the while */
int AppendTableRecord(LPCSTR tablePath, LPCSTR songName, LPCSTR baseName);
int RemoveTableRecord(LPCSTR tablePath, LPCSTR baseName);

#endif /* DORVU_SONGTABLE_H */
