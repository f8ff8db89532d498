#!/usr/bin/env bash
# The command line in English and in Japanese: --help and the messages follow the locale, what
# scripts read (--list's lines and JSON, the kind and path columns of --check and --sync, the
# exit codes) is byte for byte the same in every locale; and po/ja.po translates every message
# the sources mark.
# Usage: locales.sh path/to/dorvu SOURCE_DIR
set -euo pipefail

dorvu=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d /tmp/dvloc.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

locale -a | grep -qix "ja_JP.utf8" || {
    echo "FAIL: the locale ja_JP.UTF-8 is not generated (scripts/setup generates it)"
    exit 1
}

# A directory whose table has every kind of finding: a record of a missing file, one whose name
# differs from the file's, a song without a record; a second directory without a table.
python3 - "$work" <<'PY'
import os, sys
w = sys.argv[1]
def song(name):
    return bytes(range(0x80, 0x99)) + name.encode("cp932") + b"\r\n" + bytes(range(200))
def record(name, base):
    r = bytearray(50)
    n = name.encode("cp932")
    r[: len(n)] = n
    r[31 : 31 + len(base)] = base.encode()
    r[42:48] = b"\x5A\x5A\x01\x01\x0F\x0F"
    return bytes(r)
os.makedirs(f"{w}/table")
os.makedirs(f"{w}/plain")
open(f"{w}/table/A.SNG", "wb").write(song("ファイルの名前"))
open(f"{w}/table/B.SNG", "wb").write(song("ビー"))
open(f"{w}/table/SONGS.TBL", "wb").write(
    b"TBLHEADER" + bytes(range(1, 8)) + record("表の名前", "A") + record("消えた", "GONE") + b"\0")
open(f"{w}/plain/C.SNG", "wb").write(song("シー"))
open(f"{w}/plain/SHORT.SNG", "wb").write(b"short")
PY

# Runs the program under a locale's environment: out, err and the exit code in $work/<tag>.*.
run() {
    local tag=$1
    shift
    local code=0
    (cd "$work" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES "$@" >"$work/$tag.out" 2>"$work/$tag.err") ||
        code=$?
    echo "$code" >"$work/$tag.code"
}
english=(env LANG=C.UTF-8 "$dorvu")
japanese=(env LANG=ja_JP.UTF-8 "$dorvu")

run en-help "${english[@]}" --help
run ja-help "${japanese[@]}" --help
run all-help env LANG=ja_JP.UTF-8 LC_ALL=C.UTF-8 "$dorvu" --help
grep -q "^Usage: dorvu" "$work/en-help.out" || fail "--help is not English in C.UTF-8"
grep -q "^使い方: dorvu" "$work/ja-help.out" || fail "--help is not Japanese in ja_JP.UTF-8"
grep -q "終了ステータス" "$work/ja-help.out" || fail "the Japanese --help is not whole"
cmp -s "$work/en-help.out" "$work/all-help.out" || fail "LC_ALL=C.UTF-8 does not win over LANG"

# The same runs in both locales; the columns scripts read compared byte for byte.
for args in "--list table" "--list --json table" "--list plain" "--list --json plain" \
            "--check table plain" "--sync --dry-run table" "--list nowhere" "--bogus"; do
    # shellcheck disable=SC2086
    run en "${english[@]}" $args
    # shellcheck disable=SC2086
    run ja "${japanese[@]}" $args
    cmp -s "$work/en.code" "$work/ja.code" ||
        fail "$args: exit $(cat "$work/en.code") in English, $(cat "$work/ja.code") in Japanese"
    case $args in
        --list*)
            cmp -s "$work/en.out" "$work/ja.out" || fail "$args: the output differs by locale" ;;
        *)
            cmp -s <(cut -f1,2 "$work/en.out") <(cut -f1,2 "$work/ja.out") ||
                fail "$args: the kind and path columns differ by locale" ;;
    esac
    # Whatever is said on standard error is said in the locale's language.
    if [ -s "$work/en.err" ]; then
        cmp -s "$work/en.err" "$work/ja.err" && fail "$args: the message is not translated"
        LC_ALL=C.UTF-8 grep -qP '[\x{3040}-\x{30FF}\x{4E00}-\x{9FFF}]' "$work/ja.err" ||
            fail "$args: the message is not Japanese: $(cat "$work/ja.err")"
    fi
done
run en "${english[@]}" --check table plain
run ja "${japanese[@]}" --check table plain
[ "$(cut -f1 "$work/en.out" | sort | tr '\n' ' ')" = "differs missing unlisted unnamed " ] ||
    fail "--check found $(cut -f1 "$work/en.out" | tr '\n' ' ')"
grep -q $'^missing\t.*\tSONGS.TBL のレコード 2 "消えた"' "$work/ja.out" ||
    fail "--check's details are not Japanese: $(cat "$work/ja.out")"

# Every message the sources mark is translated, and no translation is left fuzzy.
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Tr --keyword=N_ \
    --output="$work/dorvu.pot" "$source_dir"/catalog/*.cpp
msgcmp "$source_dir/po/ja.po" "$work/dorvu.pot" 2>"$work/msgcmp.err" ||
    fail "po/ja.po lacks messages (run po/update, then translate): $(cat "$work/msgcmp.err")"
msgfmt --check --statistics -o /dev/null "$source_dir/po/ja.po" 2>"$work/msgfmt.err" ||
    fail "po/ja.po: $(cat "$work/msgfmt.err")"
grep -q "fuzzy\|untranslated" "$work/msgfmt.err" && fail "po/ja.po: $(cat "$work/msgfmt.err")"

[ "$failures" -eq 0 ] || exit 1
echo "locales: English and Japanese messages, the same output"
