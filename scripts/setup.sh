#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Idempotent: packages already installed are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  ccache   # rebuilds of any clone on the machine reuse earlier compiles
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-webengine-dev
  libgl-dev libxkbcommon-dev
  libmpv-dev libavformat-dev libavcodec-dev libavutil-dev libswscale-dev ffmpeg
  mpv libcairo2-dev   # yardsticks for the benchmarks only
  libcdio-dev libcdio-paranoia-dev libcddb2-dev libasound2-dev
  zlib1g-dev
  libexpat1-dev   # presentations (.smi) are XML
  libfluidsynth-dev timgm6mb-soundfont   # MIDI: FFmpeg has no synthesiser
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  clang-format   # the format check among the tests
  xvfb xauth
  qt6-wayland   # Qt's Wayland platform: the player on a Wayland desktop
  weston        # a headless Wayland compositor for the tests that look at the player there
  openbox x11-utils   # window tests: a window manager decides the stacking; xprop sees it start
  xdotool             # clicking through the real player on a virtual screen
  dbus-daemon   # the remote-control tests start a private session bus
  fonts-dejavu-core   # the built-in skin and the guide movies draw their text with it
  shared-mime-info    # file associations map extensions to MIME types through it
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
