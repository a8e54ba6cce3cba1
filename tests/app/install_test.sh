#!/bin/sh
# Installs the build into a scratch prefix and checks the installed program folder is complete
# and that the installed program runs from it, also through the command in bin.
# Usage: install_test.sh <build folder> <scratch folder>
set -u
build=$1
prefix=$2/prefix
rm -rf "$prefix"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
app=$prefix/lib/brenn
for f in Brenn BrennLED BrennFlower BrennKeypad tools/oad_image_tool tools/zOTAfileGen \
         converters/zigbee2mqtt/zorv_exposes.js converters/zha converters/deconz \
         Brenn.DE.lng Brenn-help.html hex; do
    [ -e "$app/$f" ] || fail "missing in the installed program folder: $f"
done
[ -x "$app/tools/oad_image_tool" ] || fail "oad_image_tool is not executable"
# Only the edition copies start the program: a copy under another name would start it with a
# switch made from that name.
for dir in "$build/app" "$app"; do
    for f in "$dir"/*; do
        [ -f "$f" ] && [ -x "$f" ] || continue
        case ${f##*/} in
        Brenn | BrennLED | BrennFlower | BrennKeypad) ;;
        *) fail "unexpected program in $dir: ${f##*/}" ;;
        esac
    done
done

cd "$2" || exit 1
out=$("$app/Brenn" /ota_index nofile 2>/dev/null) || fail "installed Brenn: exit code $?"
[ "$out" = "File not found: nofile" ] || fail "installed Brenn printed '$out'"
out=$("$prefix/bin/brenn" /ota_index nofile 2>/dev/null) || fail "bin/brenn: exit code $?"
[ "$out" = "File not found: nofile" ] || fail "bin/brenn printed '$out'"
echo "installed program folder complete"
