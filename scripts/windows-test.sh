#!/usr/bin/env bash
# Runs every test program of the Windows build (scripts/windows-build.sh) under Wine, headless,
# with CTest: its summary, and a non-zero exit on any failure. The tests run in a Wine prefix
# of their own (QELVORO_WINE_PREFIX, default wine/ in the cache folder of windows-deps.sh) on
# Qt's offscreen platform, which on Windows reads its fonts from one folder: Noto Sans CJK.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${QELVORO_WINDOWS_CACHE:-/var/cache/qelvoro-windows}
build=$PWD/build-windows
[ -e "$build/CTestTestfile.cmake" ] || { echo "no Windows build: run scripts/windows-build.sh" >&2; exit 1; }
export WINEPREFIX=${QELVORO_WINE_PREFIX:-$cache/wine}
export WINEDEBUG=-all
# A Chinese Windows: code page 936 (GBK) for the programs' 8-bit texts, as at the clinics.
export LC_ALL=zh_CN.UTF-8
# No Mono or Gecko: the programs need neither, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$build/fonts"
ln -sf /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc "$build/fonts/"
export QT_QPA_FONTDIR=$build/fonts

# Wine's server and background services are started first, apart from CTest: started by a
# test, they would inherit its output pipes and keep CTest waiting after the last test.
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 || true   # one may run already
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineboot -i >/dev/null 2>&1

# Drive D:, where the shipped settings keep the backups, is a scratch folder of the build.
rm -rf "$build/drive-d"
mkdir -p "$build/drive-d"
ln -sfn "$build/drive-d" "$WINEPREFIX/dosdevices/d:"

cd "$build"
ctest --no-tests=error --output-on-failure -j"$(nproc)" "$@"
