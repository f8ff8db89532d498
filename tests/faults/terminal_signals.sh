#!/usr/bin/env bash
# Signals that end or stop the program, sent to it while it runs from a shell in tmux: the
# terminal is put back each time (main screen, no mouse reporting), a stopped program that
# goes on draws its screen again, and one ended by a signal with work lost says so in its
# exit status (128 + the signal).
# Usage: terminal_signals.sh path/to/dorvu
set -uo pipefail

dorvu=$(realpath "$1")
test_name=signals
source "$(dirname "$0")/../shell/tmux_test.sh"
failures=0

# Waits until the pane shows the text; false after 15 s.
shows() {
    for _ in $(seq 150); do
        tm capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    return 1
}

# What the pane's terminal has turned on: "alternate-screen mouse-any mouse-sgr".
modes() { tm display -p -t "$1" '#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}'; }

# Starts the program from an interactive shell in a new pane; prints the program's pid.
start() {
    local name=$1 dir=$work/$1
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG 1024
    cp "$dir/SONG1.SNG" "$work/$name.want"
    tm new-session -d -s "$name" -x 100 -y 30 -c "$dir" "bash --norc --noprofile -i"
    tm send-keys -t "$name" "DORVU_DISPLAY=terminal '$dorvu' SONG1.SNG; echo status=\$?" Enter
    shows "$name" MYSONG || return 1
    pgrep -P "$(tm display -p -t "$name" '#{pane_pid}')"
}

ended_by() {
    local sig=$1 name=end-$1 pid
    pid=$(start "$name") || { echo "FAIL($name): the song never showed"; return 1; }
    kill -"$sig" "$pid"
    local want=$((128 + $(kill -l "$sig")))
    shows "$name" "status=$want" || { echo "FAIL($name): no status $want"; return 1; }
    [ "$(modes "$name")" = "0 0 0" ] || {
        echo "FAIL($name): the terminal stays set up: $(modes "$name")"
        return 1
    }
    echo "ok: $name"
}

stopped_and_going_on() {
    local name=stop pid
    pid=$(start "$name") || { echo "FAIL($name): the song never showed"; return 1; }
    kill -TSTP "$pid"
    shows "$name" Stopped || { echo "FAIL($name): the program did not stop"; return 1; }
    [ "$(modes "$name")" = "0 0 0" ] || {
        echo "FAIL($name): stopped, the terminal stays set up: $(modes "$name")"
        return 1
    }
    tm send-keys -t "$name" C-l "fg" Enter
    shows "$name" MYSONG || { echo "FAIL($name): after fg the screen stays blank"; return 1; }
    [ "$(modes "$name")" = "1 1 1" ] || {
        echo "FAIL($name): after fg the terminal is not set up: $(modes "$name")"
        return 1
    }
    kill -TERM "$pid"
    for _ in $(seq 150); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    tm send-keys -t "$name" "echo after=\$?" Enter
    shows "$name" "after=0" || { echo "FAIL($name): SIGTERM did not end it cleanly"; return 1; }
    echo "ok: $name"
}

# Two SIGTERMs: the first asks about the changed song, the second ends the program unsaved.
two_terms() {
    local name=two-terms pid
    pid=$(start "$name") || { echo "FAIL($name): the song never showed"; return 1; }
    tm send-keys -t "$name" End z
    shows "$name" MYSONGz || { echo "FAIL($name): the change never showed"; return 1; }
    kill -TERM "$pid"
    shows "$name" "はい" || { echo "FAIL($name): no question"; return 1; }
    kill -TERM "$pid"
    shows "$name" "status=143" || { echo "FAIL($name): no status 143"; return 1; }
    cmp -s "$work/$name/SONG1.SNG" "$work/$name.want" || { echo "FAIL($name): the song changed"; return 1; }
    echo "ok: $name"
}

for sig in USR1 ALRM XCPU; do
    ended_by "$sig" || failures=$((failures + 1))
done
stopped_and_going_on || failures=$((failures + 1))
two_terms || failures=$((failures + 1))
[ "$failures" -eq 0 ]
