#!/usr/bin/env bash
# Builds every libFuzzer target with clang under ASan+UBSan and runs each for a
# bounded time against its committed corpus (fuzz/corpus/<target>/).
# Usage: scripts/fuzz.sh [seconds-per-target] [target ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
secs="${1:-60}"; shift || true
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMYRAVIA_FUZZ=ON -DMYRAVIA_TESTS=OFF -DMYRAVIA_BENCH=OFF
cmake --build "$build" -j"$(nproc)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find "$build/fuzz" -type f -executable -name 'fuzz_*' -printf '%f\n' | sort)
fi
status=0
for t in "${targets[@]}"; do
  bin="$(find "$build/fuzz" -type f -executable -name "$t" | head -1)"
  corpus="$root/fuzz/corpus/${t#fuzz_}"
  mkdir -p "$corpus" "$build/crashes/$t"
  echo "== $t for ${secs}s"
  if ! "$bin" -max_total_time="$secs" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
       -artifact_prefix="$build/crashes/$t/" "$corpus"; then
    echo "!! $t found a failure; see $build/crashes/$t" >&2
    status=1
  fi
done
exit $status
