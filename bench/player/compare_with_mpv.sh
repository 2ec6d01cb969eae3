#!/usr/bin/env bash
# Start-up (to the window and to the guide's movies drawn), memory at rest and playback
# processor time of the player, side by side with the mpv program on the same machine
# and the same virtual screen.
# Usage: bench/player/compare_with_mpv.sh [build-dir] [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
secs="${2:-20}"
bench="$build/bench/player/bench_player"
for tool in xvfb-run ffmpeg mpv xwininfo; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
[ -x "$bench" ] || { echo "build the bench_player target first" >&2; exit 2; }
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
clip="$work/clip720.mp4"
ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=$((secs + 2))" \
  -f lavfi -i "sine=frequency=440:duration=$((secs + 2))" -c:v mpeg4 -q:v 5 -c:a aac -shortest "$clip"

cat > "$work/inner.sh" <<INNER
set -euo pipefail
export HOME="$work/home"; mkdir -p "\$HOME"
# Ours: start-up and memory at rest; also timed from outside like mpv below.
t0=\$(date +%s%N)
"$bench" startup > "$work/ours_start" 2>/dev/null &
pid=\$!
until xwininfo -root -tree 2>/dev/null | grep -q '"Myravia Player"'; do sleep 0.01; done
t1=\$(date +%s%N)
wait \$pid
ours_start="\$(tail -1 "$work/ours_start") window_ms=\$(( (t1 - t0) / 1000000 ))"
# mpv: time until its window is on the screen, then memory at rest.
t0=\$(date +%s%N)
mpv --no-config --idle=yes --force-window=yes --vo=x11 --ao=null --title=mpvbench >/dev/null 2>&1 &
pid=\$!
until xwininfo -root -tree 2>/dev/null | grep -q mpvbench; do sleep 0.01; done
t1=\$(date +%s%N)
sleep 2
mpv_rss=\$(awk '/VmRSS/ {print \$2}' /proc/\$pid/status)
kill \$pid; wait \$pid 2>/dev/null || true
echo "ours: \$ours_start"
echo "mpv:  window_ms=\$(( (t1 - t0) / 1000000 )) rss_kb=\$mpv_rss"
# Playback of the 720p clip for the same time, audio to nowhere in both.
ours_play=\$("$bench" play "$clip" $secs 2>/dev/null | tail -1)
/usr/bin/time -f "%U %S" -o "$work/mpv_time" mpv --no-config --vo=x11 --ao=null --length=$secs "$clip" >/dev/null 2>&1 || true
mpv_cpu=\$(tail -1 "$work/mpv_time" | awk '{print \$1 + \$2}')
echo "ours: \$ours_play"
echo "mpv:  cpu_s=\$mpv_cpu"
INNER
xvfb-run -a -s '-screen 0 1920x1080x24' bash "$work/inner.sh"

# The same playback in a headless Wayland compositor (software drawing), against
# mpv's own software output there (wlshm).
if command -v weston >/dev/null && command -v mpv >/dev/null; then
  runtime="$work/wayland-runtime"; mkdir -m 700 -p "$runtime"
  major=$(weston --version | awk '{print $2}' | cut -d. -f1)
  pixman=--use-pixman; [ "$major" -ge 11 ] && pixman=--renderer=pixman
  XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so "$pixman" --socket=bench \
    --width=1920 --height=1080 --idle-time=0 >/dev/null 2>&1 &
  weston_pid=$!
  until [ -S "$runtime/bench" ]; do sleep 0.05; done
  ours_wl=$(env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=bench \
    QT_QPA_PLATFORM=wayland "$bench" play "$clip" "$secs" 2>/dev/null | tail -1)
  env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=bench /usr/bin/time -f "%U %S" \
    -o "$work/mpv_wl_time" mpv --no-config --vo=wlshm --ao=null --length="$secs" "$clip" >/dev/null 2>&1 || true
  kill "$weston_pid"; wait "$weston_pid" 2>/dev/null || true
  echo "wayland ours: $ours_wl"
  echo "wayland mpv (wlshm): cpu_s=$(tail -1 "$work/mpv_wl_time" | awk '{print $1 + $2}')"
fi
echo "load: $(uptime)"
