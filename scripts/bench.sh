#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs each, writing JSON results.
set -euo pipefail
out=build-release
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DFW_BENCH=ON >/dev/null
cmake --build "$out" -j "$(nproc)"
mkdir -p "$out/bench-results"
for exe in "$out"/bench/*; do
  [ -x "$exe" ] && [ -f "$exe" ] || continue
  name=$(basename "$exe")
  echo "== $name"
  "$exe" --benchmark_out="$out/bench-results/$name.json" --benchmark_out_format=json
done
