#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. The database 门诊.mdb is created
# in build/ (the program's directory) on the first start.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/qelvo1.0.exe
