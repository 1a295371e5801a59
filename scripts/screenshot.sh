#!/usr/bin/env bash
# Takes the README's picture of the station: the main window online against
# the simulated unit, after a jog, under a virtual X display (Xvfb).
#   bash scripts/screenshot.sh [--scale 2] [OUTPUT.png]
# --scale 2 takes it at a device pixel ratio of 2, for checking the high-DPI
# rendering; the default output is docs/station.png (docs/station@2x.png).
set -euo pipefail
cd "$(dirname "$0")/.."
scale=1
if [ "${1:-}" = "--scale" ]; then scale=$2; shift 2; fi
out=${1:-docs/station.png}
[ "$scale" = 1 ] || out=${1:-docs/station@${scale}x.png}

scripts/setup.sh
if ! command -v xvfb-run >/dev/null; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y -q xvfb xauth || { $sudo apt-get update -q && $sudo apt-get install -y -q xvfb xauth; }
fi
scripts/build.sh release

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 1600x1200x24" build/release/tests/window/vantelor_grab_screens "$shots"
mkdir -p "$(dirname "$out")"
cp "$shots/main.png" "$out"
echo "$out"
