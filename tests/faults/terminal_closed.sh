#!/usr/bin/env bash
# The terminal closed under a running program with a changed song: the
# program ends and no file changes. Once as it comes, once with hangups
# ignored (as under nohup), where only the lost terminal tells it.
# Usage: terminal_closed.sh path/to/dorvu
set -uo pipefail

dorvu=$(realpath "$1")
test_name=hup
source "$(dirname "$0")/../shell/tmux_test.sh"
failures=0

close_under_changed_song() {
    local what=$1 prefix=$2 dir=$work/$1
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG 1024
    printf 'TABLEHEADER-0123\0' >"$dir/A.TBL"
    cp "$dir/SONG1.SNG" "$work/$what.want"
    cp "$dir/A.TBL" "$work/$what.tbl"
    tm new-session -d -s "$what" -x 100 -y 30 -c "$dir" \
        "$prefix env DORVU_DISPLAY=terminal '$dorvu' SONG1.SNG"
    # the program replaces the pane's shell
    local pid shown=""
    pid=$(tm display -p -t "$what" '#{pane_pid}')
    for _ in $(seq 150); do
        tm capture-pane -p -t "$what" 2>/dev/null | grep -qF MYSONG && shown=1 && break
        sleep 0.1
    done
    [ -n "$shown" ] || { echo "FAIL($what): the song never showed"; return 1; }
    tm send-keys -t "$what" End z
    for _ in $(seq 150); do
        tm capture-pane -p -t "$what" 2>/dev/null | grep -qF MYSONGz && break
        sleep 0.1
    done
    tm kill-session -t "$what"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL($what): the program lives on without its terminal"
        kill -KILL "$pid"
        return 1
    fi
    cmp -s "$dir/SONG1.SNG" "$work/$what.want" || { echo "FAIL($what): the song changed"; return 1; }
    cmp -s "$dir/A.TBL" "$work/$what.tbl" || { echo "FAIL($what): the table changed"; return 1; }
    [ "$(ls -A "$dir")" = "$(printf 'A.TBL\nSONG1.SNG')" ] || {
        echo "FAIL($what): files appeared: $(ls -A "$dir")"
        return 1
    }
    echo "ok: $what"
}

close_under_changed_song hangup "exec" || failures=$((failures + 1))
close_under_changed_song nohup "trap '' HUP; exec" || failures=$((failures + 1))
[ "$failures" -eq 0 ]
