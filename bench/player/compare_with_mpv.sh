#!/usr/bin/env bash
# Processor time of the real mvplayer while it plays a 720p clip, measured from
# outside (the process's own user and system time, all threads) and side by side
# with mpv: on a virtual X screen against `mpv --vo=x11`, then in a headless
# weston (software drawing) against mpv's software Wayland output (`--vo=wlshm`).
# Runs alternate (ours, mpv, ours, ...) in fresh homes; each counts the processor
# time of `seconds` of playback after the first 3 s; prints medians and ratios.
# Both play with their default audio output.
# Usage: bench/player/compare_with_mpv.sh [build-dir] [seconds] [pairs]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
secs="${2:-20}"
pairs="${3:-3}"
player="$build/apps/mvplayer/mvplayer"
# shellcheck source=common.sh
. "$root/bench/player/common.sh"
for tool in Xvfb xdpyinfo ffmpeg mpv; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -x "$player" ] || { echo "build the mvplayer target first" >&2; exit 2; }
work="$(mktemp -d)"
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
clip="$work/clip720.mp4"
ffmpeg -nostdin -loglevel error -y \
  -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=$((secs + 8))" \
  -f lavfi -i "sine=frequency=440:duration=$((secs + 8))" -c:v mpeg4 -q:v 5 -c:a aac -shortest "$clip"
tick=$(getconf CLK_TCK)

# One run of "$@" in a fresh home: prints the processor seconds of `secs` seconds
# of playback after the first 3, and the resident memory at the end (kB).
measure() {
  local home
  home=$(fresh_home "$work")
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" DBUS_SESSION_BUS_ADDRESS=disabled: "$@" >/dev/null 2>&1 &
  local pid=$! a b rss
  sleep 3
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$secs"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo -1)
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo -1)
  end_process "$pid"
  if [ "$b" = -1 ]; then echo "-1 -1"; return; fi
  awk -v a="$a" -v b="$b" -v t="$tick" -v r="$rss" 'BEGIN {printf "%.2f %s\n", (b - a) / t, r}'
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print -1; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
declare -A runs
col() { printf '%s' "${runs[$1]}" | awk -v c="$2" 'NF {print $c}' | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a < 0 || b <= 0) print "-"; else printf "%.2f", a / b}'; }
row() {
  local what="$1" ours="$2" mpv="$3" c="$4" unit="$5" a b
  a=$(col "$ours" "$c"); b=$(col "$mpv" "$c")
  printf '%-44s %9s%s %9s%s %7s\n' "$what" "$a" "$unit" "$b" "$unit" "$(ratio "$a" "$b")"
}

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
for _ in $(seq "$pairs"); do
  runs[ours_x11]+="$(export DISPLAY="$display"; measure "$player" "$clip")"$'\n'
  runs[mpv_x11]+="$(export DISPLAY="$display"; measure mpv --no-config --vo=x11 "$clip")"$'\n'
done
kill "$xvfb"; wait "$xvfb" 2>/dev/null || true; xvfb=

wayland=
if wayland_available; then
  runtime="$work/wayland-runtime"
  start_weston "$runtime"
  on_wayland() { unset DISPLAY; export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=bench; }
  for _ in $(seq "$pairs"); do
    runs[ours_wl]+="$(on_wayland; export QT_QPA_PLATFORM=wayland; measure "$player" "$clip")"$'\n'
    runs[mpv_wl]+="$(on_wayland; measure mpv --no-config --vo=wlshm "$clip")"$'\n'
  done
  kill "$weston_pid"; wait "$weston_pid" 2>/dev/null || true; weston_pid=
  wayland=yes
fi

echo "medians of $pairs alternating runs, ${secs} s of 720p playback each ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-44s %10s %10s %7s\n' "case" "ours" "mpv" "ratio"
row "X11 (Xvfb): processor time, mpv --vo=x11" ours_x11 mpv_x11 1 s
row "X11 (Xvfb): resident memory at the end" ours_x11 mpv_x11 2 kB
if [ -n "$wayland" ]; then
  row "Wayland (weston): processor time, --vo=wlshm" ours_wl mpv_wl 1 s
  row "Wayland (weston): resident memory at the end" ours_wl mpv_wl 2 kB
else
  echo "Wayland: weston or Qt's Wayland platform is not installed"
fi
