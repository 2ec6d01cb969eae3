#!/usr/bin/env bash
# Runs a test program on Qt's Wayland platform inside a headless weston of its
# own (software drawing, no GPU), then ends the compositor.
# Usage: run_in_weston.sh PROGRAM [ARGS...]; exits 77 (skipped) without weston.
set -u
# Every name of a --gtest_filter must still match a test: a renamed test would
# otherwise drop out of the run without a word.
for arg in "$@"; do
  case "$arg" in
    --gtest_filter=*)
      IFS=: read -r -a patterns <<<"${arg#--gtest_filter=}"
      for pattern in "${patterns[@]}"; do
        if ! QT_QPA_PLATFORM=offscreen "$1" --gtest_list_tests --gtest_filter="$pattern" 2>/dev/null |
            grep -q '^  '; then
          echo "no test matches $pattern"
          exit 1
        fi
      done ;;
  esac
done
command -v weston >/dev/null || { echo "weston is not installed"; exit 77; }
runtime="$(mktemp -d)"
chmod 700 "$runtime"
major=$(weston --version | awk '{print $2}' | cut -d. -f1)
pixman=--use-pixman
[ "${major:-0}" -ge 11 ] && pixman=--renderer=pixman
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so "$pixman" --socket=tests \
  --width=1280 --height=1024 --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do [ -S "$runtime/tests" ] && break; sleep 0.05; done
if [ ! -S "$runtime/tests" ]; then
  cat "$runtime/weston.log"; kill "$weston_pid" 2>/dev/null; rm -rf "$runtime"; exit 1
fi
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=tests QT_QPA_PLATFORM=wayland "$@"
status=$?
kill "$weston_pid" 2>/dev/null
wait "$weston_pid" 2>/dev/null
rm -rf "$runtime"
exit $status
