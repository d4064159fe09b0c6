#!/usr/bin/env bash
# Cross-builds qelvo1.0.exe and every test program for 64-bit Windows into build-windows/,
# against the prefix that scripts/windows-deps.sh made (QELVORO_WINDOWS_CACHE, default
# /var/cache/qelvoro-windows), and lays out build-windows/Qelvoro/: the folder a clinic copies
# to a PC and starts qelvo1.0.exe from (the program, every DLL it needs, Qt's plugins and
# Chinese texts), and Qelvoro.zip of it.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${QELVORO_WINDOWS_CACHE:-/var/cache/qelvoro-windows}
prefix=$cache/prefix
build=build-windows
dist=$build/Qelvoro
[ -e "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || { echo "no Windows prefix in $prefix: run scripts/windows-deps.sh" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/windows-toolchain.cmake" -DQELVORO_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh" >/dev/null
cmake --build "$build" -j"$(nproc)"
cmake --build "$build" --target make_format_fixture -j"$(nproc)"

# Where the DLLs come from: the prefix and the MinGW runtime (C++, GCC and thread libraries).
runtime_dirs=("$prefix/bin" "$prefix/lib" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
              /usr/x86_64-w64-mingw32/lib)

# Prints the DLLs that the given programs and libraries need, and those they need in turn, that
# are not Windows' own (found in none of the runtime folders).
needed_dlls() {
  local todo=("$@") seen=() file name dir
  while [ ${#todo[@]} -gt 0 ]; do
    file=${todo[0]}
    todo=("${todo[@]:1}")
    for name in $(x86_64-w64-mingw32-objdump -p "$file" | awk '/DLL Name:/ { print $3 }'); do
      [[ " ${seen[*]} " == *" $name "* ]] && continue
      seen+=("$name")
      for dir in "${runtime_dirs[@]}"; do
        if [ -e "$dir/$name" ]; then
          echo "$dir/$name"
          todo+=("$dir/$name")
          break
        fi
      done
    done
  done
}

# Puts beside the programs in folder $1 the DLLs, Qt's plugins and Qt's Chinese texts they need;
# the further arguments name the platform plugins (the tests also need the offscreen one).
lay_out_runtime() {
  local folder=$1 platform
  shift
  mkdir -p "$folder"/{platforms,styles,translations}
  for platform in "$@"; do
    cp -u "$prefix/plugins/platforms/$platform.dll" "$folder/platforms/"
  done
  cp -u "$prefix"/plugins/styles/*.dll "$folder/styles/"
  needed_dlls "$folder"/*.exe "$folder"/platforms/*.dll "$folder"/styles/*.dll | sort -u | xargs -r cp -u -t "$folder"
  cp -u /usr/share/qt6/translations/qtbase_zh_CN.qm "$folder/translations/"
  # Qt looks for its plugins and texts beside the program, not in the prefix it was built in.
  printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$folder/qt.conf"
}

lay_out_runtime "$build" qwindows qoffscreen
rm -rf "$dist"
mkdir -p "$dist"
cp "$build/qelvo1.0.exe" "$dist/"
lay_out_runtime "$dist" qwindows
rm -f "$build/Qelvoro.zip"
(cd "$build" && zip -qr Qelvoro.zip Qelvoro)
echo "Windows build: $build/qelvo1.0.exe and its tests; the clinic's folder: $dist ($build/Qelvoro.zip)"
