#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer) and runs each for a bounded time over its seeds:
# the small corpora in Tests/Fuzz/Corpus and the node-text fixtures. ORLIX_FUZZ_SECONDS sets the whole run's time
# (60), shared evenly by the targets; a target listed in OwnSeconds runs for its own time instead.
set -euo pipefail
cd "$(dirname "$0")/.."
Seconds="${ORLIX_FUZZ_SECONDS:-60}"
BuildDir=build/fuzz
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
Launcher=()
command -v ccache >/dev/null && Launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S Tests/Fuzz -B "$BuildDir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${Launcher[@]}" >/dev/null
cmake --build "$BuildDir"
# Each target with its seeds and its largest input.
Fuzzers=(T3DImportFuzzer GraphLayoutFuzzer AgentReplyFuzzer EditBatchFuzzer InjectT3DFuzzer ManageBlueprintFuzzer
  WidgetEditFuzzer
  MaterialEditFuzzer AnimationToolsFuzzer ReadSourceOutlineFuzzer
  UpdateArchiveFuzzer UpdateManifestFuzzer EditSessionFuzzer)
declare -A Seeds=([T3DImportFuzzer]="Tests/Fuzz/Corpus/T3DImport Tests/Fixtures/T3D"
  [GraphLayoutFuzzer]="Tests/Fuzz/Corpus/GraphLayout" [AgentReplyFuzzer]="Tests/Fuzz/Corpus/AgentReply"
  [EditBatchFuzzer]="Tests/Fuzz/Corpus/EditBatch" [InjectT3DFuzzer]="Tests/Fuzz/Corpus/InjectT3D Tests/Fixtures/T3D"
  [ManageBlueprintFuzzer]="Tests/Fuzz/Corpus/ManageBlueprint" [WidgetEditFuzzer]="Tests/Fuzz/Corpus/WidgetEdit"
  [MaterialEditFuzzer]="Tests/Fuzz/Corpus/MaterialEdit"
  [AnimationToolsFuzzer]="Tests/Fuzz/Corpus/AnimationTools"
  [ReadSourceOutlineFuzzer]="Tests/Fuzz/Corpus/ReadSourceOutline"
  [UpdateArchiveFuzzer]="Tests/Fuzz/Corpus/UpdateArchive" [UpdateManifestFuzzer]="Tests/Fuzz/Corpus/UpdateManifest"
  [EditSessionFuzzer]="Tests/Fuzz/Corpus/EditSession")
declare -A MaxLen=([T3DImportFuzzer]=65536 [GraphLayoutFuzzer]=4096 [AgentReplyFuzzer]=65536 [EditBatchFuzzer]=1024
  [InjectT3DFuzzer]=65536 [ManageBlueprintFuzzer]=512 [WidgetEditFuzzer]=512
  [MaterialEditFuzzer]=512 [AnimationToolsFuzzer]=512 [ReadSourceOutlineFuzzer]=16384
  [UpdateArchiveFuzzer]=8192 [UpdateManifestFuzzer]=4096 [EditSessionFuzzer]=1024)
# A whole edit session (tool calls, a save and a restart) takes about a second: it needs minutes, not seconds.
declare -A OwnSeconds=([EditSessionFuzzer]="${ORLIX_FUZZ_SESSION_SECONDS:-120}")
PerFuzzer=$(( Seconds / ${#Fuzzers[@]} > 0 ? Seconds / ${#Fuzzers[@]} : 1 ))
Work="$(mktemp -d)"
trap 'rm -rf "$Work"' EXIT
for Fuzzer in "${Fuzzers[@]}"; do
  mkdir -p "$Work/$Fuzzer"
  for SeedDir in ${Seeds[$Fuzzer]}; do
    cp "$SeedDir"/* "$Work/$Fuzzer"/
  done
  "$BuildDir/Binaries/$Fuzzer" "$Work/$Fuzzer" -max_total_time="${OwnSeconds[$Fuzzer]:-$PerFuzzer}" -max_len="${MaxLen[$Fuzzer]}" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1
done
