#!/usr/bin/env bash
# Installs what the station needs to build on a Debian machine, when it is missing.
set -euo pipefail

# qt6-svg-dev renders the icon at build time; dpkg-dev (dpkg-shlibdeps) and
# desktop-file-utils build and check the Debian package and its menu entry;
# libsdl2-dev reads a gamepad or joystick; qt6-websockets-dev serves the
# remote control's WebSocket; chromium runs the remote panel's browser test;
# groff-base checks the manual pages.
packages=(cmake make g++ pkg-config qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev libsdl2-dev dpkg-dev desktop-file-utils
  qt6-websockets-dev chromium groff-base)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The browser test's driver runs on node and comes with npm; any node that has npm will do.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then missing+=(nodejs npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get install -y -q "${missing[@]}"; then
  $sudo apt-get update -q
  $sudo apt-get install -y -q "${missing[@]}"
fi
