#!/usr/bin/env bash
# Builds the libFuzzer targets with the AddressSanitizer build (build/test-asan, see scripts/configure.sh) and runs
# each for a bounded time over its seeds: the small corpora in Tests/Fuzz/Corpus and the node-text fixtures, as
# Tests/Fuzz/CMakeLists.txt lists them with each target's largest input. ORLIX_FUZZ_SECONDS sets the time (60)
# shared evenly by the targets without a time of their own; ORLIX_FUZZ_SESSION_SECONDS overrides those times.
# The mutations start from a fixed seed (ORLIX_FUZZ_SEED, 1), so a run's inputs are the same on every machine and
# a failure replays (its input is kept in build/test-asan/FuzzArtifacts); set another seed, or 0 for a random one,
# to search further.
set -euo pipefail
cd "$(dirname "$0")/.."
Seconds="${ORLIX_FUZZ_SECONDS:-60}"
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
BuildDir="$(./scripts/configure.sh ON)"
cmake --build "$BuildDir" --target OrlixFuzzTargets
# One line per target: <name> <largest input> <own time, 0 for a share> <seed folder>...
mapfile -t Targets < "$BuildDir/FuzzTargets.txt"
Shared=$(grep -c -E '^[^ ]+ [0-9]+ 0 ' "$BuildDir/FuzzTargets.txt" || true)
PerFuzzer=$(( Shared > 0 && Seconds / Shared > 0 ? Seconds / Shared : 1 ))
mkdir -p "$BuildDir/FuzzArtifacts"
Work="$(mktemp -d)"
trap 'rm -rf "$Work"' EXIT
for Target in "${Targets[@]}"; do
  read -r Fuzzer MaxLen OwnSeconds SeedDirs <<< "$Target"
  [ "$OwnSeconds" -gt 0 ] && OwnSeconds="${ORLIX_FUZZ_SESSION_SECONDS:-$OwnSeconds}" || OwnSeconds=$PerFuzzer
  mkdir -p "$Work/$Fuzzer"
  for SeedDir in $SeedDirs; do
    cp "$SeedDir"/* "$Work/$Fuzzer"/
  done
  "$BuildDir/Binaries/$Fuzzer" "$Work/$Fuzzer" -max_total_time="$OwnSeconds" -max_len="$MaxLen" -timeout=10 \
    -seed="${ORLIX_FUZZ_SEED:-1}" -artifact_prefix="$BuildDir/FuzzArtifacts/$Fuzzer-" -rss_limit_mb=2048 -print_final_stats=1
done
