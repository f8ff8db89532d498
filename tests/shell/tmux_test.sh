# What the shell tests that run a program in tmux share; sourced after `set -uo pipefail`:
#
#   test_name=boxes; source "$(dirname "$0")/../shell/tmux_test.sh"
#
# gives a tmux server of the test's own (tm), a scratch directory ($work, removed at exit,
# after the script's cleanup_more when it defines one), the screen of session $session ("dv"
# unless set) read and waited for, keys sent to it, and song files.

export LC_ALL=C.UTF-8
session=${session:-dv}
sock="dorvu-$test_name-$$"
work=$(mktemp -d "/tmp/dv$test_name.XXXXXX")

# The server stays up when its last session ends, so a session killed and made again at once
# never races the server's exit ("server exited unexpectedly"); cleanup kills it.
printf 'set -s exit-empty off\n' >"$work/tmux.conf"
tm() { tmux -L "$sock" -f "$work/tmux.conf" "$@"; }
cleanup() {
    if declare -F cleanup_more >/dev/null; then cleanup_more; fi
    tm kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

screen() { tm capture-pane -p -t "$session" 2>/dev/null; }
keys() { tm send-keys -t "$session" "$@"; }
raw() { tm send-keys -t "$session" -l "$1"; }

# Waits until the screen shows a text (a fixed string), up to 15 seconds.
wait_for() {
    for _ in $(seq 150); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    echo "FAIL: the screen never showed: $1"
    screen | sed 's/^/    | /'
    return 1
}

# Waits until the screen no longer shows a text.
wait_gone() {
    for _ in $(seq 150); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    echo "FAIL: the screen still shows: $1"
    screen | sed 's/^/    | /'
    return 1
}

# A song file $1 named $2 (its bytes as given): 25 header bytes, the name, CR LF, then $3 bytes
# (200 unless given) counting 0, 1, ... 255, 0, 1, ...
make_song() {
    python3 -c '
import os, sys
tail = bytes(i % 256 for i in range(int(sys.argv[3])))
open(sys.argv[1], "wb").write(b"H" * 25 + os.fsencode(sys.argv[2]) + b"\r\n" + tail)
' "$1" "$2" "${3:-200}"
}
