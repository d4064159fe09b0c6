#!/usr/bin/env bash
# Installs the Debian 12 or 13 packages the program needs to build, run and test (as root or with sudo).
set -euo pipefail
packages=(g++ cmake make pkg-config qt6-base-dev libsqlcipher-dev libssl-dev libicu-dev libsodium-dev
          fonts-noto-cjk qt6-translations-l10n)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
