#!/usr/bin/env bash
# Builds the plug-in and the headless editor, then runs the editor on the sample project (or the project
# folder given as the first argument) until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
BuildDir=build/release
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B "$BuildDir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$BuildDir" --target orlix-editor
exec "$BuildDir/Binaries/orlix-editor" --project "${1:-Samples/DemoProject}"
