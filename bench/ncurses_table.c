/* The baseline of chooser_table_terminal: a plain ncurses program that, on its
   first key, finds the song table among the directory's files, reads it once,
   splits its records into name pairs and draws a framed box with the song
   names that fit. Any second key ends it.

   It is the fastest reasonable way to the same sight: one readdir pass with a
   tail compare for *.TBL, one read of the whole table, the records split into
   pointers into that buffer (no copies), the names drawn as they stand (the
   bench table's names are ASCII) and one refresh. */
#include <curses.h>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#define HEADER 16
#define RECORD 50
#define SONG_FIELD 31
#define BASE_FIELD 11

struct entry {
    const char* song;
    const char* base;
    int songLength;
    int baseLength;
};

static int IsTable(const char* name) {
    size_t n = strlen(name);
    return n > 4 && name[0] != '.' && strcasecmp(name + n - 4, ".TBL") == 0;
}

/* The first *.TBL of the current directory, read whole; NULL when there is none. */
static char* ReadTable(long* length) {
    DIR* d = opendir(".");
    struct dirent* e;
    char* image = NULL;

    if (!d)
        return NULL;
    while ((e = readdir(d)) != NULL) {
        struct stat st;
        int fd;

        if (!IsTable(e->d_name))
            continue;
        fd = openat(dirfd(d), e->d_name, O_RDONLY);
        if (fd < 0)
            continue;
        if (fstat(fd, &st) == 0 && (image = malloc((size_t)st.st_size + 1)) != NULL)
            *length = read(fd, image, (size_t)st.st_size);
        close(fd);
        break;
    }
    closedir(d);
    return image;
}

static void DrawTable(void) {
    long length = 0;
    char* image = ReadTable(&length);
    long count = length > HEADER ? (length - HEADER) / RECORD : 0;
    struct entry* entries = malloc(sizeof(struct entry) * (size_t)(count > 0 ? count : 1));
    WINDOW* box_;
    int rows = LINES - 6;
    int cols = COLS - 2;
    long i;

    for (i = 0; i < count; i++) {
        const char* r = image + HEADER + RECORD * i;
        entries[i].song = r;
        entries[i].songLength = (int)strnlen(r, SONG_FIELD);
        entries[i].base = r + SONG_FIELD;
        entries[i].baseLength = (int)strnlen(r + SONG_FIELD, BASE_FIELD);
    }
    box_ = newwin(rows, cols, 3, 1);
    box(box_, 0, 0);
    for (i = 0; i < count && i < rows - 2; i++)
        mvwaddnstr(box_, (int)i + 1, 2, entries[i].song, entries[i].songLength);
    wrefresh(box_);
    delwin(box_);
    free(entries);
    free(image);
}

int main(void) {
    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    nonl();
    mvaddstr(0, 0, "TABLE");
    refresh();
    getch();
    DrawTable();
    getch();
    endwin();
    return 0;
}
