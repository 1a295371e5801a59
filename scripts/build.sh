#!/usr/bin/env bash
# Builds into build/<name>: build.sh [release|sanitize] [TARGET...]
# With targets only those are built (and what they need); without, everything.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
[ $# -gt 0 ] && shift
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}; [ "$jobs" -gt 8 ] && jobs=8
dir=${VANTELOR_BUILD_ROOT:-build}/$kind
# A compiler cache, when the machine has one, makes a rebuild in a second
# work tree of the same sources nearly free.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
case "$kind" in
  release) cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELOR_WERROR=ON "${launcher[@]}" >/dev/null ;;
  sanitize) cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DVANTELOR_WERROR=ON -DVANTELOR_SANITIZE=ON "${launcher[@]}" >/dev/null ;;
  *) echo "usage: $0 [release|sanitize] [TARGET...]" >&2; exit 64 ;;
esac
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$dir" -j"$jobs" "${targets[@]}"
