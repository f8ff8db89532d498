#!/usr/bin/env bash
# The program in its window under Xvfb: when the X server goes away it ends
# (as when its terminal hangs up: a changed song is not saved, no file
# changes) instead of spinning for good; SIGTERM ends it, also while it waits
# for a table another process holds locked. Ended from its window, it exits
# 0 and says nothing (the sanitizer build: no report either).
# Usage: display_lost.sh path/to/dorvu   (skipped without Xvfb, xdotool or SDL)
set -uo pipefail

dorvu=$(realpath "$1")
export LC_ALL=C.UTF-8
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v flock >/dev/null || {
    echo "skipped: Xvfb, xdotool or flock missing"
    exit 77
}
work=$(mktemp -d /tmp/dvx.XXXXXX)
xpid=""
pids=()
cleanup() {
    for p in "${pids[@]}" $xpid; do kill -KILL "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_x() {
    exec 5>"$work/displayno"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    for _ in $(seq 100); do
        [ -s "$work/displayno" ] && break
        sleep 0.1
    done
    exec 5>&-
    export DISPLAY=":$(cat "$work/displayno")"
    [ -s "$work/displayno" ]
}

song() {
    python3 -c "import sys; open(sys.argv[1],'wb').write(b'H'*25+b'MYSONG\r\n'+bytes(range(256))*4)" "$1"
}

# Starts the program in $1 on the song; sets pid and win.
start_dorvu() {
    (cd "$1" && exec env DORVU_DISPLAY=graphical "$dorvu" SONG1.SNG >"$work/out" 2>"$work/err") &
    pid=$!
    pids+=("$pid")
    win=""
    for _ in $(seq 100); do
        win=$(xdotool search --name 'Dorvu' 2>/dev/null | head -1)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "FAIL: no window"; cat "$work/err"; return 1; }
    sleep 0.5
    xdotool windowfocus --sync "$win" 2>/dev/null || true
}

# Waits up to $2 tenths of a second for process $1 to end.
ended_within() {
    for _ in $(seq "$2"); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$1" 2>/dev/null
}

failures=0
fail() {
    echo "FAIL($1): $2"
    failures=$((failures + 1))
}

start_x || { echo "skipped: Xvfb did not start"; exit 77; }
# A build without the graphical display cannot take part.
env DORVU_DISPLAY=graphical "$dorvu" </dev/null >/dev/null 2>"$work/probe" &
probe=$!
sleep 1
if ! kill -0 "$probe" 2>/dev/null; then
    echo "skipped: $(cat "$work/probe")"
    exit 77
fi
kill -TERM "$probe" 2>/dev/null
wait "$probe" 2>/dev/null

# 1. The X server ends under a changed song.
dir=$work/lost
mkdir -p "$dir"
song "$dir/SONG1.SNG"
printf 'TABLEHEADER-0123\0' >"$dir/A.TBL"
cp "$dir/SONG1.SNG" "$work/want"
cp "$dir/A.TBL" "$work/want.tbl"
if start_dorvu "$dir"; then
    xdotool key --window "$win" End z z 2>/dev/null
    sleep 0.5
    kill -TERM "$xpid"
    wait "$xpid" 2>/dev/null
    xpid=""
    if ended_within "$pid" 100; then
        grep -q "connection to the display was lost" "$work/err" ||
            fail lost "no message: $(cat "$work/err")"
    else
        fail lost "the program lives on without its display"
        kill -KILL "$pid"
    fi
    cmp -s "$dir/SONG1.SNG" "$work/want" || fail lost "the song changed"
    cmp -s "$dir/A.TBL" "$work/want.tbl" || fail lost "the table changed"
    [ "$(ls -A "$dir")" = "$(printf 'A.TBL\nSONG1.SNG')" ] || fail lost "files: $(ls -A "$dir")"
else
    failures=$((failures + 1))
fi

# 2. SIGTERM while a save waits for a table that another process holds.
start_x || { echo "FAIL: Xvfb did not start again"; exit 1; }
dir=$work/locked
mkdir -p "$dir"
song "$dir/SONG1.SNG"
printf 'TABLEHEADER-0123\0' >"$dir/A.TBL"
cp "$dir/A.TBL" "$work/want.tbl"
# one process that holds the lock until it is killed
(exec 6<>"$dir/A.TBL" && flock -x 6 && exec sleep 60) </dev/null >/dev/null 2>&1 &
pids+=("$!")
if start_dorvu "$dir"; then
    xdotool key --window "$win" alt+f 2>/dev/null
    sleep 0.3
    xdotool key --window "$win" a 2>/dev/null
    sleep 0.5
    xdotool type --window "$win" NEW 2>/dev/null
    xdotool key --window "$win" Return 2>/dev/null
    # The lock is waited for up to 10 s; the request to end cuts that short.
    sleep 1.5
    kill -TERM "$pid"
    if ended_within "$pid" 70; then
        cmp -s "$dir/A.TBL" "$work/want.tbl" || fail locked "the table changed"
        [ -f "$dir/NEW.SNG" ] || fail locked "the song was not saved"
    else
        fail locked "SIGTERM not honoured while the table was locked"
        kill -KILL "$pid"
    fi
    [ "$(ls -A "$dir" | grep -c '\.tmp$')" -eq 0 ] || fail locked "temporaries left: $(ls -A "$dir")"
else
    failures=$((failures + 1))
fi

# 3. Alt+F4 on an unchanged song: a clean end.
dir=$work/clean
mkdir -p "$dir"
song "$dir/SONG1.SNG"
if start_dorvu "$dir"; then
    xdotool key --window "$win" alt+F4 2>/dev/null
    if ended_within "$pid" 150; then
        wait "$pid"
        status=$?
        [ "$status" -eq 0 ] || fail clean "exit status $status: $(head -c 2000 "$work/err")"
        [ ! -s "$work/err" ] || fail clean "said: $(head -c 2000 "$work/err")"
    else
        fail clean "Alt+F4 did not end the program"
        kill -KILL "$pid"
    fi
else
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "ok: a lost display and SIGTERM end the program, files untouched"
[ "$failures" -eq 0 ]
