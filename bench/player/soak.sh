#!/usr/bin/env bash
# A long run must not grow: plays a playlist of short generated clips in the
# real player on a virtual screen and compares its resident memory and open
# file descriptors after the first clips with those after the last one.
# Usage: bench/player/soak.sh [build-dir] [clips] [early-clip]
# Exit status 1 when memory grew by more than 15 MB or descriptors grew, or
# when the player did not play every clip.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
clips="${2:-300}"
early="${3:-20}"
player="$build/apps/mvplayer/mvplayer"
for tool in xvfb-run ffmpeg; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -x "$player" ] || { echo "build the mvplayer target first" >&2; exit 2; }
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
# The clips are kept in the build folder and made again only when missing.
clipdir="$build/bench/player/soak_clips"
mkdir -p "$clipdir"

# One-second clips in the formats the player is asked to play most, each a
# different tone and picture so no two files are alike.
echo "soak: generating the clips that are missing in $clipdir" >&2
: > "$work/soak.m3u"
for i in $(seq 1 "$clips"); do
  n=$(printf '%03d' "$i")
  freq=$((200 + i * 7))
  case $((i % 5)) in
    0) out="$clipdir/clip_$n.mp4"; args=(-c:v mpeg4 -q:v 8 -c:a aac) ;;
    1) out="$clipdir/clip_$n.avi"; args=(-c:v mpeg4 -q:v 8 -c:a libmp3lame) ;;
    2) out="$clipdir/clip_$n.wmv"; args=(-c:v wmv2 -q:v 8 -c:a wmav2) ;;
    3) out="$clipdir/clip_$n.mp3"; args=(-vn -c:a libmp3lame) ;;
    4) out="$clipdir/clip_$n.wav"; args=(-vn -c:a pcm_s16le) ;;
  esac
  if [ ! -s "$out" ]; then
    ffmpeg -nostdin -loglevel error -y -threads 1 \
      -f lavfi -i "testsrc=size=320x240:rate=25:duration=1:decimals=0,hue=h=$((i * 17 % 360))" \
      -f lavfi -i "sine=frequency=$freq:duration=1" -shortest "${args[@]}" "$out.part.${out##*.}"
    mv "$out.part.${out##*.}" "$out"
  fi
  echo "$out" >> "$work/soak.m3u"
done

cat > "$work/inner.sh" <<INNER
set -u
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$HOME" "\$XDG_CONFIG_HOME" "\$XDG_DATA_HOME" "\$XDG_CACHE_HOME" "\$XDG_RUNTIME_DIR"
chmod 700 "\$XDG_RUNTIME_DIR"
# Nobody answers the default-player question on the virtual screen.
mkdir -p "\$XDG_CONFIG_HOME/Vantrel Corporation"
printf '[Options]\nShowDefaultDialog=0\n' > "\$XDG_CONFIG_HOME/Vantrel Corporation/Myravia Player.ini"
"$player" /Play "$work/soak.m3u" > "$work/player.log" 2>&1 &
pid=\$!
sample() {  # name: resident memory (kB) and open descriptors now; what they are goes to a file
  for f in /proc/\$pid/fd/*; do readlink "\$f"; done | sed 's/\[[0-9]*\]/[]/' | sort > "$work/fds_\$1"
  echo "\$1 rss_kb=\$(awk '/^VmRSS/ {print \$2}' /proc/\$pid/status) fds=\$(ls /proc/\$pid/fd | wc -l)"
}
# The clip open right now, from the player's own descriptors (0 when none).
current() {
  ls -l /proc/\$pid/fd 2>/dev/null | sed -n 's#.*/soak_clips/clip_0*\([0-9][0-9]*\)\..*#\1#p' | sort -n | tail -1
}
seen=0; early_line=""; late_line=""; start=\$(date +%s); last_open=\$start
while kill -0 \$pid 2>/dev/null; do
  c=\$(current); c=\${c:-0}
  if [ "\$c" -gt "\$seen" ]; then
    seen=\$c
    echo "\$(sample "clip_\$seen")" >> "$work/curve"
    # Both samples at the same moment of a clip: just after it opened.
    if [ -z "\$early_line" ] && [ "\$seen" -gt "$early" ]; then early_line=\$(sample "after_$early"); fi
    if [ "\$seen" -ge "$clips" ]; then late_line=\$(sample "after_\$((seen - 1))"); fi
  fi
  # Done once the last clip has been seen and has closed.
  if [ "\$seen" -ge "$clips" ] && [ "\$c" -eq 0 ]; then break; fi
  # A clip that never comes: give up after a long silence.
  if [ "\$c" -ne 0 ]; then last_open=\$(date +%s); fi
  if [ \$((\$(date +%s) - last_open)) -gt 30 ]; then echo "soak: no clip open for 30 s after clip \$seen" >&2; break; fi
  sleep 0.1
done
elapsed=\$((\$(date +%s) - start))
sleep 1
if kill -0 \$pid 2>/dev/null; then
  end_line=\$(sample "at_rest_after_all")
  kill \$pid
  wait \$pid 2>/dev/null
else
  wait \$pid 2>/dev/null
  end_line="the player ended by itself (status \$?) after clip \$seen; its log: $build/bench/player/soak_player.log"
fi
cp "$work/player.log" "$build/bench/player/soak_player.log"
echo "clips_played=\$seen of $clips in \${elapsed}s"
# Memory and descriptors as each twentieth clip opened.
awk '{ split(\$1, a, "_"); if ((a[2] - 1) % 20 == 0) print "  " \$0 }' "$work/curve" >&2
# Descriptors held at the early sample but not the late one, and the reverse.
diff "$work/fds_after_$early" "$work/fds_after_\$((seen - 1))" | grep '^[<>]' | sed 's/^/  fd /' >&2
echo "\$early_line"
echo "\$late_line"
echo "\$end_line"
INNER
echo "soak: playing them (about one second each)" >&2
result="$(xvfb-run -a -s '-screen 0 1280x800x24' bash "$work/inner.sh")" || true
echo "$result"
early_rss=$(echo "$result" | sed -n 2p | sed 's/.*rss_kb=\([0-9]*\).*/\1/')
late_rss=$(echo "$result" | sed -n 3p | sed 's/.*rss_kb=\([0-9]*\).*/\1/')
early_fds=$(echo "$result" | sed -n 2p | sed 's/.*fds=\([0-9]*\).*/\1/')
late_fds=$(echo "$result" | sed -n 3p | sed 's/.*fds=\([0-9]*\).*/\1/')
played=$(echo "$result" | sed -n 1p | sed 's/clips_played=\([0-9]*\).*/\1/')
if [ -z "$early_rss" ] || [ -z "$late_rss" ] || [ "$played" -lt "$clips" ]; then
  echo "FAIL: the run did not reach every clip (see above)"; exit 1
fi
growth=$((late_rss - early_rss))
echo "rss growth: ${growth} kB; fd growth: $((late_fds - early_fds))"
if [ "$growth" -gt 15360 ] || [ "$late_fds" -gt "$early_fds" ]; then
  echo "FAIL: the long run grew"; exit 1
fi
echo "PASS: memory grew by at most 15 MB, descriptors did not grow"
