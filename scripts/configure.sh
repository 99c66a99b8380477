#!/usr/bin/env bash
# Configures the build folder of the test scripts and prints its path. The builds use clang, as the engine builds
# plug-ins on its platforms, with warnings as errors; they keep line tables only (enough for the sanitizers' and
# GoogleTest's stack traces; configure a folder of your own for a debugger).
# Usage: configure.sh [OFF | ON | thread]
#   OFF     build/test-debug
#   ON      build/test-asan: AddressSanitizer and UndefinedBehaviorSanitizer; also builds the libFuzzer targets
#   thread  build/test-tsan: ThreadSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
Sanitize="${1:-OFF}"
case "$Sanitize" in
  OFF) BuildDir=build/test-debug ;;
  ON) BuildDir=build/test-asan ;;
  thread) BuildDir=build/test-tsan ;;
  *) echo "configure.sh: OFF, ON or thread, not $Sanitize" >&2; exit 2 ;;
esac
cmake -S . -B "$BuildDir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DORLIX_SANITIZE="$Sanitize" >/dev/null
echo "$BuildDir"
