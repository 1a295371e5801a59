#!/usr/bin/env bash
# Installs what is missing, builds the station and the simulated unit (not the
# tests and benchmarks), and starts the station connected to the simulated
# unit. Extra arguments go to the station (e.g. --port /dev/ttyUSB0).
#
# The station runs in a working folder of its own outside the work tree, so
# the files it keeps in its working folder (VANTELOR.BIN, VANTELOR.LOG) stay
# out of the repository: $VANTELOR_WORKDIR when set, else
# $XDG_STATE_HOME/vantelor (~/.local/state/vantelor).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup.sh
scripts/build.sh release vantelor vantelor-sim
build=${VANTELOR_BUILD_ROOT:-build}
case "$build" in /*) ;; *) build=$root/$build ;; esac
work=${VANTELOR_WORKDIR:-${XDG_STATE_HOME:-$HOME/.local/state}/vantelor}
mkdir -p "$work"
echo "run.sh: the station runs in $work" >&2
if [ $# -eq 0 ]; then set -- --simulate --connect; fi
cd "$work"
exec "$build/release/app/vantelor" "$@"
