/*
 * io.h - the DOS C library calls on DOS names, as this platform provides them.
 */
#ifndef PLATFORM_IO_H
#define PLATFORM_IO_H

#ifdef __cplusplus
extern "C" {
#endif

/* Removes a file named by a DOS name; 0 on success, -1 on failure. */
int _unlink(const char* path);
/* Changes the size of an open file (a DOS file handle); 0 or -1. */
int _chsize(int handle, long size);

#ifdef __cplusplus
}
#endif

#endif /* PLATFORM_IO_H */
