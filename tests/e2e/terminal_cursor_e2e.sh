#!/usr/bin/env bash
# The shell's cursor comes back where it was, in tmux and in GNU screen (inside tmux), when the
# program ends and when it is stopped, after edits that made the terminal save and restore
# its cursor (a character typed and deleted at the start of a long name): GNU screen keeps one
# saved cursor for those and for its alternate screen.
# Usage: terminal_cursor_e2e.sh path/to/dorvu
set -uo pipefail

dorvu=$(realpath "$1")
test_name=cursor
source "$(dirname "$0")/../shell/tmux_test.sh"
export SCREENDIR=$work/screens
mkdir -m 700 "$SCREENDIR"
failures=0
cleanup_more() { command screen -S "dv$$" -X quit >/dev/null 2>&1 || true; }

cursor_row() { tm display -p -t dv '#{cursor_y}'; }
row_text() { screen | sed -n "$(($1 + 1))p"; }

# Waits until the cursor stands in row $1 and that row starts with text $2.
cursor_in_row() {
    for _ in $(seq 100); do
        [ "$(cursor_row)" = "$1" ] && row_text "$1" | grep -q "^$2" && return 0
        sleep 0.1
    done
    echo "FAIL($kind): the cursor is in row $(cursor_row), not $1 starting with '$2'"
    screen | cat -n | sed 's/^/    | /'
    return 1
}

# Types at the start of the name and takes it back: the terminal shifts the row itself.
edit_name() {
    keys Home
    sleep 0.2
    raw a
    wait_for "aあいうえお" || return 1
    keys Home Delete
    wait_for "║       あいうえお" || return 1
}

in_terminal() {
    kind=$1
    local dir=$work/$kind
    mkdir -p "$dir"
    python3 -c "import sys; open(sys.argv[1],'wb').write(b'H'*25+'あいうえおかきくけこさしすせそ'.encode('cp932')+b'\r\n'+bytes(200))" \
        "$dir/SONG1.SNG"
    printf 'startup_message off\ndefutf8 on\n' >"$work/screenrc"
    local shell="env PS1='\$ ' bash --norc --noprofile -i"
    tm kill-session -t dv 2>/dev/null || true
    if [ "$kind" = screen ]; then
        tm new-session -d -s dv -x 80 -y 25 -c "$dir" \
            "TERM=xterm-256color screen -U -c '$work/screenrc' -S dv$$ $shell"
    else
        tm new-session -d -s dv -x 80 -y 25 -c "$dir" "$shell"
    fi
    wait_for '$' || return 1
    # A command line too short to wrap, whatever the program's path.
    keys "D='$dorvu'; clear; echo one; echo two" Enter
    cursor_in_row 2 '\$' || return 1
    [ "$(row_text 1)" = two ] || { echo "FAIL($kind): the shell's lines are not as typed"; return 1; }
    keys 'DORVU_DISPLAY=terminal "$D" SONG1.SNG; echo EXIT=$?' Enter
    local start=3 # below "one", "two" and the command
    wait_for "あいうえお" || return 1
    edit_name || return 1
    local pid
    pid=$(pgrep -f "^$dorvu SONG1.SNG" | head -1)
    kill -TSTP "$pid"
    wait_for Stopped || return 1
    # The restore ends in a new line; the shell starts its report on a line of its own.
    local stopped
    stopped=$(screen | grep -n Stopped | head -1 | cut -d: -f1)
    [ "$((stopped - 1))" -le "$((start + 2))" ] || {
        echo "FAIL($kind): stopped, the shell went on in row $((stopped - 1)), not below row $start"
        screen | cat -n | sed 's/^/    | /'
        return 1
    }
    wait_for "EXIT=" || return 1
    local prompt
    prompt=$(cursor_row)
    keys "fg" Enter
    wait_for "あいうえお" || return 1
    edit_name || return 1
    keys M-F4
    for _ in $(seq 50); do
        screen | grep -qF "いいえ(N)" && keys n && break
        pgrep -f "^$dorvu SONG1.SNG" >/dev/null || break
        sleep 0.1
    done
    # After "fg" the shell echoed the command: the program started in the row below it.
    cursor_in_row "$((prompt + 2))" '\$' || return 1
    tm kill-session -t dv
    cleanup_more
    echo "ok: $kind"
}

for kind in tmux screen; do
    in_terminal "$kind" || failures=$((failures + 1))
done
[ "$failures" -eq 0 ]
