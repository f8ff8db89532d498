#!/usr/bin/env bash
# Jot in tmux on the terminal display, used by keys: its clock runs, a note is added in its
# dialog, and the program ends by its menu with code 0.
# Usage: jot_terminal.sh path/to/jot
set -euo pipefail

jot=$(realpath "$1")
test_name=jot
session=jot
source "$(dirname "$0")/../shell/tmux_test.sh"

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
