#!/usr/bin/env bash
# Keys typed while the terminal is too small for the program (one column or
# one row under 80 x 24: the notice hides it) do nothing: End, z, z, Alt+F, s, y would edit and save the song
# unseen. After the terminal grows back the song is as it was, on screen
# and on disk.
# Usage: small_terminal.sh path/to/dorvu
set -uo pipefail

dorvu=$(realpath "$1")
test_name=small
source "$(dirname "$0")/../shell/tmux_test.sh"

dir=$work/songs
mkdir -p "$dir"
make_song "$dir/SONG1.SNG" MYSONG 1024
printf 'TABLEHEADER-0123\0' >"$dir/A.TBL"
cp "$dir/SONG1.SNG" "$work/want"
cp "$dir/A.TBL" "$work/want.tbl"
tm new-session -d -s dv -x 100 -y 30 -c "$dir" \
    "env DORVU_DISPLAY=terminal '$dorvu' SONG1.SNG; echo EXIT=\$?; sleep 30"
tm set-option -t dv window-size manual >/dev/null 2>&1 || true
wait_for MYSONG || exit 1
tm resize-window -t dv -x 79 -y 24
wait_for "Dorvu needs a terminal" || exit 1
tm send-keys -t dv End z z
tm send-keys -t dv M-f
tm send-keys -t dv s
sleep 0.5
tm send-keys -t dv y
sleep 0.5
tm resize-window -t dv -x 100 -y 30
wait_for MYSONG || exit 1
sleep 0.5
screen=$(tm capture-pane -p -t dv)
failures=0
if grep -qF MYSONGz <<<"$screen"; then
    echo "FAIL: the keys edited the song unseen"
    failures=$((failures + 1))
fi
if grep -qF "オーバーライト" <<<"$screen"; then
    echo "FAIL: the keys started a save unseen"
    failures=$((failures + 1))
fi
cmp -s "$dir/SONG1.SNG" "$work/want" || { echo "FAIL: the song changed"; failures=$((failures + 1)); }
cmp -s "$dir/A.TBL" "$work/want.tbl" || { echo "FAIL: the table changed"; failures=$((failures + 1)); }
[ "$(ls -A "$dir")" = "$(printf 'A.TBL\nSONG1.SNG')" ] || {
    echo "FAIL: files changed: $(ls -A "$dir")"
    failures=$((failures + 1))
}
# Shown again, the program takes keys as before.
tm send-keys -t dv End z
wait_for MYSONGz || failures=$((failures + 1))
# Too small again with the song changed: SIGTERM asks about the song behind the
# notice, where nobody can answer; a second SIGTERM ends it, saving nothing.
pid=$(pgrep -f "^$dorvu" -P "$(tm display -p -t dv '#{pane_pid}')")
tm resize-window -t dv -x 80 -y 23
wait_for "Dorvu needs a terminal" || failures=$((failures + 1))
kill -TERM "$pid"
sleep 0.5
kill -TERM "$pid"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: SIGTERM not honoured below 80 x 24"
    kill -KILL "$pid"
    failures=$((failures + 1))
fi
cmp -s "$dir/SONG1.SNG" "$work/want" || { echo "FAIL: the song changed at the end"; failures=$((failures + 1)); }
[ "$(ls -A "$dir")" = "$(printf 'A.TBL\nSONG1.SNG')" ] || {
    echo "FAIL: files changed at the end: $(ls -A "$dir")"
    failures=$((failures + 1))
}
[ "$failures" -eq 0 ] && echo "ok: keys below 80 x 24 do nothing, SIGTERM is honoured"
[ "$failures" -eq 0 ]
