#!/usr/bin/env bash
# Start-up and memory of the real mvplayer program, measured from outside and side
# by side with mpv (and Audacious or qmmp when installed) under one X server:
#   - exec to the first viewable main window, and to the first painted one
#     (the window shows the skin; with a clip, the first video frame);
#   - resident (RSS) and proportional (PSS) memory 4 s after the window;
#   - then, in a headless weston (software drawing), the same memory figures against
#     mpv's software Wayland output, and our own start trace's time to the first
#     painted window (Wayland offers no outside view of other programs' windows).
# Runs alternate (ours, mpv, ours, ...) in fresh homes; prints medians. Both
# play with their default audio output; mpv draws with --vo=x11, its lightest
# output on an X server without a GPU.
# Usage: bench/player/startup_vs_mpv.sh [build-dir] [pairs]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
pairs="${2:-5}"
player="$build/apps/mvplayer/mvplayer"
# shellcheck source=common.sh
. "$root/bench/player/common.sh"
for tool in Xvfb ffmpeg mpv cc; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -x "$player" ] || { echo "build the mvplayer target first" >&2; exit 2; }
work="$(mktemp -d)"
cleanup() { [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
cc -O2 -o "$work/probe" "$root/bench/player/window_probe.c" -lX11
clip="$work/clip.mp4"
# A magenta square on the test picture tells the first video frame from the skin.
ffmpeg -nostdin -loglevel error -y \
  -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=30,drawbox=x=0:y=0:w=480:h=480:color=0xff00ff@1:t=fill" \
  -f lavfi -i "sine=frequency=440:duration=30" -c:v libx264 -preset veryfast -c:a aac -shortest "$clip"

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done 2>/dev/null || sleep 1

# One run: prints "visible_ms painted_ms rss_kb pss_kb".
measure() {
  local title="$1" colours="$2"; shift 2
  local home out pid visible painted memory
  home=$(fresh_home "$work")
  out=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" DBUS_SESSION_BUS_ADDRESS=disabled: \
        "$work/probe" "$title" "$colours" 15000 "$@")
  read -r pid visible painted <<<"$out"
  sleep 4
  memory=$(memory_of "$pid")
  end_process "$pid"
  echo "$visible $painted $memory"
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print -1; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

declare -A runs
others=()
command -v audacious >/dev/null && others+=(audacious)
command -v qmmp >/dev/null && others+=(qmmp)
for i in $(seq "$pairs"); do
  runs[ours_idle]+="$(measure "Myravia Player" 8 "$player")"$'\n'
  runs[mpv_idle]+="$(measure mpvbench 1 mpv --no-config --idle=yes --force-window=yes --vo=x11 --ao=null --title=mpvbench)"$'\n'
  runs[ours_clip]+="$(measure "Myravia Player" "#ff00ff" "$player" "$clip")"$'\n'
  runs[mpv_clip]+="$(measure mpvbench "#ff00ff" mpv --no-config --vo=x11 --title=mpvbench "$clip")"$'\n'
  for o in ${others[@]+"${others[@]}"}; do
    case "$o" in
      audacious) runs[audacious]+="$(measure Audacious 8 audacious)"$'\n' ;;
      qmmp) runs[qmmp]+="$(measure qmmp 8 qmmp)"$'\n' ;;
    esac
  done
done

col() { printf '%s' "${runs[$1]}" | awk -v c="$2" 'NF {print $c}' | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a < 0 || b <= 0) print "-"; else printf "%.2f", a / b}'; }
echo "medians of $pairs alternating runs under one X server ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-34s %10s %10s %7s\n' "case" "ours" "mpv" "ratio"
row() {
  local what="$1" ours="$2" mpv="$3" c="$4" unit="$5"
  local a b
  a=$(col "$ours" "$c"); b=$(col "$mpv" "$c")
  printf '%-34s %8s%s %8s%s %7s\n' "$what" "$a" "$unit" "$b" "$unit" "$(ratio "$a" "$b")"
}
row "idle: to the visible window" ours_idle mpv_idle 1 ms
row "idle: to the painted window" ours_idle mpv_idle 2 ms
row "idle: resident memory" ours_idle mpv_idle 3 kB
row "idle: proportional memory" ours_idle mpv_idle 4 kB
row "clip: to the visible window" ours_clip mpv_clip 1 ms
row "clip: to the first video frame" ours_clip mpv_clip 2 ms
row "clip: resident memory while playing" ours_clip mpv_clip 3 kB
row "clip: proportional memory" ours_clip mpv_clip 4 kB
for o in ${others[@]+"${others[@]}"}; do
  printf '%-34s %8sms %8skB (visible, resident)\n' "$o" "$(col "$o" 1)" "$(col "$o" 3)"
done

# Wayland: memory at rest beside mpv --vo=wlshm, and our start trace.
if ! wayland_available; then
  echo "Wayland: weston or Qt's Wayland platform is not installed"
  exit 0
fi
runtime="$work/wayland-runtime"
start_weston "$runtime"
trap 'kill "$weston_pid" 2>/dev/null; cleanup' EXIT

# One run on Wayland: prints "painted_ms rss_kb pss_kb" (painted_ms from our
# trace, -1 for mpv).
measure_wl() {
  local home trace="$work/trace.$RANDOM"
  home=$(fresh_home "$work")
  env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=bench QT_QPA_PLATFORM=wayland \
    MYRAVIA_START_TRACE=1 HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" DBUS_SESSION_BUS_ADDRESS=disabled: \
    "$@" >/dev/null 2>"$trace" &
  local pid=$!
  sleep 4
  local memory painted
  memory=$(memory_of "$pid")
  end_process "$pid"
  painted=$(awk '/start trace:.*first skinned window painted/ {print $3; exit}' "$trace")
  echo "${painted:--1} $memory"
}
for i in $(seq "$pairs"); do
  runs[wl_ours_idle]+="$(measure_wl "$player")"$'\n'
  runs[wl_mpv_idle]+="$(measure_wl mpv --no-config --idle=yes --force-window=yes --vo=wlshm --ao=null)"$'\n'
  runs[wl_ours_clip]+="$(measure_wl "$player" "$clip")"$'\n'
  runs[wl_mpv_clip]+="$(measure_wl mpv --no-config --vo=wlshm "$clip")"$'\n'
done
echo "Wayland (headless weston, pixman), medians of $pairs alternating runs"
printf '%-34s %10s\n' "our start trace" "ours"
printf '%-34s %8sms\n' "idle: to the first painted window" "$(col wl_ours_idle 1)"
printf '%-34s %8sms\n' "clip: to the first painted window" "$(col wl_ours_clip 1)"
printf '%-34s %10s %10s %7s\n' "case" "ours" "mpv" "ratio"
row "idle: resident memory" wl_ours_idle wl_mpv_idle 2 kB
row "idle: proportional memory" wl_ours_idle wl_mpv_idle 3 kB
row "clip: resident memory while playing" wl_ours_clip wl_mpv_clip 2 kB
row "clip: proportional memory" wl_ours_clip wl_mpv_clip 3 kB
