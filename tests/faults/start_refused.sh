#!/usr/bin/env bash
# Starts that must be refused with a message, not run where nobody asked:
# without a terminal and without a display the program says so and ends
# (instead of spinning on the headless display); in a working directory
# that no DOS path names it says so and ends (instead of taking the root as
# its current directory). No file changes in either case.
# Usage: start_refused.sh path/to/dorvu
set -uo pipefail

dorvu=$(realpath "$1")
export LC_ALL=C.UTF-8
work=$(mktemp -d /tmp/dvstart.XXXXXX)
failures=0
trap 'rm -rf "$work"' EXIT

song() {
    python3 -c "import sys; open(sys.argv[1],'wb').write(b'H'*25+b'MYSONG\r\n'+bytes(range(256)))" "$1"
}

# Runs the program in $1 with the environment given after it; stdin and
# stdout are no terminal. Sets rc and err.
run_in() {
    local dir=$1
    shift
    (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u DORVU_DISPLAY "$@" \
        timeout 20 "$dorvu" SONG1.SNG </dev/null >"$work/out" 2>"$work/err")
    rc=$?
    err=$(cat "$work/err")
}

expect_refused() {
    local what=$1 dir=$2 word=$3
    shift 3
    song "$dir/SONG1.SNG"
    cp "$dir/SONG1.SNG" "$work/want"
    local before
    before=$(ls -A "$dir")
    run_in "$dir" "$@"
    if [ "$rc" -ne 1 ]; then
        echo "FAIL($what): exit $rc, not 1 (124: it never ended)"
        return 1
    fi
    grep -q "$word" <<<"$err" || { echo "FAIL($what): no message on stderr: '$err'"; return 1; }
    [ ! -s "$work/out" ] || { echo "FAIL($what): wrote to standard output"; return 1; }
    cmp -s "$dir/SONG1.SNG" "$work/want" || { echo "FAIL($what): the song changed"; return 1; }
    [ "$(ls -A "$dir")" = "$before" ] || { echo "FAIL($what): files changed: $(ls -A "$dir")"; return 1; }
    echo "ok: $what: $err"
}

mkdir -p "$work/plain"
expect_refused "no terminal, no display" "$work/plain" "no terminal" || failures=$((failures + 1))

# A display the build does not have is refused with the names it has, not replaced by another.
expect_refused "an unknown display asked for" "$work/plain" \
    "names no display of this build (it has .*headless)" \
    DORVU_DISPLAY=window || failures=$((failures + 1))

emoji="$work/songs-$(printf '\xf0\x9f\x8e\xb5')"
mkdir -p "$emoji"
expect_refused "working directory with an emoji" "$emoji" "DOS name" DORVU_DISPLAY=headless ||
    failures=$((failures + 1))

# A blank and a device name are no parts of a DOS name.
for name in "my songs" "con.dir"; do
    mkdir -p "$work/$name"
    expect_refused "working directory '$name'" "$work/$name" "DOS name" DORVU_DISPLAY=headless ||
        failures=$((failures + 1))
done

long="$work"
while [ ${#long} -le 140 ]; do long="$long/directory"; done
mkdir -p "$long"
expect_refused "working directory over 127 bytes" "$long" "DOS name" DORVU_DISPLAY=headless ||
    failures=$((failures + 1))

# Asked for, the headless display runs and waits for input without using the
# processor; a signal ends it.
(cd "$work/plain" && DORVU_DISPLAY=headless exec "$dorvu" SONG1.SNG </dev/null >/dev/null 2>&1) &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL(headless): ended by itself"
    failures=$((failures + 1))
else
    # utime + stime in clock ticks: a spinning program uses about 2 s of 2 s
    ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    hz=$(getconf CLK_TCK)
    if [ "$ticks" -gt "$hz" ]; then
        echo "FAIL(headless): $ticks ticks of CPU in 2 s of waiting"
        failures=$((failures + 1))
    else
        echo "ok: headless waits ($ticks ticks)"
    fi
    kill -TERM "$pid"
fi
wait "$pid" 2>/dev/null
[ "$failures" -eq 0 ]
