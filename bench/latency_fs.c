/*
 * latency_fs: a read-only passthrough file system (libfuse3) that answers every request
 * 0.5 ms late, as a network share does. Multithreaded, so requests in flight overlap as they
 * would on a share; the kernel's caches keep their usual times (libfuse's 1 s).
 *
 *     latency_fs BACKING_DIR MOUNTPOINT [fuse options]   (fusermount3 -u MOUNTPOINT ends it)
 */
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <fuse.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* Paths are looked up relative to this descriptor, so a relative BACKING_DIR keeps working after
   libfuse changes the working directory to "/". */
static int backing = -1; /* the backing directory, opened before the mount */

static void Late(void) {
    struct timespec t = {0, 500 * 1000};
    /* When a signal interrupts the sleep, nanosleep stores the time left in t, so the next round
       sleeps only the rest and the total stays at 0.5 ms. No lock is held, so requests on other
       threads sleep at the same time. */
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

/* "/a/b" -> "a/b" under the backing directory; "/" -> "." */
static const char* Rel(const char* path) {
    /* The leading slash must go: openat and fstatat ignore the directory descriptor for an
       absolute path and would look in the host's root. */
    return path[1] ? path + 1 : ".";
}

static int FsGetattr(const char* path, struct stat* st, struct fuse_file_info* fi) {
    Late();
    /* fi is null when the request comes without an open file; otherwise fh holds the descriptor
       that FsOpen stored. */
    if (fi)
        return fstat((int)fi->fh, st) == 0 ? 0 : -errno;
    return fstatat(backing, Rel(path), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

static int FsOpendir(const char* path, struct fuse_file_info* fi) {
    Late();
    int fd = openat(backing, Rel(path), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -errno;
    /* On success the stream owns fd and closedir closes both; on failure fd is still open and has
       to be closed here. */
    DIR* d = fdopendir(fd);
    if (!d) {
        close(fd);
        return -errno;
    }
    fi->fh = (uint64_t)(uintptr_t)d;
    return 0;
}

static int FsReaddir(const char* path, void* buf, fuse_fill_dir_t fill, off_t offset,
                     struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
    (void)path;
    (void)flags;
    Late();
    DIR* d = (DIR*)(uintptr_t)fi->fh;
    /* A nonzero offset is a telldir position that an earlier call passed to fill. */
    if (offset == 0)
        rewinddir(d);
    else
        seekdir(d, offset);
    struct dirent* e;
    while ((e = readdir(d)) != NULL) {
        struct stat st;
        memset(&st, 0, sizeof st);
        st.st_ino = e->d_ino;
        st.st_mode = (mode_t)(DTTOIF(e->d_type));
        /* telldir runs after readdir, so the position means "continue behind this entry". fill
           returns nonzero when the buffer is full; the refused entry is read again by the next
           call, which starts from the last accepted position. */
        if (fill(buf, e->d_name, &st, telldir(d), 0))
            break;
    }
    return 0;
}

static int FsReleasedir(const char* path, struct fuse_file_info* fi) {
    (void)path;
    Late();
    closedir((DIR*)(uintptr_t)fi->fh);
    return 0;
}

static int FsOpen(const char* path, struct fuse_file_info* fi) {
    Late();
    if ((fi->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    /* O_RDONLY | O_TRUNC passes the access check above, yet could empty the backing file, so the
       flags that create or truncate are removed. */
    int fd = openat(backing, Rel(path), fi->flags & ~(O_CREAT | O_EXCL | O_TRUNC));
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int FsRead(const char* path, char* buf, size_t size, off_t offset,
                  struct fuse_file_info* fi) {
    (void)path;
    Late();
    /* pread takes its own offset and leaves the file position alone, so overlapping reads on one
       descriptor do not disturb each other. */
    ssize_t n = pread((int)fi->fh, buf, size, offset);
    return n < 0 ? -errno : (int)n;
}

/* The kernel may send several flushes for one open, one per closed duplicate, so the descriptor
   stays open here and FsRelease closes it. */
static int FsFlush(const char* path, struct fuse_file_info* fi) {
    (void)path;
    (void)fi;
    Late();
    return 0;
}

static int FsRelease(const char* path, struct fuse_file_info* fi) {
    (void)path;
    Late();
    close((int)fi->fh);
    return 0;
}

static int FsStatfs(const char* path, struct statvfs* st) {
    (void)path;
    Late();
    return fstatvfs(backing, st) == 0 ? 0 : -errno;
}

static const struct fuse_operations kOps = {
    .getattr = FsGetattr,
    .opendir = FsOpendir,
    .readdir = FsReaddir,
    .releasedir = FsReleasedir,
    .open = FsOpen,
    .read = FsRead,
    .flush = FsFlush,
    .release = FsRelease,
    .statfs = FsStatfs,
};

int main(int argc, char* argv[]) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s BACKING_DIR MOUNTPOINT [fuse options]\n", argv[0]);
        return 2;
    }
    backing = open(argv[1], O_RDONLY | O_DIRECTORY);
    if (backing < 0) {
        perror(argv[1]);
        return 1;
    }
    /* fuse_main sees: program, mountpoint, its options */
    argv[1] = argv[0];
    /* With "latency_fs /data /mnt -f", argc is 4 and fuse_main gets 3 arguments: "latency_fs /mnt
       -f". */
    return fuse_main(argc - 1, argv + 1, &kOps, NULL);
}
