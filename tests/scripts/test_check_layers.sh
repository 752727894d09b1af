#!/usr/bin/env bash
# The layer check on scratch trees: each form of include that reaches up fails
# with its file and line named, each allowed one passes, and a folder without
# a file to read does not hold the check.
# Usage: test_check_layers.sh CHECKER
set -euo pipefail
CHECKER=$1
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
# A standard input that never ends: a check that reads it waits until its bound.
mkfifo "$SCRATCH/stdin"
exec 3<>"$SCRATCH/stdin"

# FOLDER|VERDICT|LINES: LINES (printf %b: \n, \t, \\) go into FOLDER/x.cpp from
# its third line on. "up" must fail naming x.cpp and line 3, "ok" must pass,
# "stray" (a folder with no rule) must fail naming the file.
CASES=(
    'support|up|#include "data/D.h"'
    'support|up|#include <data/D.h>'
    'support|up|#  include "data/D.h"'
    'support|up|# include <data/D.h>'
    'support|up|   #include "data/D.h"'
    'support|up|\t#\tinclude\t<data/D.h>'
    'support|up|#include"data/D.h"'
    'support|up|#include_next <data/D.h>'
    'support|up|#import "data/D.h"'
    'support|up|#/* why */include "data/D.h"'
    'support|up|/* why */ # include <data/D.h>'
    'support|up|#include \\\n    "data/D.h"'
    'support|up|#\\\ninclude "data/D.h"'
    'support|up|#include "data/D.h"\r'
    'support|up|#include "../data/D.h"'
    'support|up|#include "./../app/A.h"'
    'support|up|#include <app/basedata/B.h>'
    'support|up|#include DATA_HEADER'
    'platform|up|#include "support/S.h"'
    'platform/db|up|#include <support/S.h>'
    'platform/db|up|#include "../../support/S.h"'
    'data|up|#include "app/A.h"'
    'app/basedata|up|#include "app/A.h"'
    'app/basedata|up|#include "platform/P.h"'
    'app/basedata|up|#include "../A.h"'
    'app/basedata|up|#include <QString>'
    'app/basedata|up|#  include <QtCore/qstring.h>'
    'app/basedata|up|#include <unistd.h>'
    'tests/common|up|#include "support/S.h"'
    'tests/support|up|#include <data/D.h>'
    'tests/app|up|#include "bench/Z.h"'
    'bench|up|#include "tests/common/C.h"'
    'tools|stray|#include <vector>'
    'support|ok|#include "platform/P.h"'
    'support|ok|#  include <platform/P.h>'
    'support|ok|#include "S.h"'
    'support|ok|#include "../platform/P.h"'
    'support|ok|#include <vector>'
    'support|ok|#include <QString>'
    'support|ok|#include "x.moc"'
    'support|ok|// #include "data/D.h"'
    'support|ok|/* #include "data/D.h" */'
    'support|ok|/*\n#include "data/D.h"\n*/'
    'support|ok|// a note \\\n#include "data/D.h"'
    'support|ok|const char *s = "#include \\"data/D.h\\"";'
    'platform/db|ok|#include "platform/P.h"'
    'data|ok|#include "support/S.h"'
    'app|ok|#include "data/D.h"'
    'app|ok|#include "basedata/B.h"'
    'app|ok|#include <app/basedata/B.h>'
    'app/basedata|ok|#include "B.h"'
    'app/basedata|ok|#include "app/basedata/B.h"'
    'app/basedata|ok|#include <string_view>'
    'tests/common|ok|#include "C.h"'
    'tests/common|ok|#include "platform/P.h"'
    'tests/platform|ok|#include "tests/common/C.h"'
    'tests/app|ok|#include "app/basedata/B.h"'
    'tests/app|ok|#include "tests/app/T.h"'
    'bench|ok|#include "app/A.h"'
)

# Each case on a copy of a tree with a header in each folder.
BASE="$SCRATCH/base"
for header in platform/P.h support/S.h data/D.h app/A.h app/basedata/B.h tests/common/C.h \
    tests/app/T.h bench/Z.h; do
    mkdir -p "$BASE/${header%/*}"
    echo '#pragma once' >"$BASE/$header"
done

# check ROOT: the checker's output and status
check() {
    local status=0
    output=$(timeout 20 bash "$CHECKER" "$1" <&3 2>&1) || status=$?
    return $status
}

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

i=0
for entry in "${CASES[@]}"; do
    IFS='|' read -r folder verdict lines <<<"$entry"
    root="$SCRATCH/case$((++i))"
    cp -r "$BASE" "$root"
    mkdir -p "$root/$folder"
    printf '// case %d\n\n%b\nint x;\n' "$i" "$lines" >"$root/$folder/x.cpp"
    status=0
    check "$root" || status=$?
    case $verdict:$status in
    *:124) fail "$folder: $lines: the check hung" ;;
    up:1) grep -q "^$folder/x.cpp:3: " <<<"$output" || fail "$folder: $lines: not named as x.cpp:3: $output" ;;
    stray:1) grep -q "^$folder/x.cpp: " <<<"$output" || fail "$folder: $lines: the file not named: $output" ;;
    ok:0) ;;
    *) fail "$folder: $lines: status $status, expected $verdict: $output" ;;
    esac
done

root="$SCRATCH/empty"
cp -r "$BASE" "$root"
rm "$root/support/S.h"
check "$root" || fail "a tree with an empty folder: status $?: $output"
mkdir -p "$SCRATCH/bare"
check "$SCRATCH/bare" || fail "a tree without a file: status $?: $output"

# A build tree (a folder holding CMakeCache.txt) is left out; the root never.
root="$SCRATCH/built"
cp -r "$BASE" "$root"
mkdir -p "$root/out"
touch "$root/out/CMakeCache.txt"
echo '#include "app/A.h"' >"$root/out/moc_x.cpp"
check "$root" || fail "a build tree was read: status $?: $output"
touch "$root/CMakeCache.txt"
echo '#include "data/D.h"' >"$root/support/x.cpp"
if check "$root"; then fail "a tree with CMakeCache.txt at its root went unread"; fi

[ $failed -eq 0 ] && echo "${#CASES[@]} include forms, two bare trees and a built one checked"
exit $failed
