#!/usr/bin/env bash
# Every box the program shows is whole on a terminal of the least size it
# takes (80 x 24): its four corners, both sides and its buttons on the
# screen. A box opened on a larger terminal is moved inside the screen,
# whole, when the terminal shrinks to that size.
# Usage: boxes_whole.sh path/to/dorvu
set -uo pipefail

dorvu=$(realpath "$1")
test_name=boxes
source "$(dirname "$0")/../shell/tmux_test.sh"
failures=0
tm new-session -d -s keep -x 80 -y 24 "sleep 86400"

# Succeeds when the screen shows the box captioned $1 whole, with each of the
# further texts inside it: the top row with both corners around the caption,
# a side at both edges of every row and the bottom with both corners, all on
# the screen. The box is the lowest framed one with that caption.
box_whole() {
    screen | python3 -c '
import sys, unicodedata

def cells(text):
    out = []
    for ch in text:
        wide = unicodedata.east_asian_width(ch) in "WF"
        out.append(ch)
        if wide:
            out.append("")
    return out

caption, texts = sys.argv[1], sys.argv[2:]
rows = [cells(line.rstrip("\n")) for line in sys.stdin]
width = 80

def at(r, c):
    return rows[r][c] if 0 <= r < len(rows) and 0 <= c < len(rows[r]) else " "

def row_text(r, left, right):
    return "".join(rows[r][left:right + 1])

found = None
for r, row in enumerate(rows):
    line = "".join(row)
    k = line.find(caption)
    while k >= 0:
        col = len(cells(line[:k]))
        left = max((c for c in range(col) if at(r, c) == "╔"), default=None)
        right = min((c for c in range(col, len(row)) if at(r, c) == "╗"), default=None)
        if left is not None and right is not None:
            found = (r, left, right)
        k = line.find(caption, k + 1)
if not found:
    sys.exit("no framed box captioned " + caption)
top, left, right = found
bottom = next((r for r in range(top + 1, len(rows)) if at(r, left) == "╚"), None)
if bottom is None or at(bottom, right) != "╝":
    sys.exit("the box %s has no bottom corners on the screen" % caption)
for r in range(top + 1, bottom):
    if at(r, left) != "║" or at(r, right) != "║":
        sys.exit("the box %s loses a side on row %d" % (caption, r))
inside = "".join(row_text(r, left, right) for r in range(top, bottom + 1))
for t in texts:
    if t not in inside:
        sys.exit("the box %s does not show %s" % (caption, t))
' "$@"
}

# The check of one box, with the screen shown when it fails.
expect_whole() {
    local what=$1
    shift
    for _ in $(seq 50); do
        box_whole "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "FAIL: $what: $(box_whole "$@" 2>&1)"
    screen | sed 's/^/    | /'
    failures=$((failures + 1))
    return 1
}

dir=$work/songs
mkdir -p "$dir"
make_song "$dir/SONG1.SNG" MYSONG

# Each box: the keys that open it, its caption and what must show in it; Esc
# closes each (No for the questions).
open_box() {
    case $1 in
        open) keys M-f o ;;
        delete) keys M-f d ;;
        saveas) keys M-f a ;;
        about) keys M-h a ;;
        new) keys M-f n ;;
        close) keys End z C-F4 ;;
        help) keys F1 ;;
    esac
}
caption_of() {
    case $1 in
        open) echo "ファイルのオープン" ;;
        delete) echo "ファイルの削除" ;;
        saveas) echo "新規保管" ;;
        about) echo "Dorvuについて" ;;
        new) echo "ファイルの作成" ;;
        close) echo "Dorvuｱﾌﾟﾘｹｰｼｮﾝ" ;;
        help) echo "ヘルプ" ;;
    esac
}
texts_of() {
    case $1 in
        open | delete) printf '%s\n' "取消" "ソングネーム" ;;
        saveas) printf '%s\n' "取消" "RCP" ;;
        about) printf '%s\n' "了解" "Dorvu Ver 1.0" ;;
        new) printf '%s\n' "OK" ;;
        close) printf '%s\n' "はい" "いいえ" "キャンセル" ;;
        help) printf '%s\n' "ヘルプ" ;;
    esac
}
close_box() {
    case $1 in
        close) keys n ;;
        new) keys Enter ;;
        help) keys M-F4 ;;
        *) keys Escape ;;
    esac
}

start() {
    tm kill-session -t dv 2>/dev/null || true
    tm new-session -d -s dv -x "$1" -y "$2" -c "$dir" \
        "env DORVU_DISPLAY=terminal '$dorvu' SONG1.SNG; echo EXIT=\$?; sleep 30"
    tm set-option -t dv window-size manual >/dev/null 2>&1 || true
    wait_for MYSONG
}

boxes=(open delete saveas about new help close) # the close question closes the song

# At the least size, each box as it opens.
start 80 24 || exit 1
for b in "${boxes[@]}"; do
    open_box "$b"
    mapfile -t texts < <(texts_of "$b")
    expect_whole "$b at 80 x 24" "$(caption_of "$b")" "${texts[@]}"
    close_box "$b"
    sleep 0.3
done

# Opened on a larger terminal and then shrunk to the least size: moved
# inside, whole.
start 130 40 || exit 1
tm resize-window -t dv -x 130 -y 40
for b in "${boxes[@]}"; do
    open_box "$b"
    mapfile -t texts < <(texts_of "$b")
    expect_whole "$b at 130 x 40" "$(caption_of "$b")" "${texts[@]}"
    tm resize-window -t dv -x 80 -y 24
    expect_whole "$b shrunk to 80 x 24" "$(caption_of "$b")" "${texts[@]}"
    close_box "$b"
    sleep 0.3
    tm resize-window -t dv -x 130 -y 40
    sleep 0.3
done

# Under the least size the notice shows; back at it, the box is whole again.
start 80 24 || exit 1
open_box saveas
mapfile -t texts < <(texts_of saveas)
expect_whole "saveas before the notice" "$(caption_of saveas)" "${texts[@]}"
tm resize-window -t dv -x 79 -y 24
wait_for "of at least 80 x 24." || failures=$((failures + 1))
tm resize-window -t dv -x 80 -y 24
expect_whole "saveas after the notice" "$(caption_of saveas)" "${texts[@]}"
wait_gone "of at least 80 x 24." || failures=$((failures + 1))

[ "$failures" -eq 0 ] && echo "ok: every box whole at 80 x 24, also after a shrink"
[ "$failures" -eq 0 ]
