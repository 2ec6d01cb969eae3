#!/usr/bin/env bash
# Builds everything and runs every test (GoogleTest and Qt Test through ctest).
# Usage: scripts/test.sh [--sanitize | --sanitize-fast] [ctest arguments ...]
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer in its
# own folder (build-sanitize/) and runs the same tests there; any report fails
# its test. --sanitize-fast does the same for the fast tests only (the programs
# without a window, ctest label "fast").
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sanitize=0
targets=()
case "${1:-}" in
  --sanitize) sanitize=1; shift ;;
  --sanitize-fast) sanitize=1; targets=(--target myravia_fast_tests); shift; set -- -L fast "$@" ;;
esac
bash "$root/scripts/setup.sh"
# Clones in other folders share cached compiles: paths are hashed relative to the clone.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ "$sanitize" -eq 1 ]; then
  build="${MYRAVIA_BUILD_DIR:-$root/build-sanitize}"
  # The benchmarks measure speed, which the sanitizers take away.
  options=(-DMYRAVIA_SANITIZE=ON -DMYRAVIA_BENCH=OFF)
  # The web engine's own code (Chromium inside Qt WebEngine) frees some objects
  # with a sized delete of another size: not ours, and it would stop every page test.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:new_delete_type_mismatch=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/support/leak_suppressions.txt}"
else
  build="${MYRAVIA_BUILD_DIR:-$root/build}"
  options=()
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${options[@]+"${options[@]}"}
cmake --build "$build" -j"$(nproc)" ${targets[@]+"${targets[@]}"}
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Every test program gives its cases a TIMEOUT (cmake/myravia_tests.cmake);
# this is the floor for anything registered otherwise.
ctest --output-on-failure --timeout 600 -j"$(nproc)" "$@"
