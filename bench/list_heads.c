/*
 * list_heads: the plain program `dorvu --list DIR` is compared with. Lists the directory's
 * *.SNG files (readdir, the extension compared case-insensitively), sorts the names
 * case-insensitively, reads each song's head (openat, a read one byte longer than the 115-byte
 * head, close: a short read says it is too short) and prints "FILE<TAB>SONG NAME" lines, the
 * name taken from byte 25 to the CR, at most 34 bytes.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#define HEAD 115

static int ByName(const void* a, const void* b) {
    return strcasecmp(*(char* const*)a, *(char* const*)b);
}

int main(int argc, char* argv[]) {
    const char* path = argc > 1 ? argv[1] : ".";
    DIR* d = opendir(path);
    if (!d) {
        perror(path);
        return 2;
    }
    size_t count = 0, room = 1024;
    char** names = malloc(room * sizeof *names);
    struct dirent* e;
    while ((e = readdir(d)) != NULL) {
        size_t n = strlen(e->d_name);
        if (n <= 4 || e->d_name[0] == '.' || strcasecmp(e->d_name + n - 4, ".SNG") != 0)
            continue;
        if (count == room)
            names = realloc(names, (room *= 2) * sizeof *names);
        names[count++] = strdup(e->d_name);
    }
    qsort(names, count, sizeof *names, ByName);
    static char out[1 << 16];
    setvbuf(stdout, out, _IOFBF, sizeof out);
    int dir = dirfd(d);
    for (size_t i = 0; i < count; ++i) {
        char head[HEAD + 1];
        ssize_t got = -1;
        int fd = openat(dir, names[i], O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            got = read(fd, head, sizeof head);
            close(fd);
        }
        size_t len = 0;
        if (got == (ssize_t)sizeof head) {
            const char* cr = memchr(head + 25, '\r', 34);
            len = cr ? (size_t)(cr - (head + 25)) : 34;
        }
        fputs(names[i], stdout);
        putchar('\t');
        fwrite(head + 25, 1, len, stdout);
        putchar('\n');
        free(names[i]);
    }
    free(names);
    closedir(d);
    return fflush(stdout) == 0 ? 0 : 1;
}
