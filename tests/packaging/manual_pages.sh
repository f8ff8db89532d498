#!/usr/bin/env bash
# The Japanese manual page says what the English one says: the same sections, the same entries
# (.TP), and every option, environment variable and file the English page names.
# Usage: manual_pages.sh SOURCE_DIR
set -euo pipefail

docs=$(realpath "$1")/docs
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The names a page gives: options, DORVU_ variables and other upper-case variables on macro
# lines, paths.
names() {
    grep -oE '\\-\\-[a-z][a-z\\-]*|^\.B[RI]* \\-[a-zA-Z]\b|DORVU_[A-Z_]+|\b(LANG|LC_[A-Z]+|NO_COLOR|DISPLAY|WAYLAND_DISPLAY)\b|/usr/[A-Za-z0-9_./]+' "$1" |
        sed 's/^\.B[RI]* //' | sort -u
}
for macro in .SH .SS .TP; do
    en=$(grep -c "^\\$macro\\b" "$docs/dorvu.1")
    ja=$(grep -c "^\\$macro\\b" "$docs/dorvu.ja.1")
    [ "$en" = "$ja" ] || fail "dorvu.1 has $en $macro, dorvu.ja.1 $ja: the Japanese page needs the same"
done
missing=$(comm -23 <(names "$docs/dorvu.1") <(names "$docs/dorvu.ja.1"))
[ -z "$missing" ] || fail "dorvu.ja.1 does not name: $(echo $missing)"
grep -q '^\.mso ja\.tmac$' "$docs/dorvu.ja.1" || fail "dorvu.ja.1 does not load ja.tmac (groff breaks no Japanese line without it)"

[ "$failures" -eq 0 ] || { echo "Translate what docs/dorvu.1 added into docs/dorvu.ja.1."; exit 1; }
echo "manual_pages: dorvu.ja.1 names what dorvu.1 names"
