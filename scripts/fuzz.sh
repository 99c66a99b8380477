#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer) and runs each for a bounded time over its seeds:
# the small corpus in Tests/Fuzz/Corpus and the node-text fixtures. ORLIX_FUZZ_SECONDS sets the time (60), shared
# equally by the targets.
set -euo pipefail
cd "$(dirname "$0")/.."
Seconds="${ORLIX_FUZZ_SECONDS:-60}"
BuildDir=build/fuzz
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
Launcher=()
command -v ccache >/dev/null && Launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S Tests/Fuzz -B "$BuildDir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${Launcher[@]}" >/dev/null
cmake --build "$BuildDir"
Share=$(( Seconds / 2 > 0 ? Seconds / 2 : 1 ))
Work="$(mktemp -d)"
trap 'rm -rf "$Work"' EXIT
mkdir -p "$Work"/T3DImport "$Work"/GraphLayout
cp Tests/Fuzz/Corpus/T3DImport/* Tests/Fixtures/T3D/* "$Work"/T3DImport/
cp Tests/Fuzz/Corpus/GraphLayout/* "$Work"/GraphLayout/
"$BuildDir"/Binaries/T3DImportFuzzer "$Work"/T3DImport -max_total_time="$Share" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1
"$BuildDir"/Binaries/GraphLayoutFuzzer "$Work"/GraphLayout -max_total_time="$Share" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1
