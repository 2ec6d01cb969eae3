#!/bin/sh
# Runs a command on the X display given in DISPLAY with a window manager
# (openbox) managing it, as a desktop would; ends the manager afterwards.
set -u
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# The manager is in charge once it names its check window on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$manager" 2>/dev/null; then
    echo "with_window_manager: openbox did not start" >&2
    kill "$manager" 2>/dev/null
    exit 1
  fi
  sleep 0.05
done
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit $status
