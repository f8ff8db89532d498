/* The baseline of keystroke_latency: a plain ncurses program that draws one
   line and echoes every typed character after it, one refresh per key. ^Q ends
   it. */
#include <curses.h>
#include <locale.h>

int main(void) {
    int ch;

    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    nonl();
    mvaddstr(0, 0, "ECHO ");
    refresh();
    while ((ch = getch()) != ERR && ch != 0x11) {
        addch((chtype)ch);
        refresh();
    }
    endwin();
    return 0;
}
