#!/usr/bin/env bash
# Installs a build into a scratch root and opens songs as a desktop does: the file types are
# known by their names (either case), the desktop entry is their application, and its Exec
# line, given a song's host path as a file manager gives it, opens that song.
# Usage: desktop_open.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
test_name=desktop
source "$(dirname "$0")/../shell/tmux_test.sh"
root="$work/root"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$root/usr" >/dev/null
share="$root/usr/share"
# The scratch root's data only, as a desktop session looks it up (gio behind xdg-mime).
desk=(env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/share"
      XDG_CONFIG_HOME="$work/home/config" XDG_DATA_DIRS="$share" XDG_CURRENT_DESKTOP=GNOME)
# Both tools refuse a file they cannot read and warn about one they doubt.
out=$("${desk[@]}" update-mime-database "$share/mime" 2>&1) || fail "update-mime-database: $out"
[ -z "$out" ] || fail "update-mime-database: $out"
out=$("${desk[@]}" update-desktop-database "$share/applications" 2>&1) ||
    fail "update-desktop-database: $out"
[ -z "$out" ] || fail "update-desktop-database: $out"
mkdir -p "$work/home" "$work/songs/Tokyo-2026"
python3 - "$work/songs/Tokyo-2026" <<'PY'
import sys
d = sys.argv[1]
song = bytes(range(0x80, 0x99)) + "デスクトップ".encode("cp932") + b"\r\n" + bytes(200)
for name in ("DESK.SNG", "desk2.sng"):
    open(f"{d}/{name}", "wb").write(song)
# The table names DESK.SNG otherwise than its head does, so that the chooser shows which it read.
record = bytearray(50)
name = "テーブルの曲".encode("cp932")
record[: len(name)] = name
record[31:35] = b"DESK"
record[42:48] = b"\x5A\x5A\x01\x01\x0F\x0F"
for name in ("SONGS.TBL", "other.tbl"):
    open(f"{d}/{name}", "wb").write(b"TBLHEADER" + bytes(range(1, 8)) + bytes(record) + b"\0")
PY
while read -r name type; do
    got=$("${desk[@]}" xdg-mime query filetype "$work/songs/Tokyo-2026/$name" 2>&1) || true
    [ "$got" = "$type" ] || fail "$name is $got, not $type"
done <<'CASES'
DESK.SNG application/x-dorvu-song
desk2.sng application/x-dorvu-song
SONGS.TBL application/x-dorvu-table
other.tbl application/x-dorvu-table
CASES
for type in application/x-dorvu-song application/x-dorvu-table; do
    got=$("${desk[@]}" xdg-mime query default "$type" 2>&1) || true
    [ "$got" = dorvu.desktop ] || fail "the application of $type is '$got', not dorvu.desktop"
done
for type in song table; do
    [ -s "$share/icons/hicolor/32x32/mimetypes/application-x-dorvu-$type.png" ] ||
        fail "no icon for the $type type"
done

# The Exec line as a launcher reads it (quoted as a shell quotes), %f a file's host path; the
# program runs in tmux on the terminal display, and the screen must show the text.
open_with_exec() {
    local file=$1 text=$2 argv command shown=""
    mapfile -t argv < <(python3 - "$share/applications/dorvu.desktop" "$file" <<'PY'
import shlex, sys
for line in open(sys.argv[1], encoding="utf-8"):
    if line.startswith("Exec="):
        for arg in shlex.split(line[5:].strip()):
            print(sys.argv[2] if arg == "%f" else arg)
PY
    )
    [ "${argv[0]}" = "$root/usr/bin/dorvu" ] || fail "Exec starts ${argv[0]}, not the installed program"
    command=$(printf '%q ' "${argv[@]}")
    tm kill-session -t dv 2>/dev/null || true
    tm new-session -d -s dv -x 100 -y 30 -c "$work/home" \
        "env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 DORVU_DISPLAY=terminal $command; echo EXIT=\$?; sleep 60"
    for _ in $(seq 150); do
        shown=$(tm capture-pane -p -t dv)
        grep -qF -- "$text" <<<"$shown" && break
        sleep 0.1
    done
    if ! grep -qF -- "$text" <<<"$shown"; then
        fail "$file: the screen never showed $text"
        sed 's/^/    | /' <<<"$shown"
    fi
}

# A song opens as its document, titled with its DOS path (a directory name longer than 8.3 kept).
open_with_exec "$work/songs/Tokyo-2026/DESK.SNG" "デスクトップ"
grep -qF '\SONGS\TOKYO-2026\DESK.SNG' <<<"$(tm capture-pane -p -t dv)" ||
    fail "the document is not titled with the song's path"
# A table is never opened as a song: the chooser shows its directory's songs as it lists them.
open_with_exec "$work/songs/Tokyo-2026/SONGS.TBL" "テーブルの曲"
grep -qF "ファイルのオープン" <<<"$(tm capture-pane -p -t dv)" || fail "the table opened no chooser"

[ "$failures" -eq 0 ] || exit 1
echo "desktop_open: the types, the association and the Exec line open songs and tables"
