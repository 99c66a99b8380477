#!/usr/bin/env bash
# Builds everything and runs the GoogleTest suites and the page's Chromium tests through CTest.
# ORLIX_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer (see scripts/configure.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
BuildDir="$(./scripts/configure.sh "${ORLIX_SANITIZE:-OFF}")"
cmake --build "$BuildDir"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
ctest --test-dir "$BuildDir" --output-on-failure -j "$(nproc)"
