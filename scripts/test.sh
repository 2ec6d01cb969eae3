#!/usr/bin/env bash
# Builds everything and runs every test (GoogleTest and Qt Test through ctest).
# Usage: scripts/test.sh [--sanitize] [ctest arguments ...]
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer in its
# own folder (build-sanitize/) and runs the same tests there; any report fails
# its test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi
bash "$root/scripts/setup.sh"
# Clones in other folders share cached compiles: paths are hashed relative to the clone.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ "$sanitize" -eq 1 ]; then
  build="${MYRAVIA_BUILD_DIR:-$root/build-sanitize}"
  # The benchmarks measure speed, which the sanitizers take away.
  options=(-DMYRAVIA_SANITIZE=ON -DMYRAVIA_BENCH=OFF)
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/support/leak_suppressions.txt}"
else
  build="${MYRAVIA_BUILD_DIR:-$root/build}"
  options=()
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${options[@]+"${options[@]}"}
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
