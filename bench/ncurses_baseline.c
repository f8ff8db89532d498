/* The baseline of the terminal figures: a minimal ncurses program that draws
   one full screen and waits for a key. */
#include <curses.h>
#include <locale.h>

int main(void) {
    int row;
    int col;

    setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    for (row = 0; row < LINES; row++) {
        move(row, 0);
        for (col = 0; col < COLS; col++)
            addch((chtype)('A' + (row + col) % 26));
    }
    refresh();
    getch();
    endwin();
    return 0;
}
