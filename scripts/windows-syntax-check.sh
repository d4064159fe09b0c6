#!/usr/bin/env bash
# Compiles the sources for Windows, syntax only, with Debian's MinGW cross compiler (apt-get
# install g++-mingw-w64-x86-64; its posix variant, which has std::thread as MSVC has) against
# the Linux Qt 6 and library headers, so that the Windows branches are known to compile.
# Nothing is built or linked. Arguments: the files to check (default: every source file).
# Not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
qt=/usr/include/x86_64-linux-gnu/qt6
# The libraries' headers, without the rest of /usr/include (glibc's headers must stay out).
headers=$(mktemp -d)
trap 'rm -rf "$headers"' EXIT
ln -s /usr/include/sodium.h /usr/include/sodium /usr/include/unicode "$headers"/
mkdir "$headers"/openssl
ln -s /usr/include/openssl/* /usr/include/x86_64-linux-gnu/openssl/* "$headers"/openssl/
# The tests' meta-object code is generated at build time; declarations suffice here.
for test in tests/tst_*.cpp tests/data/tst_*.cpp; do
  touch "$headers/$(basename "$test" .cpp).moc"
done
files=("$@")
[ ${#files[@]} -gt 0 ] || mapfile -t files < <(git ls-files '*.cpp')
# QT_STATIC: the Linux Qt headers would otherwise declare every Qt function a DLL import.
printf '%s\n' "${files[@]}" | xargs -P3 -I{} x86_64-w64-mingw32-g++-posix -fsyntax-only -std=c++20 \
  -Wall -Wextra -DQT_STATIC -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB -DQT_PRINTSUPPORT_LIB \
  -DQT_TESTLIB_LIB -DSQLITE_HAS_CODEC -I. -Itests -I"$qt" -I"$qt"/QtCore -I"$qt"/QtGui \
  -I"$qt"/QtWidgets -I"$qt"/QtPrintSupport -I"$qt"/QtTest -I/usr/include/sqlcipher -I"$headers" {}
echo "${#files[@]} files compile for Windows"
