#!/usr/bin/env bash
# Builds the libFuzzer targets with the AddressSanitizer build (build/test-asan, see scripts/configure.sh) and runs
# each for a bounded time over its seeds: the small corpora in Tests/Fuzz/Corpus and the node-text fixtures, as
# Tests/Fuzz/CMakeLists.txt lists them with each target's largest input. ORLIX_FUZZ_SECONDS sets the whole run's
# time (60), shared evenly by the targets.
set -euo pipefail
cd "$(dirname "$0")/.."
Seconds="${ORLIX_FUZZ_SECONDS:-60}"
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
BuildDir="$(./scripts/configure.sh ON)"
cmake --build "$BuildDir" --target OrlixFuzzTargets
# One line per target: <name> <largest input> <seed folder>...
mapfile -t Targets < "$BuildDir/FuzzTargets.txt"
PerFuzzer=$(( Seconds / ${#Targets[@]} > 0 ? Seconds / ${#Targets[@]} : 1 ))
Work="$(mktemp -d)"
trap 'rm -rf "$Work"' EXIT
for Target in "${Targets[@]}"; do
  read -r Fuzzer MaxLen SeedDirs <<< "$Target"
  mkdir -p "$Work/$Fuzzer"
  for SeedDir in $SeedDirs; do
    cp "$SeedDir"/* "$Work/$Fuzzer"/
  done
  "$BuildDir/Binaries/$Fuzzer" "$Work/$Fuzzer" -max_total_time="$PerFuzzer" -max_len="$MaxLen" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1
done
