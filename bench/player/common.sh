# Shared by the player benchmarks (sourced, not run).

# A fresh home for one run, with no "default player" question in the way of
# the window; prints its path.
fresh_home() {
  local home="$1/home.$RANDOM$RANDOM"
  mkdir -p "$home/.config/Vantrel Corporation"
  printf '[Options]\nShowDefaultDialog=0\n' > "$home/.config/Vantrel Corporation/Myravia Player.ini"
  echo "$home"
}

# Prints "rss_kb pss_kb" of a running process (-1 when it is gone).
memory_of() {
  local rss pss
  rss=$(awk '/^Rss:/ {print $2}' "/proc/$1/smaps_rollup" 2>/dev/null || echo -1)
  pss=$(awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup" 2>/dev/null || echo -1)
  echo "${rss:--1} ${pss:--1}"
}

# Ends a process: politely, then after 5 s for good.
end_process() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# True when a headless Wayland desktop can be had here.
wayland_available() {
  command -v weston >/dev/null && ls /usr/lib/*/qt6/plugins/platforms/libqwayland* >/dev/null 2>&1
}

# Starts a headless weston (software drawing) with its socket "bench" in the
# runtime folder $1; sets weston_pid.
start_weston() {
  mkdir -m 700 -p "$1"
  local major pixman=--use-pixman
  major=$(weston --version | awk '{print $2}' | cut -d. -f1)
  [ "$major" -ge 11 ] && pixman=--renderer=pixman
  XDG_RUNTIME_DIR="$1" weston --backend=headless-backend.so "$pixman" --socket=bench \
    --width=1920 --height=1080 --idle-time=0 >/dev/null 2>&1 &
  weston_pid=$!
  for _ in $(seq 200); do [ -S "$1/bench" ] && break; sleep 0.05; done
}
