#!/usr/bin/env bash
# Installs what is missing, builds, and starts the station connected to the
# simulated unit. Extra arguments go to the station (e.g. --port /dev/ttyUSB0).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
if [ $# -eq 0 ]; then set -- --simulate --connect; fi
exec build/release/app/vantelor "$@"
