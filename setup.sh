#!/bin/bash
# Sets up a fresh Debian machine for Brenn, builds it, and then either starts the
# program ("run") or runs every test ("test"). Run as root (or with sudo).
set -euo pipefail
cd "$(dirname "$0")"

mode="${1:-run}"
jobs="$(nproc)"

packages=(build-essential cmake pkg-config qt6-base-dev libgl1-mesa-dev libgtest-dev
          srecord libssl-dev libpng-dev zlib1g-dev python3 python3-zigpy xxhash libxxhash-dev
          fonts-dejavu-core
          fonts-droid-fallback
          qt6-translations-l10n)
if [ "$mode" = test ]; then
    # clang and its runtimes for the libFuzzer entries.
    packages+=(nodejs npm clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    # npm ships with the NodeSource nodejs package; don't pull Debian's over it.
    if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
    if [ "$p" = nodejs ] && command -v node >/dev/null; then continue; fi
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

case "$mode" in
run)
    exec ./build/app/Brenn
    ;;
test)
    # zigbee-herdsman-converters for the Zigbee2MQTT host checks, exactly as the lock files pin them:
    # the version Zigbee2MQTT 1.x uses and the one Zigbee2MQTT 2.x ships.
    if command -v node >/dev/null && command -v npm >/dev/null; then
        (cd tests/hosts/zigbee2mqtt && npm ci --ignore-scripts --no-audit --no-fund)
        (cd tests/hosts/zigbee2mqtt-current && npm ci --ignore-scripts --no-audit --no-fund)
    fi
    ctest --test-dir build --output-on-failure -j "$jobs"
    # The Qt-free core again under AddressSanitizer and UndefinedBehaviorSanitizer.
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBRENN_SANITIZE=ON -DBRENN_CORE_ONLY=ON >/dev/null
    cmake --build build-asan -j "$jobs"
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -L core
    # The libFuzzer entries, built with clang over the core alone, each run a few seconds from its seed inputs.
    cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBRENN_CORE_ONLY=ON >/dev/null
    cmake --build build-fuzz -j "$jobs" --target fuzz
    ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz
    ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
