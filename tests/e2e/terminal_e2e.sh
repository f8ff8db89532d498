#!/usr/bin/env bash
# Runs the real program in tmux at a fixed size and drives it like a user:
# keys (and mouse reports) in, the screen and the files' bytes checked.
# Usage: terminal_e2e.sh path/to/dorvu
set -euo pipefail

dorvu=$(realpath "$1")
test_name=e2e
source "$(dirname "$0")/../shell/tmux_test.sh"
failures=0

# A session that outlives the tests' sessions keeps the server from exiting
# between them.
tm new-session -d -s keep -x 80 -y 24 "sleep 86400"

# Starts the program in a fresh session of 100 x 30 in directory $1.
start() {
    local dir=$1
    shift
    tm kill-session -t dv 2>/dev/null || true
    tm new-session -d -s dv -x 100 -y 30 -c "$dir" \
        "${env_prefix:-} DORVU_DISPLAY=terminal '$dorvu' $*; echo \"EXIT=\$?\"; sleep 600"
}

expect_bytes() {
    local file=$1 want=$2
    if ! cmp -s "$file" "$want"; then
        echo "FAIL: $file does not hold the expected bytes"
        cmp "$file" "$want" || true
        return 1
    fi
}

run() {
    local name=$1
    echo "--- $name"
    if ! "$name"; then
        failures=$((failures + 1))
        echo "--- $name FAILED"
    fi
}

# Open a song from the command line, change its name, save it answering the
# overwrite question, exit: all by keys.
test_edit_and_save_by_keys() {
    local dir=$work/keys
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    python3 -c "
import sys
d = open('$dir/SONG1.SNG', 'rb').read()
open('$dir/want', 'wb').write(d[:25] + b'MYSONGab\r\n' + d[35:])"
    start "$dir" SONG1.SNG
    wait_for "SONG1.SNG" || return 1
    wait_for "MYSONG" || return 1
    keys End a b
    wait_for "MYSONGab" || return 1
    keys M-f
    wait_for "保管(S)" || return 1
    keys s
    wait_for "オーバーライトしてよろしいですか" || return 1
    keys y
    wait_gone "オーバーライトしてよろしいですか" || return 1
    keys M-f
    wait_for "終了(X)" || return 1
    keys x
    wait_for "EXIT=0" || return 1
    expect_bytes "$dir/SONG1.SNG" "$dir/want"
}

# Open a second song through the chooser by its song name, then delete a
# catalogued song: its file goes and so does its record in the table.
test_open_by_song_name_and_delete() {
    local dir=$work/chooser
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    make_song "$dir/SONG2.SNG" SECOND
    python3 - "$dir" <<'EOF'
import sys
d = sys.argv[1]
def record(song, base):
    r = song.ljust(31, b'\0') + base.ljust(11, b'\0') + bytes([93, 93, 11, 11, 17, 17, 0, 0])
    assert len(r) == 50
    return r
header = b'SONGTABLE-HEADER'
open(d + '/SONGS.TBL', 'wb').write(header + record(b'MYSONG', b'SONG1') + record(b'SECOND', b'SONG2') + b'\0')
open(d + '/want.tbl', 'wb').write(header + record(b'MYSONG', b'SONG1') + b'\0')
EOF
    start "$dir" SONG1.SNG
    wait_for "MYSONG" || return 1
    # Esc alone (no sequence follows) cancels the chooser.
    keys M-f
    wait_for "オープン(O)" || return 1
    keys o
    wait_for "ファイルのオープン" || return 1
    keys Escape
    wait_gone "ファイルのオープン" || return 1
    keys M-f
    wait_for "オープン(O)" || return 1
    keys o
    wait_for "ファイルのオープン" || return 1
    wait_for "SECOND" || return 1
    keys M-s Down Down Enter
    wait_for "SONG2.SNG" || return 1
    wait_gone "ファイルのオープン" || return 1
    keys M-f
    wait_for "削除(D)" || return 1
    keys d
    wait_for "ファイルの削除" || return 1
    wait_for "SECOND" || return 1
    keys M-s Down Down Enter
    wait_for "を削除します。よろしいですか？" || return 1
    keys y
    wait_gone "を削除します。よろしいですか？" || return 1
    for _ in $(seq 100); do
        [ -e "$dir/SONG2.SNG" ] || break
        sleep 0.1
    done
    [ ! -e "$dir/SONG2.SNG" ] || {
        echo "FAIL: SONG2.SNG was not deleted"
        return 1
    }
    [ -e "$dir/SONG1.SNG" ] || {
        echo "FAIL: SONG1.SNG went too"
        return 1
    }
    expect_bytes "$dir/SONGS.TBL" "$dir/want.tbl" || return 1
    keys M-f
    wait_for "終了(X)" || return 1
    keys x
    wait_for "EXIT=0"
}

# A song name holding escape sequences and control bytes shows them as
# placeholders: nothing of it reaches the terminal raw.
test_escape_sequences_show_as_placeholders() {
    local dir=$work/escapes
    mkdir -p "$dir"
    make_song "$dir/EVIL.SNG" $'\e[2J\e]0;pwned\aRED'
    start "$dir" EVIL.SNG
    wait_for "EVIL.SNG" || return 1
    # Had the bytes gone out raw, the screen would be cleared and "[2J" unseen.
    wait_for "[2J" || return 1
    wait_for "]0;pwned" || return 1
    screen | grep -qF "�[2J" || {
        echo "FAIL: no placeholder before [2J"
        return 1
    }
    keys M-f
    wait_for "終了(X)" || return 1
    keys x
    wait_for "EXIT=0"
}

# CP932 symbols that the terminal draws one column wide show as themselves, each followed
# by a blank, so that the row stays aligned.
test_narrow_symbols_show_as_themselves() {
    local dir=$work/symbols
    mkdir -p "$dir"
    python3 - "$dir/SYM.SNG" <<'EOF2'
import sys
name = '♪★※→○×αΩ①Ⅱ―…─'.encode('cp932')
open(sys.argv[1], 'wb').write(b'H' * 25 + name + b'\r\n' + bytes(range(200)))
EOF2
    start "$dir" SYM.SNG
    wait_for "SYM.SNG" || return 1
    wait_for "♪ ★ ※ → ○ × α Ω ① Ⅱ ― … ─ " || return 1
    screen | grep -qF "�" && {
        echo "FAIL: a placeholder is shown"
        return 1
    }
    keys M-f
    wait_for "終了(X)" || return 1
    keys x
    wait_for "EXIT=0"
}

# The desktop follows the terminal's size; too small a terminal shows a notice.
test_resize_mid_session() {
    local dir=$work/resize
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    start "$dir" SONG1.SNG
    wait_for "MYSONG" || return 1
    tm resize-window -t dv -x 90 -y 26
    wait_for "╚$(printf '═%.0s' $(seq 88))╝" || return 1
    local top
    top=$(screen | head -1 | sed 's/ *$//')
    if [ "$(printf '%s' "$top" | wc -m)" -ne 90 ] || [[ $top != *╗ ]]; then
        echo "FAIL: the frame does not end at the new right edge: $top"
        return 1
    fi
    screen | sed -n 26p | grep -q '^╚══' || {
        echo "FAIL: the frame does not end at the new bottom"
        screen | sed 's/^/    | /'
        return 1
    }
    tm resize-window -t dv -x 30 -y 10
    wait_for "of at least 80 x 24." || return 1
    tm resize-window -t dv -x 100 -y 30
    wait_for "MYSONG" || return 1
    wait_gone "of at least 80 x 24." || return 1
    keys M-f
    wait_for "終了(X)" || return 1
    keys x
    wait_for "EXIT=0"
}

# Clicks (SGR reports) on the first place the screen shows a text.
click_text() {
    local row col
    row=$(screen | grep -nF -- "$1" | head -1 | cut -d: -f1)
    [ -n "$row" ] || {
        echo "FAIL: nothing to click: $1"
        return 1
    }
    col=$(screen | sed -n "${row}p" | awk -v t="$1" '{ print substr($0, 1, index($0, t) - 1) }' | wc -L)
    raw $'\e[<0;'"$((col + 2))"';'"$row"'M'
    raw $'\e[<0;'"$((col + 2))"';'"$row"'m'
}

# The same as by keys, by mouse: click into the name, type, save through the
# menu, answer the question with a click, exit through the menu.
test_edit_and_save_by_mouse() {
    local dir=$work/mouse
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    python3 -c "
d = open('$dir/SONG1.SNG', 'rb').read()
open('$dir/want', 'wb').write(d[:25] + b'MYSONGm\r\n' + d[34:])"
    start "$dir" SONG1.SNG
    wait_for "MYSONG" || return 1
    click_text "MYSONG" || return 1
    keys End m
    wait_for "MYSONGm" || return 1
    click_text "ファイル(F)" || return 1
    wait_for "保管(S)" || return 1
    click_text "保管(S)" || return 1
    wait_for "オーバーライトしてよろしいですか" || return 1
    click_text "はい(Y)" || return 1
    wait_gone "オーバーライトしてよろしいですか" || return 1
    click_text "ファイル(F)" || return 1
    wait_for "終了(X)" || return 1
    click_text "終了(X)" || return 1
    wait_for "EXIT=0" || return 1
    expect_bytes "$dir/SONG1.SNG" "$dir/want"
}

# A keystroke in the editor sends a handful of bytes, not the screen, and the
# terminal cursor is the edit caret.
test_keystroke_output_is_small() {
    local dir=$work/small
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    cp "$dir/SONG1.SNG" "$dir/want"
    start "$dir" SONG1.SNG
    wait_for "MYSONG" || return 1
    keys End
    local row col
    row=$(screen | grep -n "MYSONG" | head -1 | cut -d: -f1)
    col=$(screen | sed -n "${row}p" | sed 's/MYSONG.*//' | wc -L)
    local want="$((col + 6)),$((row - 1))"
    for _ in $(seq 100); do
        [ "$(tm display -p -t dv '#{cursor_x},#{cursor_y}')" = "$want" ] && break
        sleep 0.1
    done
    [ "$(tm display -p -t dv '#{cursor_x},#{cursor_y}')" = "$want" ] || {
        echo "FAIL: the cursor is at $(tm display -p -t dv '#{cursor_x},#{cursor_y}'), not $want"
        return 1
    }
    tm pipe-pane -t dv -o "cat >> '$dir/out'"
    sleep 0.5
    : >"$dir/out"
    keys q
    wait_for "MYSONGq" || return 1
    sleep 0.5
    local bytes
    bytes=$(wc -c <"$dir/out")
    tm pipe-pane -t dv
    if [ "$bytes" -eq 0 ] || [ "$bytes" -gt 200 ]; then
        echo "FAIL: one keystroke sent $bytes bytes to the terminal"
        return 1
    fi
    # The frame before left the terminal in the pen of the cell at the caret.
    if grep -qaP '\x1b\[[0-9;]*m' "$dir/out"; then
        echo "FAIL: the keystroke changed the terminal's pen: $(od -c "$dir/out" | head -3)"
        return 1
    fi
    # Alt+F4 ends the program; the changed song is not saved.
    keys M-F4
    wait_for "いいえ(N)" || return 1
    keys n
    wait_for "EXIT=0" || return 1
    expect_bytes "$dir/SONG1.SNG" "$dir/want"
}

# Japanese typed as UTF-8 is stored as CP932; what CP932 cannot hold is refused;
# a bracketed paste goes into the editor.
test_japanese_typing_and_paste() {
    local dir=$work/japanese
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" AB
    python3 -c "
d = open('$dir/SONG1.SNG', 'rb').read()
name = 'AB'.encode() + 'ソング'.encode('cp932') + 'ｶﾅ'.encode('cp932') + b'XY'
open('$dir/want', 'wb').write(d[:25] + name + b'\r\n' + d[25 + len(name) + 2:])"
    start "$dir" SONG1.SNG
    wait_for "AB" || return 1
    keys End
    keys -l "ソング"
    wait_for "ABソング" || return 1
    keys -l "😀ｶﾅ"
    wait_for "ABソングｶﾅ" || return 1
    tm set-buffer -b e2e "XY"
    tm paste-buffer -p -b e2e -t dv
    wait_for "ABソングｶﾅXY" || return 1
    keys M-f
    wait_for "保管(S)" || return 1
    keys s
    wait_for "オーバーライトしてよろしいですか" || return 1
    keys y
    wait_gone "オーバーライトしてよろしいですか" || return 1
    keys M-F4
    wait_for "EXIT=0" || return 1
    expect_bytes "$dir/SONG1.SNG" "$dir/want"
}

# A crash puts the terminal back before the program dies of it.
test_crash_restores_terminal() {
    local dir=$work/crash
    mkdir -p "$dir"
    start "$dir"
    wait_for "ファイル(F)" || return 1
    pkill -SEGV -f "^$dorvu" -P "$(tm display -p -t dv '#{pane_pid}')" || true
    wait_for "EXIT=139" || return 1
    wait_gone "ファイル(F)" || return 1
    [ "$(tm display -p -t dv '#{alternate_on}#{mouse_any_flag}#{cursor_flag}')" = "001" ] || {
        echo "FAIL: terminal modes left on: $(tm display -p -t dv '#{alternate_on}#{mouse_any_flag}#{cursor_flag}')"
        return 1
    }
}

# Terminals with eight colours or none show the same desktop; with none the
# active caption and the window text differ by reverse video.
test_few_colours() {
    local dir=$work/colours
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    local term
    for term in xterm vt100; do
        env_prefix="TERM=$term" start "$dir" SONG1.SNG
        wait_for "MYSONG" || return 1
        wait_for "ファイル(F)" || return 1
        if [ $term = vt100 ]; then
            tm capture-pane -p -e -t dv | grep -q $'\e\[7m' || {
                echo "FAIL: no reverse video without colours"
                return 1
            }
        fi
        keys M-F4
        wait_for "EXIT=0" || return 1
    done
}

# SIGTERM asks the program to end (with nothing changed it just ends); the
# terminal comes back as it was.
test_sigterm_ends_and_restores() {
    local dir=$work/term
    mkdir -p "$dir"
    start "$dir"
    wait_for "ファイル(F)" || return 1
    pkill -TERM -f "^$dorvu" -P "$(tm display -p -t dv '#{pane_pid}')" || true
    wait_for "EXIT=0" || return 1
    wait_gone "ファイル(F)"
}

# A lost terminal (SIGHUP) ends the program without touching any file.
test_sighup_touches_no_file() {
    local dir=$work/hup
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    cp "$dir/SONG1.SNG" "$dir/want"
    start "$dir" SONG1.SNG
    wait_for "MYSONG" || return 1
    keys End z
    wait_for "MYSONGz" || return 1
    local pid
    pid=$(pgrep -f "^$dorvu" -P "$(tm display -p -t dv '#{pane_pid}')")
    kill -HUP "$pid"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the program lives on after SIGHUP"
        return 1
    fi
    wait_for "EXIT=" || return 1
    [ "$(tm display -p -t dv '#{alternate_on}#{mouse_any_flag}')" = "00" ] || {
        echo "FAIL: terminal modes left on after SIGHUP"
        return 1
    }
    expect_bytes "$dir/SONG1.SNG" "$dir/want"
    [ "$(ls "$dir")" = "$(printf 'SONG1.SNG\nwant')" ] || {
        echo "FAIL: files appeared: $(ls "$dir")"
        return 1
    }
}

# A song on a mapped drive opens from the command line. A drive mapped to a missing directory
# is reported once on the terminal before the program takes it and in a box at start, and is
# left out.
test_mapped_drive() {
    local dir=$work/drive stick=$work/stick
    mkdir -p "$dir" "$stick"
    make_song "$stick/SONG.SNG" ONSTICK
    env_prefix="DORVU_DRIVE_A='$stick' DORVU_DRIVE_B='$work/nowhere'" start "$dir" A:SONG.SNG
    wait_for "DORVU_DRIVE_B=$work/nowhere is not" || return 1
    wait_for "left out" || return 1
    wait_for "OK" || return 1
    keys Enter
    wait_gone "left out" || return 1
    wait_for "A:SONG.SNG" || return 1
    wait_for "ONSTICK" || return 1
    keys M-f
    wait_for "終了(X)" || return 1
    keys x
    wait_for "EXIT=0" || return 1
    # Back on the normal screen: the report from before the program's screen.
    local reports
    reports=$(screen | grep -c "DORVU_DRIVE_B=$work/nowhere is not a directory; drive B: is left out")
    [ "$reports" = 1 ] || {
        echo "FAIL: the missing drive was reported $reports times"
        screen | sed 's/^/    | /'
        return 1
    }
}

# Save a renamed song as a new file into a directory with a table: the table
# gets its record, and the chooser lists the song by its name and opens it.
test_save_as_new_song_into_catalogue() {
    local dir=$work/catalogue
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" FIRST
    python3 - "$dir" <<'PY'
import sys
d = sys.argv[1]
record = b'FIRST'.ljust(31, b'\0') + b'SONG1'.ljust(11, b'\0') + bytes([93, 93, 11, 11, 17, 17, 0, 0])
open(d + '/SONGS.TBL', 'wb').write(b'SONGTABLE-HEADER' + record + b'\0')
PY
    start "$dir" SONG1.SNG
    wait_for "FIRST" || return 1
    keys Home S-End
    raw "NEWTUNE"
    wait_for "NEWTUNE" || return 1
    keys M-f
    wait_for "新規保管(A)" || return 1
    keys a
    wait_for "新しいファイル名(A):" || return 1
    # a name the table cannot hold is refused, and the dialog stays
    raw "LONGTUNENAME"
    keys Enter
    wait_for "ファイル 'LONGTUNENAME' は作成できません．" || return 1
    keys Enter
    wait_gone "は作成できません" || return 1
    keys Home S-End
    raw "tune2"
    keys Enter
    wait_for "TUNE2" || return 1
    wait_gone "新しいファイル名(A):" || return 1
    [ -e "$dir/TUNE2.SNG" ] && [ ! -e "$dir/LONGTUNENAME.SNG" ] || {
        echo "FAIL: not saved as TUNE2.SNG alone: $(ls "$dir")"
        return 1
    }
    python3 - "$dir" <<'PY' || return 1
import sys
t = open(sys.argv[1] + '/SONGS.TBL', 'rb').read()
ok = len(t) == 117 and t[66:66 + 8] == b'NEWTUNE\0' and t[97:97 + 6] == b'TUNE2\0' and t[116] == 0
if not ok:
    print('FAIL: the table does not hold the new record:', t)
sys.exit(0 if ok else 1)
PY
    # closed, and found again by its song name
    keys C-F4
    wait_gone "TUNE2" || return 1
    keys M-f
    wait_for "オープン(O)" || return 1
    keys o
    wait_for "ファイルのオープン" || return 1
    wait_for "NEWTUNE" || return 1
    keys M-s Down Down Enter
    wait_gone "ファイルのオープン" || return 1
    wait_for "TUNE2.SNG" || return 1
    wait_for "NEWTUNE" || return 1
    keys M-F4
    wait_for "EXIT=0"
}

# A command-line name CP932 cannot hold is refused with the open message,
# which shows it readably.
test_command_line_name_cp932_cannot_hold() {
    local dir=$work/cafe
    mkdir -p "$dir"
    make_song "$dir/café.sng" CAFE
    start "$dir" café.sng
    wait_for "ファイル 'CAF?.SNG' はオープンできません．" || return 1
    keys Enter
    wait_gone "はオープンできません" || return 1
    keys M-F4
    wait_for "EXIT=0"
}

# SIGTERM while the overwrite question is up: its own question comes above it, and
# Cancel gives the keys back to the overwrite question, not to the editor hidden below.
# SIGINT then asks the same way; No ends the program with the song as it was.
test_sigterm_inside_a_message_box() {
    local dir=$work/modal
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    cp "$dir/SONG1.SNG" "$dir/want"
    start "$dir" SONG1.SNG
    wait_for "MYSONG" || return 1
    keys End x
    wait_for "MYSONGx" || return 1
    keys M-f
    wait_for "保管(S)" || return 1
    keys s
    wait_for "オーバーライトしてよろしいですか" || return 1
    local pid
    pid=$(pgrep -f "^$dorvu" -P "$(tm display -p -t dv '#{pane_pid}')")
    kill -TERM "$pid"
    wait_for "クローズする前" || return 1
    keys Escape
    wait_gone "クローズする前" || return 1
    wait_for "オーバーライトしてよろしいですか" || return 1
    keys n
    wait_gone "オーバーライトしてよろしいですか" || return 1
    if screen | grep -qF "MYSONGxn"; then
        echo "FAIL: the key went to the hidden editor"
        screen | sed 's/^/    | /'
        return 1
    fi
    wait_for "MYSONGx" || return 1
    kill -INT "$pid"
    wait_for "クローズする前" || return 1
    keys n
    wait_for "EXIT=0" || return 1
    expect_bytes "$dir/SONG1.SNG" "$dir/want"
}

# In a UTF-8 terminal CP932 is converted by the program's own tables: no module of iconv is
# loaded for a Japanese file name on the command line nor for the song name it holds.
test_utf8_terminal_loads_no_converter() {
    local dir=$work/noconv
    mkdir -p "$dir"
    make_song "$dir/ソング.SNG" "$(printf '\x95\x5c\x8e\xa6')" # 表示 in CP932
    start "$dir" ソング.SNG
    wait_for "表示" || return 1
    local pid
    pid=$(pgrep -f "^$dorvu" -P "$(tm display -p -t dv '#{pane_pid}')")
    if grep '/gconv/.*\.so' "/proc/$pid/maps"; then
        echo "FAIL: a converter module is loaded"
        return 1
    fi
    keys M-f
    wait_for "終了(X)" || return 1
    keys x
    wait_for "EXIT=0"
}

# The column (0-based, in cells) of the first $2 after the text $1 on screen row $3.
cell_after() {
    screen | sed -n "${3}p" | python3 -c "
import sys, unicodedata
line = sys.stdin.read()
at = line.index(sys.argv[2], line.index(sys.argv[1]))
print(sum(2 if unicodedata.east_asian_width(c) in 'WF' else 1 for c in line[:at]))" "$1" "$2"
}

# Dragging a list's thumb with mouse reports: the list follows the thumb while the
# button is down and stays where it was let go.
test_thumb_drag_by_mouse() {
    local dir=$work/thumb
    mkdir -p "$dir"
    local i
    for i in $(seq -w 0 29); do make_song "$dir/S$i.SNG" "TUNE$i"; done
    start "$dir"
    wait_for "ファイル(F)" || return 1
    keys M-f
    wait_for "オープン(O)" || return 1
    keys o
    wait_for "TUNE09" || return 1
    local row col
    row=$(screen | grep -n "TUNE01" | head -1 | cut -d: -f1)
    col=$(cell_after "TUNE01" "█" "$row")
    col=$((col + 1))
    raw $'\e[<0;'"$col"';'"$row"'M'
    for r in $((row + 1)) $((row + 2)) $((row + 3)) $((row + 4)); do
        raw $'\e[<32;'"$col"';'"$r"'M'
    done
    wait_gone "TUNE00" || return 1
    wait_for "TUNE11" || return 1
    for r in $((row + 5)) $((row + 6)) $((row + 7)) $((row + 8)) $((row + 12)); do
        raw $'\e[<32;'"$col"';'"$r"'M'
    done
    raw $'\e[<0;'"$col"';'"$((row + 12))"'m'
    wait_for "TUNE29" || return 1
    wait_gone "TUNE19" || return 1
    keys Escape
    wait_gone "ファイルのオープン" || return 1
    keys M-F4
    wait_for "EXIT=0"
}

# The mouse-report column and row (1-based) of the first place showing a text.
spot_of() {
    local row col
    row=$(screen | grep -nF -- "$1" | head -1 | cut -d: -f1)
    [ -n "$row" ] || return 1
    col=$(screen | sed -n "${row}p" | awk -v t="$1" '{ print substr($0, 1, index($0, t) - 1) }' | wc -L)
    echo "$((col + 2));$row"
}

# Menus by mouse reports: press on a title, drag over the bar (the other menu opens) and
# back, down to an item and release there: it is chosen. A click on the open title and a
# click outside every menu close it; an open menu follows the pointer with no button held.
test_menu_drag_by_mouse() {
    local dir=$work/menudrag
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    cp "$dir/SONG1.SNG" "$dir/want"
    start "$dir" SONG1.SNG
    wait_for "MYSONG" || return 1
    local file window
    file=$(spot_of "ファイル(F)") || return 1
    window=$(spot_of "ウィンドウ(W)") || return 1
    raw $'\e[<0;'"$file"'M'
    raw $'\e[<0;'"$file"'m'
    wait_for "保管(S)" || return 1
    raw $'\e[<0;'"$file"'M'
    raw $'\e[<0;'"$file"'m'
    wait_gone "保管(S)" || return 1
    raw $'\e[<0;'"$file"'M'
    raw $'\e[<0;'"$file"'m'
    wait_for "保管(S)" || return 1
    # The terminal was asked for every motion, so the pointer alone, no button held, reaches us.
    [ "$(tm display -p -t dv '#{mouse_all_flag}')" = 1 ] || {
        echo "FAIL: the terminal does not report motion without a button"
        return 1
    }
    raw $'\e[<35;'"$window"'M'
    wait_for "カスケード表示(C)" || return 1
    wait_gone "保管(S)" || return 1
    raw $'\e[<0;60;20M'
    raw $'\e[<0;60;20m'
    wait_gone "カスケード表示(C)" || return 1
    raw $'\e[<0;'"$file"'M'
    wait_for "保管(S)" || return 1
    raw $'\e[<32;'"$window"'M'
    wait_for "カスケード表示(C)" || return 1
    wait_gone "保管(S)" || return 1
    raw $'\e[<32;'"$file"'M'
    wait_for "保管(S)" || return 1
    local quit
    quit=$(spot_of "終了(X)") || return 1
    raw $'\e[<32;'"$quit"'M'
    raw $'\e[<0;'"$quit"'m'
    wait_for "EXIT=0" || return 1
    expect_bytes "$dir/SONG1.SNG" "$dir/want"
}

# After "--" a song whose name starts with "-" opens as a document; an option
# before it runs the command-line mode, which never takes over the terminal.
test_dash_name_and_command_line() {
    local dir=$work/dash
    mkdir -p "$dir"
    make_song "$dir/-dash.sng" DASHSONG
    start "$dir" -- -dash.sng
    wait_for "-DASH.SNG" || return 1
    wait_for "DASHSONG" || return 1
    keys M-f
    wait_for "終了(X)" || return 1
    keys x
    wait_for "EXIT=0" || return 1
    start "$dir" --list
    wait_for "EXIT=0" || return 1
    screen | grep -qP '^-dash\.sng\tDASHSONG$|^-dash\.sng +DASHSONG$' || {
        echo "FAIL: --list did not show the song"
        screen | sed 's/^/    | /'
        return 1
    }
}

# The terminal is written only where a frame differs from what it shows: after menus, a
# dialog, a moved document and typing, the screen is, cell for cell and colour for colour,
# what a full redraw (a resize there and back) makes of it.
test_written_frames_match_a_full_redraw() {
    local dir=$work/frames
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    make_song "$dir/SONG2.SNG" OTHER
    start "$dir" SONG1.SNG
    wait_for "MYSONG" || return 1
    local k
    for k in M-f Right Right Left Escape Escape M-f o; do
        keys "$k"
        sleep 0.2
    done
    wait_for "ファイルのオープン" || return 1
    keys Tab Down Escape
    wait_gone "ファイルのオープン" || return 1
    for k in M-- m Right Right Down Enter M-w c End; do
        keys "$k"
        sleep 0.2
    done
    raw "xyz0123456789"
    wait_for "MYSONGxyz0123456789" || return 1
    # Typed and deleted before the rest of the name: the terminal moves the cells itself.
    keys Home
    sleep 0.2
    raw "ab"
    wait_for "abMYSONGxyz0123456789" || return 1
    keys Delete
    wait_for "abYSONGxyz0123456789" || return 1
    keys BSpace
    wait_for "aYSONGxyz0123456789" || return 1
    sleep 0.3
    tm capture-pane -p -e -t dv >"$dir/written"
    tm resize-window -t dv -x 90 -y 28
    sleep 0.8
    tm resize-window -t dv -x 100 -y 30
    sleep 0.8
    tm capture-pane -p -e -t dv >"$dir/redrawn"
    python3 - "$dir/written" "$dir/redrawn" <<'PY' || return 1
import re, sys
def cells(path):
    out = []
    for line in open(path, encoding='utf-8').read().split('\n'):
        fg = bg = None
        ul = False
        row = []
        for m in re.finditer(r'\x1b\[([0-9;]*)m|(.)', line):
            if m.group(1) is not None:
                ps = [int(x) if x else 0 for x in m.group(1).split(';')]
                i = 0
                while i < len(ps):
                    if ps[i] == 0:
                        fg = bg = None
                        ul = False
                    elif ps[i] == 4:
                        ul = True
                    elif ps[i] in (38, 48):
                        if ps[i] == 38:
                            fg = ps[i + 2]
                        else:
                            bg = ps[i + 2]
                        i += 2
                    i += 1
            else:
                ch = m.group(2)
                # a blank's foreground cannot be seen unless it is underlined
                row.append((ch, fg if ch != ' ' or ul else None, bg, ul))
        out.append(row)
    return out
a, b = cells(sys.argv[1]), cells(sys.argv[2])
bad = [(r, c) for r, (x, y) in enumerate(zip(a, b)) for c, (p, q) in enumerate(zip(x, y)) if p != q]
if bad or len(a) != len(b):
    print('FAIL: the written frames differ from a full redraw at (row, column)', bad[:10])
    sys.exit(1)
PY
    keys M-F4
    wait_for "いいえ(N)" || return 1
    keys n
    wait_for "EXIT=0"
}

run test_edit_and_save_by_keys
run test_open_by_song_name_and_delete
run test_escape_sequences_show_as_placeholders
run test_narrow_symbols_show_as_themselves
run test_resize_mid_session
run test_edit_and_save_by_mouse
run test_thumb_drag_by_mouse
run test_menu_drag_by_mouse
run test_keystroke_output_is_small
run test_written_frames_match_a_full_redraw
run test_japanese_typing_and_paste
run test_crash_restores_terminal
run test_few_colours
run test_sigterm_ends_and_restores
run test_sighup_touches_no_file
run test_sigterm_inside_a_message_box
run test_mapped_drive
run test_save_as_new_song_into_catalogue
run test_command_line_name_cp932_cannot_hold
run test_dash_name_and_command_line
run test_utf8_terminal_loads_no_converter

if [ "$failures" -ne 0 ]; then
    echo "$failures end-to-end test(s) failed"
    exit 1
fi
echo "all end-to-end tests passed"
