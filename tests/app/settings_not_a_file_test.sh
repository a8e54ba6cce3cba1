#!/bin/sh
# "Brenn -f <pipe>" must refuse the pipe at once instead of waiting for a writer for ever.
# The refusal shows a box (nobody clicks it offscreen), so the test waits only for the refusal on
# stderr, with a generous limit that only a hang reaches, and then ends the program itself.
# Usage: settings_not_a_file_test.sh <path to Brenn> <scratch folder>
set -u
program=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch" || exit 1
mkfifo settings.fifo
mkdir settings.folder

fail() { echo "FAIL: $*"; exit 1; }

for target in settings.fifo settings.folder; do
    QT_QPA_PLATFORM=offscreen "$program" -f "$PWD/$target" >out.txt 2>err.txt &
    pid=$!
    seen=no
    i=0
    while [ $i -lt 600 ]; do
        if grep -q "not a regular file.*$PWD/$target" err.txt; then seen=yes; break; fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
        i=$((i + 1))
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    grep -q "not a regular file.*$PWD/$target" err.txt && seen=yes
    [ "$seen" = yes ] || fail "$target: no refusal on stderr: $(cat err.txt)"
    [ -p settings.fifo ] || fail "$target: the pipe was replaced"
    [ -d settings.folder ] || fail "$target: the folder was replaced"
done
echo "settings_not_a_file: 2 passed, 0 failed"
