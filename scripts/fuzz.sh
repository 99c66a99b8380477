#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer) and runs each for a bounded time over its seeds:
# the small corpus in Tests/Fuzz/Corpus and the node-text fixtures. ORLIX_FUZZ_SECONDS sets the whole run's time
# (60), shared evenly by the targets.
set -euo pipefail
cd "$(dirname "$0")/.."
Seconds="${ORLIX_FUZZ_SECONDS:-60}"
BuildDir=build/fuzz
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
Launcher=()
command -v ccache >/dev/null && Launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S Tests/Fuzz -B "$BuildDir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${Launcher[@]}" >/dev/null
cmake --build "$BuildDir"
Fuzzers=(T3DImportFuzzer AgentReplyFuzzer)
PerFuzzer=$(( Seconds / ${#Fuzzers[@]} > 0 ? Seconds / ${#Fuzzers[@]} : 1 ))
Work="$(mktemp -d)"
AgentWork="$(mktemp -d)"
trap 'rm -rf "$Work" "$AgentWork"' EXIT
cp Tests/Fuzz/Corpus/T3DImport/* Tests/Fixtures/T3D/* "$Work"/
"$BuildDir"/Binaries/T3DImportFuzzer "$Work" -max_total_time="$PerFuzzer" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1
cp Tests/Fuzz/Corpus/AgentReply/* "$AgentWork"/
"$BuildDir"/Binaries/AgentReplyFuzzer "$AgentWork" -max_total_time="$PerFuzzer" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1
