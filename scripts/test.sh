#!/usr/bin/env bash
# Builds everything and runs the GoogleTest suites through CTest.
# ORLIX_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
Sanitize="${ORLIX_SANITIZE:-OFF}"
BuildDir="build/test-$( [ "$Sanitize" = ON ] && echo asan || echo debug )"
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B "$BuildDir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORLIX_SANITIZE="$Sanitize" >/dev/null
cmake --build "$BuildDir"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
ctest --test-dir "$BuildDir" --output-on-failure -j "$(nproc)"
