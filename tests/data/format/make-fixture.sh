#!/usr/bin/env bash
# Makes this folder's fixture for the SQLCipher release of the system it runs on: sqlcipher3.mdb
# was made on Debian 12 (SQLCipher 3.4.1), sqlcipher4.mdb on a fresh Debian 13 (SQLCipher 4.6.1),
# each with this script after scripts/install-deps.sh. An existing fixture is left alone.
# windows-sqlcipher3.mdb was made by the Windows build under Wine: after scripts/windows-build.sh,
# scripts/wine-run.sh build-windows/make_format_fixture.exe "$(winepath -w tests/data/format)".
set -euo pipefail
cd "$(dirname "$0")/../../.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target make_format_fixture -j"$(nproc)"
build/make_format_fixture tests/data/format
