#!/usr/bin/env bash
# Runs the real program in terminals that draw the ambiguous-width characters (box
# drawing, arrows, blocks) one cell wide and two, and in a terminal whose character set
# is EUC-JP, and checks what each terminal holds: GNU screen inside tmux, with cjkwidth
# off and on (its hardcopy writes one byte per cell: a double-width character as a byte
# and 0xFF), and the bytes written under LANG=ja_JP.eucJP.
# Usage: terminal_widths_e2e.sh path/to/dorvu
set -euo pipefail

dorvu=$(realpath "$1")
unset DORVU_AMBIGUOUS
test_name=widths
source "$(dirname "$0")/../shell/tmux_test.sh"
export SCREENDIR=$work/screens
mkdir -m 700 "$SCREENDIR"
failures=0

# GNU screen (the program, not the helper that reads tmux's screen) outlives the tmux that
# showed it: it ends first.
cleanup_more() { command screen -S "dv$$" -X quit >/dev/null 2>&1 || true; }
tm new-session -d -s keep -x 80 -y 24 "sleep 86400"

# Starts the program in GNU screen (cjkwidth $1) in a tmux session of $2 x $3 in $dir.
start_screen() {
    local cjk=$1 cols=$2 rows=$3
    printf 'cjkwidth %s\nstartup_message off\ndefutf8 on\n' "$cjk" >"$work/screenrc.$cjk"
    command screen -S "dv$$" -X quit >/dev/null 2>&1 || true
    tm kill-session -t dv 2>/dev/null || true
    tm new-session -d -s dv -x "$cols" -y "$rows" -c "$dir" \
        "screen -U -c '$work/screenrc.$cjk' -S dv$$ sh -c \"DORVU_DISPLAY=terminal '$dorvu' SONG1.SNG; echo EXIT=\\\$?; sleep 600\""
    tm set-option -t dv window-size manual >/dev/null 2>&1 || true
}

# What screen holds now, one line per row, written to $1.
hardcopy() {
    rm -f "$1"
    command screen -S "dv$$" -X hardcopy "$1" >/dev/null 2>&1 || true
    for _ in $(seq 50); do
        [ -s "$1" ] && return 0
        sleep 0.05
    done
}

# A copy once screen holds still: two copies a moment apart alike.
stable_copy() {
    hardcopy "$1"
    for _ in $(seq 50); do
        sleep 0.2
        hardcopy "$1.next"
        if cmp -s "$1" "$1.next"; then
            rm -f "$1.next"
            return 0
        fi
        mv "$1.next" "$1"
    done
}

# Waits until screen holds an ASCII text; the copy is left in $work/now.
wait_copy() {
    for _ in $(seq 150); do
        hardcopy "$work/now"
        grep -qaF -- "$1" "$work/now" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "FAIL: screen never held: $1"
    cat -v "$work/now" 2>/dev/null | sed 's/^/    | /'
    return 1
}

# The copy's shape: every row exactly cols cells, rows rows, the frame's edge in the first
# and last column of each row and its corners in the first and last row (the frame is drawn
# in ASCII, in the line-drawing set or in box characters: never a blank, never a half).
check_frame() {
    python3 - "$1" "$2" "$3" <<'EOF'
import sys
copy, cols, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
lines = open(copy, 'rb').read().split(b'\n')
while lines and lines[-1] == b'':
    lines.pop()
bad = []
if len(lines) != rows:
    bad.append('%d rows, not %d' % (len(lines), rows))
for i, l in enumerate(lines):
    if len(l) != cols:
        bad.append('row %d is %d cells, not %d' % (i, len(l), cols))
    elif l[0] in b' \xff' or l[-1] in b' \xff':
        bad.append('row %d has no frame edge: %r ... %r' % (i, l[:1], l[-2:]))
for b in bad:
    print('FAIL:', b)
if bad:
    for l in lines:
        print('    |', l.decode('latin-1').encode('unicode_escape').decode())
sys.exit(1 if bad else 0)
EOF
}

# Both copies hold their texts and double-width characters in the same cells.
check_same_cells() {
    python3 - "$1" "$2" <<'EOF'
import sys
a = open(sys.argv[1], 'rb').read().split(b'\n')
b = open(sys.argv[2], 'rb').read().split(b'\n')
texts = [b'SONG1.SNG', b'MYSONG', b'(F)', b'(W)', b'(H)', b'(N)', b'(S)', b'(D)', b'[-C-]', b'[..]',
         b'*.SNG', b'[-]']
def marks(row):
    # Where the texts stand, and where each double-width character starts.
    found = [(t, j) for t in texts for j in range(len(row)) if row.startswith(t, j)]
    wide = [j for j in range(len(row) - 1) if row[j + 1] == 0xFF and row[j] != 0xFF]
    return found, wide
bad = [i for i, (x, y) in enumerate(zip(a, b)) if marks(x) != marks(y)]
if len(a) != len(b):
    bad.append('rows')
for i in bad:
    print('FAIL: row', i, 'differs between the narrow and the wide terminal')
    if isinstance(i, int):
        print('    narrow |', a[i].decode('latin-1').encode('unicode_escape').decode())
        print('    wide   |', b[i].decode('latin-1').encode('unicode_escape').decode())
sys.exit(1 if bad else 0)
EOF
}

run() {
    local name=$1
    echo "--- $name"
    if ! "$name"; then
        failures=$((failures + 1))
        echo "--- $name FAILED"
    fi
}

# The same screens, cell for cell, whether the terminal draws the ambiguous characters narrow
# or wide: the frame, the chooser over it, what it uncovers when it closes, a larger terminal,
# and the notice in a small one.
test_narrow_and_wide_terminals() {
    dir=$work/songs
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    local cjk
    for cjk in off on; do
        start_screen "$cjk" 80 24
        wait_copy "MYSONG" || return 1
        stable_copy "$work/frame.$cjk"
        check_frame "$work/frame.$cjk" 80 24 || return 1
        keys M-f
        keys o
        wait_copy "[-C-]" || return 1
        stable_copy "$work/chooser.$cjk"
        check_frame "$work/chooser.$cjk" 80 24 || return 1
        # screen holds a lone Esc while mouse reports are on, until the next byte comes.
        keys Escape Escape
        for _ in $(seq 50); do
            hardcopy "$work/uncovered.$cjk"
            grep -qaF -- "[-C-]" "$work/uncovered.$cjk" || break
            sleep 0.1
        done
        stable_copy "$work/uncovered.$cjk"
        cmp -s "$work/frame.$cjk" "$work/uncovered.$cjk" || {
            echo "FAIL: the closed chooser left cells changed (cjkwidth $cjk)"
            cat -v "$work/uncovered.$cjk" | sed 's/^/    | /'
            return 1
        }
        tm resize-window -t dv -x 100 -y 30
        for _ in $(seq 100); do
            hardcopy "$work/large.$cjk"
            [ "$(head -1 "$work/large.$cjk" | wc -c)" -eq 101 ] && break
            sleep 0.1
        done
        stable_copy "$work/large.$cjk"
        check_frame "$work/large.$cjk" 100 30 || return 1
        tm resize-window -t dv -x 30 -y 10
        wait_copy "Dorvu needs a terminal" || return 1
        tm resize-window -t dv -x 80 -y 24
        wait_copy "MYSONG" || return 1
        stable_copy "$work/back.$cjk"
        check_frame "$work/back.$cjk" 80 24 || return 1
        keys M-F4
        wait_copy "EXIT=0" || return 1
    done
    check_same_cells "$work/frame.off" "$work/frame.on" &&
        check_same_cells "$work/chooser.off" "$work/chooser.on" &&
        check_same_cells "$work/large.off" "$work/large.on"
}

# Where the terminal draws ambiguous characters wide, CP932's double-byte symbols in a song's
# name are themselves in their two cells (screen's copy: the code point's low byte, then 0xFF).
test_wide_symbols_are_themselves() {
    dir=$work/symbols
    mkdir -p "$dir"
    python3 -c "import sys; open(sys.argv[1],'wb').write(b'H'*25+'♪MY★'.encode('cp932')+b'\r\n'+bytes(range(200)))" \
        "$dir/SONG1.SNG"
    start_screen on 80 24
    wait_copy "MY" || return 1
    stable_copy "$work/symbols.copy"
    check_frame "$work/symbols.copy" 80 24 || return 1
    grep -qaF "$(printf '\x6a\xffMY\x05\xff')" "$work/symbols.copy" || {
        echo "FAIL: the name's symbols are not drawn in two cells each"
        cat -v "$work/symbols.copy" | sed 's/^/    | /'
        return 1
    }
    keys M-F4
    wait_copy "EXIT=0"
}

# Alt+F4 as urxvt sends it (Esc, then F4's sequence) ends the program, in a terminal of the
# wide kind that the user named (DORVU_AMBIGUOUS) rather than the program asked.
test_urxvt_alt_f4() {
    dir=$work/urxvt
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    tm kill-session -t dv 2>/dev/null || true
    tm new-session -d -s dv -x 80 -y 24 -c "$dir" \
        "DORVU_AMBIGUOUS=wide DORVU_DISPLAY=terminal '$dorvu' SONG1.SNG; echo EXIT=\$?; sleep 600"
    for _ in $(seq 150); do
        tm capture-pane -p -t dv | grep -qF MYSONG && break
        sleep 0.1
    done
    raw $'\e\e[14~'
    for _ in $(seq 150); do
        tm capture-pane -p -t dv | grep -qF "EXIT=0" && return 0
        sleep 0.1
    done
    echo "FAIL: Alt+F4 as urxvt sends it did not end the program"
    tm capture-pane -p -t dv | sed 's/^/    | /'
    return 1
}

# Under an EUC-JP locale the program writes EUC-JP: its texts, the half-width kana of its
# title, nothing in UTF-8; a name typed in EUC-JP arrives as the same characters.
test_euc_jp_terminal() {
    if ! locale -a 2>/dev/null | grep -qix 'ja_JP.eucjp'; then
        echo "FAIL: the locale ja_JP.eucJP is missing (scripts/setup generates it)"
        return 1
    fi
    dir=$work/euc
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    tm kill-session -t dv 2>/dev/null || true
    tm new-session -d -s dv -x 80 -y 24 -c "$dir" \
        "LC_ALL=ja_JP.eucJP script -q -f -c \"DORVU_DISPLAY=terminal '$dorvu' SONG1.SNG\" '$work/euc.log'; echo EXIT=\$?; sleep 600"
    python3 - "$work/euc.log" <<'EOF' || return 1
import sys, time
want = ['ファイル'.encode('euc_jp'), 'ｱﾌﾟﾘｹｰｼｮﾝ'.encode('euc_jp'), b'MYSONG']
data = b''
for _ in range(150):
    try:
        data = open(sys.argv[1], 'rb').read()
    except FileNotFoundError:
        pass
    if all(w in data for w in want):
        break
    time.sleep(0.1)
missing = [w for w in want if w not in data]
if missing or 'ファイル'.encode() in data:
    print('FAIL: not written in EUC-JP; missing', missing)
    sys.exit(1)
EOF
    local before
    before=$(stat -c %s "$work/euc.log")
    keys End
    raw "$(printf '\xa4\xa2')" # あ in EUC-JP
    for _ in $(seq 150); do
        tail -c +"$before" "$work/euc.log" | grep -qaF "$(printf '\xa4\xa2')" && break
        sleep 0.1
    done
    tail -c +"$before" "$work/euc.log" | grep -qaF "$(printf '\xa4\xa2')" || {
        echo "FAIL: the typed EUC-JP character was not shown"
        return 1
    }
    before=$(stat -c %s "$work/euc.log")
    raw $'\e[1;3S' # Alt+F4 as xterm sends it; the changed song is not saved
    local no
    no=$(printf '\xa4\xa4\xa4\xa4\xa4\xa8') # いいえ in EUC-JP
    for _ in $(seq 150); do
        tail -c +"$before" "$work/euc.log" | grep -qaF "$no" && break
        sleep 0.1
    done
    keys n
    for _ in $(seq 150); do
        tm capture-pane -p -t dv | grep -qF "EXIT=0" && return 0
        sleep 0.1
    done
    echo "FAIL: the program did not end"
    return 1
}

# A character set the program cannot write: one line on standard error, status 1.
test_other_charset_refused() {
    local out rc=0
    out=$(LC_ALL=C LANG=C DORVU_DISPLAY=terminal script -q -e -c "'$dorvu'" /dev/null </dev/null 2>&1) || rc=$?
    if [ "$rc" -ne 1 ] || ! grep -q "character set ANSI_X3.4-1968" <<<"$out"; then
        echo "FAIL: LANG=C gave status $rc and: $out"
        return 1
    fi
}

# Which cells a tmux pane shows reversed (#), underlined (_) or plain (.), row by row.
reverse_mask() {
    tm capture-pane -p -e -t dv | python3 -c '
import re, sys, unicodedata
rev = ul = False
for line in sys.stdin.read().split("\n"):
    mask = ""
    i = 0
    while i < len(line):
        m = re.match(r"\x1b\[([0-9;]*)m", line[i:])
        if m:
            for p in (m.group(1) or "0").split(";"):
                p = int(p or 0)
                if p == 0:
                    rev = ul = False
                elif p in (7, 27):
                    rev = p == 7
                elif p in (4, 24):
                    ul = p == 4
            i += len(m.group(0))
            continue
        w = 2 if unicodedata.east_asian_width(line[i]) in "WF" else 1
        mask += ("#" if rev else "_" if ul else ".") * w
        i += 1
    print(mask)
'
}

# The mask once the pane holds still.
stable_mask() {
    reverse_mask >"$1"
    for _ in $(seq 50); do
        sleep 0.2
        reverse_mask >"$1.next"
        if cmp -s "$1" "$1.next"; then
            rm -f "$1.next"
            return 0
        fi
        mv "$1.next" "$1"
    done
}

# Without colours (TERM=vt100, or NO_COLOR) the active captions and the selection are each
# one even reversed span, and nothing else is reversed.
test_monochrome() {
    dir=$work/mono
    mkdir -p "$dir"
    make_song "$dir/SONG1.SNG" MYSONG
    local how
    for how in "TERM=vt100" "NO_COLOR=1 TERM=xterm-256color"; do
        tm kill-session -t dv 2>/dev/null || true
        tm new-session -d -s dv -x 80 -y 24 -c "$dir" \
            "env $how DORVU_DISPLAY=terminal '$dorvu' SONG1.SNG; echo EXIT=\$?; sleep 600"
        for _ in $(seq 150); do
            tm capture-pane -p -t dv | grep -qF MYSONG && break
            sleep 0.1
        done
        stable_mask "$work/mask"
        keys M-f
        keys o
        for _ in $(seq 150); do
            tm capture-pane -p -t dv | grep -qF -- "[-C-]" && break
            sleep 0.1
        done
        stable_mask "$work/mask.chooser"
        python3 - "$work/mask" "$work/mask.chooser" "$how" <<'EOF' || return 1
import re, sys
frame = open(sys.argv[1]).read().split("\n")
chooser = open(sys.argv[2]).read().split("\n")
def spans(row):
    return [(m.start(), m.end()) for m in re.finditer("#+", row)]
bad = []
# The frame's caption and the document's: each one span between the frame's corners.
if spans(frame[0]) != [(1, 79)]:
    bad.append("frame caption %s" % spans(frame[0]))
if len(spans(frame[2])) != 1:
    bad.append("document caption %s" % spans(frame[2]))
others = [i for i, r in enumerate(frame) if i not in (0, 2) and "#" in r]
if others:
    bad.append("reversed cells in rows %s" % others)
# Over it the chooser: its caption, and the name field's selected pattern (*.SNG).
if spans(chooser[2]) != [(1, 79)]:
    bad.append("chooser caption %s" % spans(chooser[2]))
field = [(i, spans(r)) for i, r in enumerate(chooser) if i > 2 and "#" in r]
if len(field) != 1 or len(field[0][1]) != 1 or field[0][1][0][1] - field[0][1][0][0] != 5:
    bad.append("chooser body %s" % field)
for b in bad:
    print("FAIL (%s):" % sys.argv[3], b)
if bad:
    print("\n".join("    | " + r for r in frame + chooser))
sys.exit(1 if bad else 0)
EOF
        tm kill-session -t dv 2>/dev/null || true
    done
}

run test_narrow_and_wide_terminals
run test_wide_symbols_are_themselves
run test_monochrome
run test_urxvt_alt_f4
run test_euc_jp_terminal
run test_other_charset_refused

if [ "$failures" -ne 0 ]; then
    echo "$failures test(s) failed"
    exit 1
fi
echo "all width tests passed"
