#!/usr/bin/env bash
# Builds the Debian package of the station with CPack: the release build,
# installed under /usr (programs, help texts, camera control lists, desktop
# entry, icons), depending on the Qt 6 runtime packages it links. Prints the
# package's path; install it with `apt-get install ./PATH` or `dpkg -i PATH`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
out=build/package
rm -rf "$out"
cpack -G DEB --config build/release/CPackConfig.cmake -B "$out" >"$out.log" 2>&1 || { cat "$out.log" >&2; exit 1; }
deb=$(ls "$out"/*.deb)
dpkg-deb -f "$deb"
echo "$deb"
