#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer) and runs each for a bounded time over its seeds:
# the small corpus in Tests/Fuzz/Corpus and the node-text fixtures. ORLIX_FUZZ_SECONDS sets the time (60).
set -euo pipefail
cd "$(dirname "$0")/.."
Seconds="${ORLIX_FUZZ_SECONDS:-60}"
BuildDir=build/fuzz
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
Launcher=()
command -v ccache >/dev/null && Launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S Tests/Fuzz -B "$BuildDir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${Launcher[@]}" >/dev/null
cmake --build "$BuildDir"
Work="$(mktemp -d)"
trap 'rm -rf "$Work"' EXIT
cp Tests/Fuzz/Corpus/T3DImport/* Tests/Fixtures/T3D/* "$Work"/
"$BuildDir"/Binaries/T3DImportFuzzer "$Work" -max_total_time="$Seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1
