#!/usr/bin/env bash
# Jot in tmux on the terminal display, used by keys: its clock runs, a note is added in its
# dialog, and the program ends by its menu with code 0.
# Usage: jot_terminal.sh path/to/jot
set -euo pipefail

jot=$(realpath "$1")
export LC_ALL=C.UTF-8
sock="jot-e2e-$$"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true' EXIT

screen() { tm capture-pane -p -t jot; }
wait_for() {
    for _ in $(seq 150); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    echo "FAIL: the screen never showed: $1"
    screen | sed 's/^/    | /'
    exit 1
}

tm new-session -d -s jot -x 80 -y 24 \
    "JOT_DISPLAY=terminal '$jot'; echo \"EXIT=\$?\"; sleep 600"
wait_for "Every 1 s"
wait_for "Clock: 1 s"
tm send-keys -t jot C-n
wait_for "Close"
tm send-keys -t jot -l "Milk"
tm send-keys -t jot Enter
wait_for "Milk"
tm send-keys -t jot Escape
wait_for "Notes: 1"
tm send-keys -t jot M-f
wait_for "Exit"
tm send-keys -t jot x
wait_for "EXIT=0"
echo "jot in the terminal: passed"
