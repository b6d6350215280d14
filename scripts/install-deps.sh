#!/usr/bin/env bash
# Installs every Debian package the game, its servers, its tests and its benchmarks need.
# Safe to run again: it only installs what is missing.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config git
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
    libbox2d-dev libimgui-dev
    libcurl4-openssl-dev libssl-dev nlohmann-json3-dev
    libenet-dev libcpp-httplib-dev libsqlite3-dev libboost-dev
    libpq-dev postgresql
    libsecret-1-dev gnome-keyring dbus
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    fonts-dejavu-core
    xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
