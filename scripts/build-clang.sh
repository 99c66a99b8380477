#!/usr/bin/env bash
# Builds the plug-in's modules, and the engine stand-in they link, with clang and warnings as errors, as the
# engine builds plug-ins on this platform. Only compiles: the tests run on the GCC build.
set -euo pipefail
cd "$(dirname "$0")/.."
BuildDir=build/clang
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B "$BuildDir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= -DORLIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$BuildDir" --target OrlixAI OrlixLayoutCore
