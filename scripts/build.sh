#!/usr/bin/env bash
# Builds into build/<name>: build.sh [release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}; [ "$jobs" -gt 8 ] && jobs=8
# A compiler cache, when the machine has one, makes a rebuild in a second
# work tree of the same sources nearly free.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
case "$kind" in
  release) cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELOR_WERROR=ON "${launcher[@]}" >/dev/null ;;
  sanitize) cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVANTELOR_WERROR=ON -DVANTELOR_SANITIZE=ON "${launcher[@]}" >/dev/null ;;
  *) echo "usage: $0 [release|sanitize]" >&2; exit 2 ;;
esac
cmake --build "build/$kind" -j"$jobs"
