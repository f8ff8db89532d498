/*
 * Host faults on demand: fchmod, fchown, close, pwrite, fsync and flock fail as DORVU_FAULTS says,
 * and open finds a FIFO where a file stood. Linked into the fault tests it stands in for the C
 * library's functions there; built as dorvu_fault_shim it does the same for the real program under
 * LD_PRELOAD.
 *
 * DORVU_FAULTS holds rules separated by ';', each CALL=ERRNO[@PART][+BYTES]:
 *   fchmod=ENOSYS          every fchmod fails with ENOSYS
 *   close=EIO@SONG1.SNG    closing a file open for writing whose path holds "SONG1.SNG"
 *   flock=ENOLCK@/A.TBL    a lock on ".../A.TBL" fails as on a host that keeps no locks
 *   pwrite=ENOSPC@/A.TBL+100   the first 100 bytes written to ".../A.TBL" pass, then the disk
 *                          is full (a write that crosses the mark is cut short there)
 *   pwrite=ENOSPC@/A.TBL+100!  the same, but only the one write after the mark fails
 *   open=FIFO@/A.TBL       a plain file whose path holds "/A.TBL" is swapped for a FIFO just
 *                          before it is opened (as if another process had done so)
 * Without the variable every call goes to the host unchanged.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

struct fault {
    int error;      /* 0: no rule for the call */
    int mark;       /* the rule has a "+BYTES" mark */
    int index;      /* the rule's place in the list */
    int once;       /* "!": only the first write past the mark fails */
    long long pass; /* with a mark: bytes that still pass before the fault */
};

static const struct {
    const char* name;
    int value;
} errors[] = {{"ENOSYS", ENOSYS}, {"EPERM", EPERM},   {"EOPNOTSUPP", EOPNOTSUPP}, {"EIO", EIO},
              {"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"ENOLCK", ENOLCK},         {"FIFO", -1}};

/* Bytes passed so far by each pwrite rule with a "+BYTES" mark, by its place in the list,
   and whether a rule with "!" has failed its one write. */
static long long passed[16];
static int spent[16];

static int error_named(const char* s, size_t n) {
    for (size_t i = 0; i < sizeof errors / sizeof errors[0]; ++i)
        if (strlen(errors[i].name) == n && memcmp(errors[i].name, s, n) == 0)
            return errors[i].value;
    return 0;
}

/* Whether fd names a file whose path holds part (n bytes); for close, only one written to.
   A negative fd stands for the path in `named`. */
static const char* named;

static int path_holds(int fd, const char* part, size_t n, int writers_only) {
    char link[64], path[4096];
    if (fd < 0)
        return n == 0 || (named && memmem(named, strlen(named), part, n) != NULL);
    if (writers_only) {
        int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
            return 0;
    }
    if (n == 0)
        return 1;
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t len = readlink(link, path, sizeof path - 1);
    if (len <= 0)
        return 0;
    path[len] = 0;
    return memmem(path, (size_t)len, part, n) != NULL;
}

/* The rule for this call on fd, if any; with a mark, how much still passes. */
static struct fault find_fault(const char* call, int fd, int writers_only) {
    struct fault f = {0, 0, 0, 0, 0};
    const char* rules = getenv("DORVU_FAULTS");
    if (!rules)
        return f;
    size_t call_len = strlen(call);
    int index = 0;
    for (const char* r = rules; *r; ++index) {
        const char* end = strchr(r, ';');
        if (!end)
            end = r + strlen(r);
        const char* eq = memchr(r, '=', (size_t)(end - r));
        if (eq && (size_t)(eq - r) == call_len && memcmp(r, call, call_len) == 0) {
            const char* at = memchr(eq, '@', (size_t)(end - eq));
            const char* plus = memchr(at ? at : eq, '+', (size_t)(end - (at ? at : eq)));
            const char* name_end = at ? at : plus ? plus : end;
            const char* part = at ? at + 1 : "";
            size_t part_len = at ? (size_t)((plus ? plus : end) - part) : 0;
            int error = error_named(eq + 1, (size_t)(name_end - eq - 1));
            if (error && path_holds(fd, part, part_len, writers_only)) {
                f.error = error;
                if (plus && index < 16) {
                    long long mark = atoll(plus + 1);
                    f.mark = 1;
                    f.index = index;
                    f.pass = mark > passed[index] ? mark - passed[index] : 0;
                    f.once = memchr(plus, '!', (size_t)(end - plus)) != NULL;
                }
                return f;
            }
        }
        r = *end ? end + 1 : end;
    }
    return f;
}

static int fail(int error) {
    errno = error;
    return -1;
}

int fchmod(int fd, mode_t mode) {
    struct fault f = find_fault("fchmod", fd, 0);
    if (f.error)
        return fail(f.error);
    return (int)syscall(SYS_fchmod, fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
    struct fault f = find_fault("fchown", fd, 0);
    if (f.error)
        return fail(f.error);
    return (int)syscall(SYS_fchown, fd, owner, group);
}

int flock(int fd, int operation) {
    struct fault f = find_fault("flock", fd, 0);
    if (f.error)
        return fail(f.error);
    return (int)syscall(SYS_flock, fd, operation);
}

int fsync(int fd) {
    struct fault f = find_fault("fsync", fd, 0);
    if (f.error)
        return fail(f.error);
    return (int)syscall(SYS_fsync, fd);
}

/* The descriptor is closed either way, as the host does when close reports an error. */
int close(int fd) {
    struct fault f = find_fault("close", fd, 1);
    int rc = (int)syscall(SYS_close, fd);
    if (f.error)
        return fail(f.error);
    return rc;
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t offset) {
    struct fault f = find_fault("pwrite", fd, 0);
    if (f.error) {
        if (f.mark && f.once && spent[f.index])
            return (ssize_t)syscall(SYS_pwrite64, fd, buf, n, offset);
        if (!f.mark || f.pass <= 0) {
            if (f.mark)
                spent[f.index] = 1;
            return fail(f.error);
        }
        if ((long long)n > f.pass)
            n = (size_t)f.pass;
        ssize_t w = (ssize_t)syscall(SYS_pwrite64, fd, buf, n, offset);
        if (w > 0)
            passed[f.index] += w;
        return w;
    }
    return (ssize_t)syscall(SYS_pwrite64, fd, buf, n, offset);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
    return pwrite64(fd, buf, n, offset);
}

/* Where the rule says so, a plain file at path (in dir) becomes a FIFO before it is opened. */
static void swap_in_fifo(int dir, const char* path) {
    char full[4096];
    struct stat st;
    if (!getenv("DORVU_FAULTS"))
        return;
    if (path[0] != '/' && dir != AT_FDCWD) {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
        ssize_t len = readlink(link, full, sizeof full - 1);
        if (len <= 0)
            return;
        snprintf(full + len, sizeof full - (size_t)len, "/%s", path);
    } else {
        snprintf(full, sizeof full, "%s", path);
    }
    named = full;
    struct fault f = find_fault("open", -1, 0);
    named = NULL;
    if (f.error == -1 && fstatat(dir, path, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        unlinkat(dir, path, 0) == 0)
        mkfifoat(dir, path, 0644);
}

static mode_t mode_of(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

/* Every open goes through here: the rule may swap the file for a FIFO first. */
static int open_in(int dir, const char* path, int flags, mode_t mode) {
    swap_in_fifo(dir, path);
    return (int)syscall(SYS_openat, dir, path, flags, mode);
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_in(AT_FDCWD, path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_in(dir, path, flags, mode);
}

/* The large-file names are the same calls on this host. */
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int dir, const char* path, int flags, ...) __attribute__((alias("openat")));
