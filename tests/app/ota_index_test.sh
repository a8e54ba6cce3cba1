#!/bin/sh
# Runs "Brenn /ota_index" the way a script would: no display, no Qt platform chosen.
# Usage: ota_index_test.sh <path to Brenn> <scratch folder>
set -u
program=$1
scratch=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$scratch"
cd "$scratch" || exit 1
: > existing.zigbee
rm -f nofile

fail() { echo "FAIL: $*"; exit 1; }

out=$("$program" /ota_index nofile 2>/dev/null); rc=$?
[ "$rc" = 0 ] || fail "missing file: exit code $rc"
[ "$out" = "File not found: nofile" ] || fail "missing file: printed '$out'"

out=$("$program" /OTA_INDEX nofile 2>/dev/null); rc=$?
[ "$rc" = 0 ] || fail "upper-case switch: exit code $rc"
[ "$out" = "File not found: nofile" ] || fail "upper-case switch: printed '$out'"

out=$("$program" /ota_index existing.zigbee 2>&1); rc=$?
[ "$rc" = 0 ] || fail "existing file: exit code $rc"
[ -z "$out" ] || fail "existing file: printed '$out'"

out=$("$program" /ota_index 2>/dev/null); rc=$?
[ "$rc" = 0 ] || fail "no file argument: exit code $rc"
[ "$out" = "File not found: " ] || fail "no file argument: printed '$out'"

echo "ota_index: 4 passed, 0 failed"
